#pragma once

#include "TestSupport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace TestSupport {

// The probe program that stands in for the editor (tests/probes/fake_editor),
// started with options and awaited until it reports that it is in place.
// It logs to a file in the test's home; it is killed when this ends.
class FakeEditor
{
public:
    explicit FakeEditor(const QStringList &options);
    ~FakeEditor();
    FakeEditor(const FakeEditor &) = delete;
    FakeEditor &operator=(const FakeEditor &) = delete;

    // True once the probe said "ready" (or "locked" for a delayed server).
    bool started() const { return m_started; }
    QString logPath() const { return m_logPath; }
    // The "cmd: " lines of the log, without the prefix.
    QStringList commands() const;
    // Kills the probe at once and waits until it is gone.
    void kill();
    QProcess &process() { return *m_process; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_logPath;
    bool m_started = false;
};

// The commands logged in a fake editor's log file.
QStringList loggedCommands(const QString &logPath);
QStringList loggedLines(const QString &logPath);

} // namespace TestSupport
