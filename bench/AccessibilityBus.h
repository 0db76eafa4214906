#pragma once

// A session bus of the bench's own, with the accessibility bus started on it
// (the way a desktop with assistive technologies runs), for the cases that
// run a program with its accessibility bridge on:
//   Qt programs   QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1: the bridge connects to
//                 the accessibility bus and serves the program's accessible
//                 tree and events, as with a screen reader running;
//   GTK programs  GTK 3 loads its bridge (atk-bridge) by itself whenever it
//                 finds an accessibility bus; NO_AT_BRIDGE, which turns it
//                 off, is removed.
// Without a bus (no dbus-daemon or no accessibility bus launcher installed)
// valid() is false and those cases are left out.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

class AccessibilityBus
{
public:
    explicit AccessibilityBus(int ceilingMs = 30000)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString send = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
        if (daemon.isEmpty() || send.isEmpty() || !m_runtime.isValid())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_daemon.setProcessEnvironment(env);
        m_daemon.start(daemon,
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QElapsedTimer clock;
        clock.start();
        while (!m_daemon.canReadLine() && m_daemon.state() != QProcess::NotRunning && clock.elapsed() < ceilingMs)
            m_daemon.waitForReadyRead(ceilingMs - int(clock.elapsed()));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            return;
        // Asking for the accessibility bus's address starts it, so that no
        // measured run pays for its start.
        QProcess ask;
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        ask.setProcessEnvironment(env);
        ask.start(send,
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                   QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")});
        m_valid = ask.waitForFinished(ceilingMs) && ask.exitCode() == 0
                  && ask.readAllStandardOutput().contains("unix:");
    }
    ~AccessibilityBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            // The accessibility bus launcher ends with the session bus it serves.
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(10000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(10000);
            }
        }
    }
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    bool valid() const { return m_valid; }

    // What a program's environment gets to run with its bridge on.
    void turnBridgeOn(QProcessEnvironment &env) const
    {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.remove(QStringLiteral("NO_AT_BRIDGE"));
    }

private:
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QString m_address;
    bool m_valid = false;
};
