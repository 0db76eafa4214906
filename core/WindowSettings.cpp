#include "core/WindowSettings.h"

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WindowSettingsTarget.h"

#include <array>

namespace Dalvex {

namespace {

using Bound = WindowSettingsTarget::Bound;

struct BoundSetting {
    Bound bound;
    const EditorSetting &setting;
};

const std::array<BoundSetting, 4> &boundSettings()
{
    static const std::array<BoundSetting, 4> table = {{
        {Bound::Left, SettingsKeys::WindowLeft},
        {Bound::Top, SettingsKeys::WindowTop},
        {Bound::Width, SettingsKeys::WindowWidth},
        {Bound::Height, SettingsKeys::WindowHeight},
    }};
    return table;
}

} // namespace

void LoadWindowSettings(WindowSettingsTarget &window)
{
    // A state that is not a number reads as maximised; a minimised state too.
    int state = int(ToWholeNumber(ReadSetting(SettingsKeys::WindowState)).value_or(2));
    if (state == 1)
        state = 2;
    // Any other number leaves the window maximised, as it starts.
    window.setWindowState(state == 0 ? 0 : 2);

    if (state == 0) {
        for (const BoundSetting &entry : boundSettings()) {
            // A bound that is not a number leaves that bound as it was.
            if (const auto twips = ToWholeNumber(ReadSetting(entry.setting)))
                window.setBound(entry.bound, int(*twips));
        }
    }

    // A text that is no Boolean hides the status bar and clears its check.
    const bool shown = ToBoolean(ReadSetting(SettingsKeys::StatusBar)).value_or(false);
    window.setStatusBarVisible(shown);
    window.setStatusBarChecked(shown);

    // A height that is not a number leaves the strip as it was and counts as 0 below.
    int height = 0;
    if (const auto twips = ToWholeNumber(ReadSetting(SettingsKeys::FileTabs))) {
        height = int(*twips);
        window.setFileTabStripHeight(height);
    }

    if (const auto current = window.indentationChecked()) {
        if (const auto indent = ToBoolean(ReadSetting(SettingsKeys::Indent, *current)))
            window.setIndentationChecked(*indent);
    }

    window.setWindowTabsChecked(height != 0);
}

bool SaveWindowSettings(const WindowSettingsTarget &window)
{
    const auto state = window.windowState();
    if (!state || !SaveSetting(SettingsKeys::WindowState, *state))
        return false;
    if (*state == 0) {
        for (const BoundSetting &entry : boundSettings()) {
            const auto twips = window.bound(entry.bound);
            if (!twips || !SaveSetting(entry.setting, *twips))
                return false;
        }
    }
    const auto shown = window.statusBarVisible();
    if (!shown || !SaveSetting(SettingsKeys::StatusBar, *shown))
        return false;
    const auto height = window.fileTabStripHeight();
    if (!height || !SaveSetting(SettingsKeys::FileTabs, *height))
        return false;
    const auto indent = window.indentationChecked();
    return indent && SaveSetting(SettingsKeys::Indent, *indent);
}

bool LoadViewSettings(WindowSettingsTarget &window)
{
    const auto whitespace = ToBoolean(ReadSetting(SettingsKeys::Whitespace));
    if (!whitespace)
        return false;
    ViewSettings &values = window.viewSettings();
    values.ShowWhitespace = *whitespace;
    if (!window.setWhitespaceChecked(values.ShowWhitespace))
        return false;
    if (!window.setTemplateEditorShowsWhitespace(values.ShowWhitespace))
        return false;
    const auto highlight = ToBoolean(ReadSetting(SettingsKeys::HighlightCaretLine));
    if (!highlight)
        return false;
    values.HighlightLine = *highlight;
    return true;
}

bool SaveWhitespaceSetting(const WindowSettingsTarget &window)
{
    const auto checked = window.whitespaceChecked();
    return checked && SaveSetting(SettingsKeys::Whitespace, *checked);
}

} // namespace Dalvex
