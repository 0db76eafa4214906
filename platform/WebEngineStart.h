#pragma once

class QByteArray;

// The web engine is started on first use, not with the program: the OpenGL
// context that the web views share with Qt is made only when the first web
// control is.
namespace WebEngineStart {

// Before the application object: turns on the sharing of OpenGL contexts that
// the web views need, with the shared context not yet made, so that neither
// Qt nor the web engine makes one while the program starts.
void prepare();

// Before the first web profile, page or view: makes the shared context that
// prepare() left unmade. Later calls, and calls without prepare(), do nothing.
// It also switches the web engine's sandbox off where the engine would end
// the program without it (see switchSandboxOffForRoot()).
void ensureStarted();

// The web engine ends the whole program at its first page when it runs as
// root with its sandbox on. Run by root, and unless the sandbox is already
// switched off (QTWEBENGINE_DISABLE_SANDBOX, or "--no-sandbox" among
// QTWEBENGINE_CHROMIUM_FLAGS), this switches it off for this program and the
// web engine's processes, and says so with one line on the error output.
// Whether it switched it off; later calls do nothing.
bool switchSandboxOffForRoot();

// Whether the web engine's sandbox must be switched off by the program: run
// as root, with neither of the two ways of switching it off in the
// environment. The pure rule of switchSandboxOffForRoot().
bool sandboxMustBeSwitchedOff(bool root, bool disableVariableSet, const QByteArray &chromiumFlags);

// Whether ensureStarted() has run.
bool started();

// Whether the shared context stands, made with the desktop's OpenGL (the
// pages are then drawn with it).
bool accelerated();

} // namespace WebEngineStart
