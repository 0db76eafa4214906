#pragma once

#include <optional>

namespace Dalvex {

// What LoadViewSettings last read for a main window: its document windows
// show white space and highlight the caret line. A step that fails leaves
// the value it would have read as it was.
struct ViewSettings {
    bool ShowWhitespace = false;
    bool HighlightLine = false;
};

// What the window and view settings need of the main window. Sizes are in
// twips; the window converts them to pixels. A getter that cannot answer
// returns nullopt and a setter that fails returns false: the settings
// routines treat both as a failing step.
class WindowSettingsTarget
{
public:
    enum class Bound { Left, Top, Width, Height };

    virtual ~WindowSettingsTarget() = default;

    // 0 normal, 1 minimised, 2 maximised.
    virtual std::optional<int> windowState() const = 0;
    virtual bool setWindowState(int state) = 0;
    virtual std::optional<int> bound(Bound which) const = 0;
    virtual bool setBound(Bound which, int twips) = 0;

    virtual std::optional<bool> statusBarVisible() const = 0;
    virtual bool setStatusBarVisible(bool shown) = 0;
    // The View menu's "&Status Bar" item.
    virtual bool setStatusBarChecked(bool checked) = 0;

    // The file-tab strip's height.
    virtual std::optional<int> fileTabStripHeight() const = 0;
    virtual bool setFileTabStripHeight(int twips) = 0;
    // The View menu's "&Window Tabs" item.
    virtual bool setWindowTabsChecked(bool checked) = 0;

    // The View menu's "Allow &Language Indentation" item.
    virtual std::optional<bool> indentationChecked() const = 0;
    virtual bool setIndentationChecked(bool checked) = 0;

    // The View menu's "&White Spaces" item.
    virtual std::optional<bool> whitespaceChecked() const = 0;
    virtual bool setWhitespaceChecked(bool checked) = 0;
    // The template editor's source view, which carries the current editor settings.
    virtual bool setTemplateEditorShowsWhitespace(bool shown) = 0;

    // The values the view settings were last read into; the window owns them.
    virtual ViewSettings &viewSettings() = 0;
    virtual const ViewSettings &viewSettings() const = 0;
};

} // namespace Dalvex
