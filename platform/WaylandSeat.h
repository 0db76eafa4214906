#pragma once

#include <QByteArray>

#include <optional>

// The Wayland compositor's seat (the person's keyboard and pointer), asked
// before the application object connects to the desktop.
//
// Where a Wayland compositor offers text input but no seat (a headless
// compositor, a remote desktop before its input is attached), Qt's Wayland
// input method ends the program at the first question about its input panel,
// and the web engine asks it whenever the text input of a page changes. Such
// a desktop has no keyboard to type with: the program then takes Qt's own
// input method, which needs none.
namespace WaylandSeat {

// Before the application object: where the toolkit will reach a Wayland
// compositor that offers no seat, and no input method was chosen
// (QT_IM_MODULE), chooses Qt's own ("compose") and says so in one line on the
// error output. Whether it did.
bool chooseInputMethodWithoutSeat();

// Whether the compositor is to be asked: the toolkit's platform is Wayland
// (QT_QPA_PLATFORM names it first; without the variable, a Wayland display is
// named), the compositor's connection is not one handed over to the program
// (WAYLAND_SOCKET: it can be taken only once) and no input method was chosen.
// The pure rule of chooseInputMethodWithoutSeat().
bool compositorToBeAsked(const QByteArray &platform, bool displayNamed, bool connectionHandedOver,
                         bool inputMethodChosen);

// Whether the compositor the environment names offers a seat; nullopt when
// it cannot be asked (no compositor answers, no Wayland client library).
std::optional<bool> compositorOffersSeat();

} // namespace WaylandSeat
