#pragma once

#include "DesktopSession.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include <sys/types.h>

// A private desktop for the tests that start the built programs, as a person
// has one: an X display (Xvfb) driven through the xcb platform, a window
// manager (openbox), a session bus and the accessibility bus on it. So focus,
// activation, menus and OpenGL behave as on a desktop, unlike Qt's offscreen
// platform, which has no screens, no OpenGL and no window manager.
class RealDesktop : public DesktopSession
{
public:
    RealDesktop();
    ~RealDesktop() override;

    // The environment of a program on this desktop: the session's, with the
    // display and the xcb platform.
    QProcessEnvironment environment() const override;

    // Runs xdotool against the display; its output, or nullopt when it failed.
    std::optional<QString> xdotool(const QStringList &arguments, int timeoutMs = 60000) const;

    // The id of the first visible window whose title matches the pattern, as
    // soon as one shows ("" when none showed within the time).
    QString waitForWindow(const QString &titlePattern, int timeoutMs = 60000) const;
    // Whether a visible window's title matches the pattern now.
    bool hasWindow(const QString &titlePattern) const;

    // The window's picture as it stands on the screen (null when it cannot be
    // taken); the whole screen for "0".
    QImage grab(const QString &windowId) const;
    // How many pixels of the picture within the rectangle (the whole picture
    // when null) are within `tolerance` of the colour in each channel.
    static int countColour(const QImage &picture, QColor colour, int tolerance = 24, QRect within = QRect());

    // Clicks the middle of the program's first showing object with the role
    // and name, as a person with a mouse would; false when there is none.
    bool click(qint64 processId, const QString &role, const QString &name) const;

    // The window manager's process (to hold it up, as a busy desktop does).
    qint64 windowManagerProcessId() const { return m_windowManager.processId(); }

    // The shared desktop of this test program, made on first use.
    static RealDesktop &shared();
    // Ends the shared desktop (at the end of the test program).
    static void endShared();

private:
    bool waitForWindowManager();
    // How the window manager's start numbered `attempt` ended (`hung`: it
    // still ran, but managed nothing), with what it wrote to its error output
    // (kept in `errorsFile`).
    QString windowManagerEnd(int attempt, bool hung, const QString &errorsFile);

    QString m_display;
    QProcess m_xvfb;
    QProcess m_windowManager;
};

// A built program of the suite started on a test desktop (the shared X
// desktop unless another is named), its output kept.
class DesktopProgram
{
public:
    // A program named without a folder is the one the build made. Its
    // environment is the desktop's with `extra` added and the variables
    // named in `unset` taken away. With `runAs` (a user and group) it runs
    // as that user (the tests run as root), who cannot reach the desktop's
    // buses: it is started without them.
    DesktopProgram(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &extra = QProcessEnvironment(), const QStringList &unset = {},
                   std::optional<std::pair<uid_t, gid_t>> runAs = std::nullopt);
    DesktopProgram(const DesktopSession &desktop, const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &extra = QProcessEnvironment(), const QStringList &unset = {},
                   std::optional<std::pair<uid_t, gid_t>> runAs = std::nullopt);
    ~DesktopProgram();

    // Success while the program runs; else a failure that names how it ended
    // (the signal's name when a signal ended it) and what it wrote, its
    // backtrace included.
    testing::AssertionResult running();
    // Waits for the program to end by itself; success when it ended with exit
    // code 0, else the same account of its end as running().
    testing::AssertionResult endsCleanly(int timeoutMs = 60000);

    qint64 processId() const { return m_processId; }
    QProcess &process() { return m_process; }
    QString output();

private:
    QString endAccount();

    QProcess m_process;
    qint64 m_processId = 0;
    QByteArray m_output;
    QString m_name;
};
