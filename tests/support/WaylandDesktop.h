#pragma once

#include "DesktopSession.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A private Wayland desktop for the tests that start the built programs
// there: a headless weston compositor with its own runtime folder (mode 0700)
// and socket, reached through Qt's wayland platform, with a session bus and
// the accessibility bus. It has no screen to look at and no keyboard or
// pointer (the headless compositor has no seat): the programs are driven and
// read through their accessible trees, as a screen reader does.
class WaylandDesktop : public DesktopSession
{
public:
    WaylandDesktop();
    ~WaylandDesktop() override;

    // The environment of a program on this desktop: the session's, with the
    // compositor's socket and the wayland platform, no X display, no input
    // method chosen, and the web pages' own accessible trees.
    QProcessEnvironment environment() const override;

    // The shared Wayland desktop of this test program, made on first use.
    static WaylandDesktop &shared();
    // Ends the shared Wayland desktop (at the end of the test program).
    static void endShared();

private:
    QString m_socket;
    QProcess m_compositor;
};
