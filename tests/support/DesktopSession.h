#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// What every private desktop of the tests has beside its display server: a
// runtime folder of its own, a session bus with the accessibility bus on it,
// and the programs' accessible trees read from there, as a screen reader
// reads them. The display server (an X display, a Wayland compositor) is the
// part of the desktop that derives from this.
class DesktopSession
{
public:
    virtual ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    // Why the desktop could not be made ("" when it stands).
    QString missing() const { return m_missing; }

    // The environment of a program on this desktop: the test's own (its fresh
    // home), with the display, the session bus, the accessibility bridge
    // switched on, and backtraces of a crash.
    virtual QProcessEnvironment environment() const = 0;

    // The accessible tree of the program with the process id, one line per
    // object: two blanks of indent per level, then "role | name". Empty when
    // the accessibility bus does not know the program.
    QStringList accessibleTree(qint64 processId) const;
    // Where on the screen the program's first showing object with the role and
    // name stands (nullopt when there is none).
    std::optional<QRect> find(qint64 processId, const QString &role, const QString &name) const;
    // Runs the action of the program's first showing object with the role and
    // name through the accessibility bus, as a screen reader does (no mouse,
    // no key); false when there is no such object or it has no such action.
    bool doAction(qint64 processId, const QString &role, const QString &name, const QString &action) const;
    // The same for the program's first object with the role and name whether
    // it shows or not: an item of a closed menu, as a screen reader reaches it.
    bool doActionOnAny(qint64 processId, const QString &role, const QString &name, const QString &action) const;

protected:
    DesktopSession() = default;

    // Starts the session bus in the display's environment, so that the
    // accessibility bus it starts on request finds the display too; false
    // (and missing() says why) when it did not start.
    bool startBus(const QProcessEnvironment &display);
    void stopBus();
    // The session's part of environment(): the bus, the accessibility bridge,
    // backtraces of a crash.
    void addSessionVariables(QProcessEnvironment &env) const;

    // The first whole line the process writes to its output ("" when none
    // came in time).
    static QString firstLine(QProcess &process, int timeoutMs);
    // Ends the process: asked first, killed when it does not end in time.
    static void stop(QProcess &process);

    // The desktop's runtime folder (mode 0700): the buses' sockets, and the
    // display server's, live there for as long as the desktop does, across
    // the tests' fresh homes.
    QTemporaryDir m_runtime;
    QString m_missing;

private:
    // accessible_tree.py's action of that kind ("--do", "--do-any").
    bool runAccessibleAction(qint64 processId, const QString &which, const QString &role, const QString &name,
                             const QString &action) const;

    QString m_busAddress;
    QProcess m_bus;
};
