#pragma once

class DesignViewControl;
class QString;
class QWidget;
class WebBrowserControl;

// The web controls' engine part is a library of its own, loaded with the first
// web control: a start of the editor, and a document in the source view, load
// no web engine (nor what it brings in: Qt Quick, Qml, the browser's own
// libraries).
namespace WebEngineLibrary {

// What the library makes.
struct Makers {
    WebBrowserControl *(*browser)(QWidget *parent);
    DesignViewControl *(*designView)(QWidget *parent);
};

// The library's one entry point, looked up by this name.
using EntryFunction = const Makers *(*)();
inline constexpr char kEntryName[] = "dalvexWebEngineMakers";
inline constexpr char kFileName[] = "dalvex-webengine.so";

// Loads the library on the first call (it stays loaded); nullptr when it
// cannot be loaded, which is reported once on the error output.
const Makers *makers();

// Whether the library has been loaded.
bool loaded();

// Why the library could not be loaded ("" while it loads or was not tried).
QString problem();

} // namespace WebEngineLibrary
