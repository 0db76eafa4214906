#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QProcess;

namespace Dalvex {

// Runs shell commands of the console through the console helper `lumtap`.
// Each command gets a batch file of its own ("consrun" and a unique part,
// in the program folder, mode 0600), which the helper removes once it has
// read it. Commands from one source (see Source) run one after another in
// the order issued, each in the folder that was current when it was issued;
// commands of different sources run side by side. Nothing waits for them:
// their output comes back through the editor's "sn:"/"st:" commands.
class ConsoleRunner : public QObject
{
    Q_OBJECT
public:
    explicit ConsoleRunner(QObject *parent = nullptr);
    // Ends the helpers still running.
    ~ConsoleRunner() override;

    // Marks the commands issued while it lives as one source. Nested
    // sources join the outer one.
    class Source
    {
    public:
        explicit Source(ConsoleRunner &runner);
        ~Source();
        Source(const Source &) = delete;
        Source &operator=(const Source &) = delete;

    private:
        ConsoleRunner &m_runner;
    };
    void beginSource();
    void endSource();

    // Writes a new batch file holding the one line (and CR LF); its path, or
    // nullopt with the reason in `error`.
    std::optional<QString> writeBatchFile(const QString &line, QString *error = nullptr);

    // Told once how one command ended: the helper's exit code, after all its
    // output has been handed over, or -1 when the helper could not be
    // started. Not told when the runner goes first.
    using Finished = std::function<void(int exitCode)>;

    // Runs the helper on the batch file in `folder` (the current folder when
    // empty), after the earlier commands of the same source. `ownFile`: the
    // helper removes the file. False when the helper could not be started now
    // (the user was told); a queued command reports when its turn comes.
    bool run(const QString &batchFile, bool ownFile, const QString &folder = QString(), Finished finished = {});

    // Running and queued commands.
    int pending() const;

    // The helper program: "lumtap" beside the running program unless set.
    static void setHelperProgram(const QString &path);
    static QString helperProgram();

signals:
    // A helper ended (exit code), or could not be started (-1).
    void commandFinished(int exitCode);
    void allFinished();

private:
    struct Job {
        QString batchFile;
        bool ownFile = false;
        QString folder;
        Finished finished;
    };
    struct Queue {
        std::deque<Job> waiting;
        QProcess *running = nullptr;
    };
    bool start(int source, const Job &job);
    void startNext(int source);
    void dropSource(int source);

    std::map<int, Queue> m_sources;
    // Open sources whose helper could not be started: the rest is dropped.
    std::set<int> m_failedSources;
    int m_nextSource = 1;
    int m_currentSource = 0;
    int m_sourceDepth = 0;
};

} // namespace Dalvex
