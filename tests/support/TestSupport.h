#pragma once

#include "platform/ScriptedDialogProvider.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>

// What every test gets from the shared test main: a fresh home of its own
// (HOME, DALVEX_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and the
// current folder all point into it) and the scripted dialog answerer, which
// fails the test on a box it was not told to expect.
namespace TestSupport {

// The test's own temporary folder.
QString home();
// A path inside it.
QString path(const QString &relative);

// The answerer: queue answers with expect(); its log holds every box shown.
ScriptedDialogProvider &dialogs();

// Writes a file (folders made as needed); returns its path.
QString writeFile(const QString &relative, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// The folder that holds the test programs and the programs under test.
QString binaryDir();

// Ceilings for waits. A wait ends as soon as what it waits for comes; the
// ceiling is reached only when it never comes, so it is set for a busy
// two-core machine, not for a quick one.
constexpr int kEventCeilingMs = 10000;   // an event inside the test process
constexpr int kProgramCeilingMs = 60000; // a started program, a web page

// Code built with the address sanitizer runs many times slower: a ceiling on
// a long stretch of work inside the test process grows by this factor there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowBuildFactor = 10;
#else
constexpr int kSlowBuildFactor = 1;
#endif

// Runs the event loop until `done` holds or the ceiling passes; returns done().
bool waitUntil(const std::function<bool()> &done, int timeoutMs = kEventCeilingMs);

// As waitUntil, but inside a running event loop (QEventLoop::exec), as the
// program's own work runs: code that asks whether a loop runs (to start a
// program and not wait for it, say) takes the path it takes in the program.
bool waitInRunningLoop(const std::function<bool()> &done, int timeoutMs = kEventCeilingMs);

// Stands for a person who keeps a modal box open: returns once a timer of
// `ms` has fired, the event loop turning meanwhile as under a real modal box,
// so every timer due sooner (a script's time-out, say) has fired first.
void holdModalPast(int ms);

// Runs `act` once, from the event loop, as soon as `condition` holds (for
// example "bytes are on their way"), however long that takes on a slow machine.
void whenTrue(const std::function<bool()> &condition, const std::function<void()> &act);

} // namespace TestSupport

namespace TestSupport {

// Keeps a folder from taking new files for as long as it lives (mode 0500
// for ordinary users; the immutable attribute when the tests run as root).
// `locked()` is false when neither works on this machine.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;
    bool locked() const { return m_locked; }

private:
    QString m_folder;
    bool m_locked = false;
    bool m_immutable = false;
};

} // namespace TestSupport

// Readable QString values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list.at(i).toStdString() << '"';
    *out << '}';
}
