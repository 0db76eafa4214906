/*
 * Reads the Caps Lock and Num Lock indicators by name through the X11 keyboard extension. Each
 * result stays nullopt when there is no X11 display, the indicator name has no atom, or the query
 * fails.
 */
#include "platform/KeyboardLocks.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace {

std::optional<bool> namedIndicator(Display *display, const char *name)
{
    // True asks only for an atom that already exists, so an unnamed indicator gives None.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

} // namespace

namespace KeyboardLocks {

State current()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    return {namedIndicator(display, "Caps Lock"), namedIndicator(display, "Num Lock")};
}

} // namespace KeyboardLocks
