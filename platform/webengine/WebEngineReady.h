#pragma once

// Before the first web profile, page or view of the web engine's library:
// starts the web engine's shared OpenGL context, and where the desktop offers
// no OpenGL, has the pages drawn by Qt Quick's software renderer instead, so
// that they still show.
namespace WebEngineReady {

void ensure();

} // namespace WebEngineReady
