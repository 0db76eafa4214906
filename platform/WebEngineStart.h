#pragma once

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
void ensureStarted();

// Whether ensureStarted() has run.
bool started();

// Whether the shared context stands, made with the desktop's OpenGL (the
// pages are then drawn with it).
bool accelerated();

} // namespace WebEngineStart
