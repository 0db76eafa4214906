#pragma once

#include <span>

namespace Dalvex {

// One button of the standard toolbar `tBar`, in display order. A button
// without a key is a separator gap. `picture` names the picture of the
// toolbar's picture list; the caption shows only while button labels are on.
struct ToolbarButton {
    const char *key;
    const char *caption;
    const char *toolTip;
    const char *picture;
    const char *tag; // "w": needs a document
    bool dropDown;
};

// A drop-down item of a toolbar button.
struct ToolbarMenuItem {
    const char *button;
    const char *text;
    const char *key;
    const char *tag;
};

std::span<const ToolbarButton> StandardToolbar();
// The design-time drop-down items of "new_documenttb" and "open_document".
std::span<const ToolbarMenuItem> StandardToolbarMenus();

// The four bands of the band area: the band tags, which are also the
// captions of View > Toolbars.
inline constexpr const char *kBandTags[4] = {"Standard Toolbar", "Browser Toolbar", "Address Box", "HTML Toolbar"};
// The bands' control names and their visibility at design time.
inline constexpr const char *kBandControls[4] = {"tBar", "tNetbar", "cmbAddress", "tbMain"};
inline constexpr bool kBandShownAtDesign[4] = {true, true, true, false};

} // namespace Dalvex
