#pragma once

namespace Dalvex {

class WindowSettingsTarget;

// Applies the stored "Window" values to the main window; a step that fails
// is skipped and the next runs. The window never starts minimised.
void LoadWindowSettings(WindowSettingsTarget &window);

// Writes the "Window" values; the bounds only in the normal state. Stops at
// the first failing step (the values after it are not written); false then.
bool SaveWindowSettings(const WindowSettingsTarget &window);

// Reads the white-space and caret-line settings into the window's view
// settings and applies white space to the View menu and the template editor.
// Stops at the first failing step.
bool LoadViewSettings(WindowSettingsTarget &window);

// Writes the check of the View menu's "&White Spaces" item.
bool SaveWhitespaceSetting(const WindowSettingsTarget &window);

} // namespace Dalvex
