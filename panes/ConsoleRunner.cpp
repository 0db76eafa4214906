/*
 * Queues batch-file commands per source and runs each one through the helper program in its own
 * QProcess. run picks a source (the open Source scope, or a fresh number per call outside one); it
 * queues the job when that source is busy and otherwise starts it. Each process's finished handler
 * clears the slot, reports the exit code and starts the source's next job. A scoped source whose
 * helper fails to start goes into m_failedSources, so later runs in that scope fail at once until
 * endSource forgets it.
 */
#include "panes/ConsoleRunner.h"

#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace Dalvex {

namespace {

// A process-wide override for the helper path; empty means the default beside the executable.
QString &helperOverride()
{
    static QString path;
    return path;
}

} // namespace

ConsoleRunner::ConsoleRunner(QObject *parent) : QObject(parent) {}

// Queued jobs that own their file have it removed here, since no helper will do it. Running
// helpers are disconnected first so their finish handler does not run, then terminated, killed if
// still alive after a second, and deleted.
ConsoleRunner::~ConsoleRunner()
{
    for (auto &[source, queue] : m_sources) {
        for (const Job &job : queue.waiting) {
            if (job.ownFile)
                QFile::remove(job.batchFile);
        }
        if (QProcess *process = queue.running) {
            process->disconnect(this);
            process->terminate();
            if (!process->waitForFinished(1000))
                process->kill();
            process->waitForFinished(1000);
            delete process;
        }
    }
}

ConsoleRunner::Source::Source(ConsoleRunner &runner) : m_runner(runner)
{
    m_runner.beginSource();
}

ConsoleRunner::Source::~Source()
{
    m_runner.endSource();
}

void ConsoleRunner::beginSource()
{
    // Only the outermost begin takes a new number; nested begins only raise the depth.
    if (m_sourceDepth++ == 0)
        m_currentSource = m_nextSource++;
}

void ConsoleRunner::endSource()
{
    // An end at depth zero is ignored; the last end clears the current source and its failure
    // mark.
    if (m_sourceDepth > 0 && --m_sourceDepth == 0) {
        m_failedSources.erase(m_currentSource);
        m_currentSource = 0;
    }
}

void ConsoleRunner::setHelperProgram(const QString &path)
{
    helperOverride() = path;
}

QString ConsoleRunner::helperProgram()
{
    if (!helperOverride().isEmpty())
        return helperOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumtap"));
}

std::optional<QString> ConsoleRunner::writeBatchFile(const QString &line, QString *error)
{
    QTemporaryFile file(QDir(ProgramFolder::path()).filePath(QStringLiteral("consrunXXXXXX.bat")));
    // Auto-removal is off so the file outlives this object for the helper to read.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.close();
        QFile::remove(file.fileName());
        return std::nullopt;
    }
    file.close();
    return file.fileName();
}

bool ConsoleRunner::run(const QString &batchFile, bool ownFile, const QString &folder, Finished finished)
{
    // Outside a Source scope each call takes a new number, so such commands never queue behind one
    // another.
    const int source = m_currentSource ? m_currentSource : m_nextSource++;
    if (m_failedSources.count(source)) {
        if (ownFile)
            QFile::remove(batchFile);
        if (finished)
            finished(-1);
        return false;
    }
    Job job{batchFile, ownFile, folder.isEmpty() ? QDir::currentPath() : folder, std::move(finished)};
    Queue &queue = m_sources[source];
    if (queue.running || !queue.waiting.empty()) {
        queue.waiting.push_back(job);
        return true;
    }
    return start(source, job);
}

bool ConsoleRunner::start(int source, const Job &job)
{
    auto *process = new QProcess(this);
    process->setProgram(helperProgram());
    QStringList arguments;
    if (job.ownFile)
        arguments << QStringLiteral("--delete");
    arguments << job.batchFile;
    process->setArguments(arguments);
    process->setWorkingDirectory(job.folder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    // Waits up to ten seconds for the helper to start.
    if (!process->waitForStarted(10000)) {
        delete process;
        if (job.ownFile)
            QFile::remove(job.batchFile);
        // The rest of this source would fail alike: it is dropped.
        dropSource(source);
        if (source == m_currentSource)
            m_failedSources.insert(source);
        Dialogs::MsgBox(QStringLiteral("Unable to execute the console application"), vbCritical | vbOKOnly);
        if (job.finished)
            job.finished(-1);
        emit commandFinished(-1);
        if (pending() == 0)
            emit allFinished();
        return false;
    }
    m_sources[source].running = process;
    // The slot is cleared only if it still holds this process.
    connect(process, &QProcess::finished, this, [this, source, process, finished = job.finished](int exitCode) {
        auto found = m_sources.find(source);
        if (found != m_sources.end() && found->second.running == process)
            found->second.running = nullptr;
        process->deleteLater();
        // The helper has had every line it sent answered, so its output is in.
        if (finished)
            finished(exitCode);
        emit commandFinished(exitCode);
        startNext(source);
        if (pending() == 0)
            emit allFinished();
    });
    return true;
}

void ConsoleRunner::startNext(int source)
{
    auto found = m_sources.find(source);
    if (found == m_sources.end())
        return;
    Queue &queue = found->second;
    if (queue.running)
        return;
    if (queue.waiting.empty()) {
        // A source with nothing running or waiting leaves the map, so pending counts only live
        // work.
        m_sources.erase(found);
        return;
    }
    const Job job = queue.waiting.front();
    queue.waiting.pop_front();
    start(source, job);
}

void ConsoleRunner::dropSource(int source)
{
    auto found = m_sources.find(source);
    if (found == m_sources.end())
        return;
    // The waiting jobs are moved out and the entry erased before the callbacks run, so a callback
    // that calls run for this source finds it empty.
    const std::deque<Job> dropped = std::move(found->second.waiting);
    m_sources.erase(found);
    for (const Job &job : dropped) {
        if (job.ownFile)
            QFile::remove(job.batchFile);
        if (job.finished)
            job.finished(-1);
    }
}

int ConsoleRunner::pending() const
{
    int count = 0;
    for (const auto &[source, queue] : m_sources)
        count += int(queue.waiting.size()) + (queue.running ? 1 : 0);
    return count;
}

} // namespace Dalvex
