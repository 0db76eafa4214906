#pragma once

#include "binaryeditor/FileCopier.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace Tarvik {

// The backup copy of an opened file, made on a worker thread while the
// window already shows the file. The copy takes the backup's name only once
// every byte of it reached the disk; a copy that fails leaves the old
// backup (or none) and keeps the reason the system gave.
class BackupCopy : public QObject
{
    Q_OBJECT
public:
    explicit BackupCopy(QObject *parent = nullptr);
    ~BackupCopy() override; // waits for a copy under way

    // The ways the bytes are moved (tests give their own).
    void setWays(const FileCopier::Ways &ways) { m_ways = ways; }

    // Starts copying the first `length` bytes of the open file `source` to
    // `target`; the copy takes `source` and closes it when done. A copy
    // still under way is waited for first.
    void start(int source, qint64 length, const QString &target);
    // Starts as start() does, but the copy, once made, takes the backup's
    // name only when release(true) is called; release(false), or a wait()
    // before either, leaves the old backup (or none) as it was.
    void startHeld(int source, qint64 length, const QString &target);
    void release(bool takeName);
    // Whether a copy was started and its end not yet taken by wait().
    bool pending() const { return m_thread != nullptr; }
    // Takes over the copy under way of `other` (after waiting for its own):
    // its end is then waited for and reported here, as if started here.
    void takeOver(BackupCopy &other);
    // Waits until the copy under way has ended, and gives why it failed
    // (empty when it was made, or when no copy was under way).
    QString wait();
    // The error number of the failure wait() last gave (0 when none).
    int failureNumber() const { return m_lastFailureNumber; }

    // Copies at once on the calling thread; why it failed, or empty.
    // The copy is written only to a regular file or a new one, and is
    // readable only by those who may read the file it copies.
    static QString copyNow(int source, qint64 length, const QString &target,
                           const FileCopier::Ways &ways = FileCopier::Ways(),
                           const std::function<bool()> &mayTakeName = {}, int *errorNumber = nullptr);

signals:
    // The copy under way has ended (on the thread this object lives in).
    void finished();

private:
    // Whether a held copy may take its name: asked by the copy, answered by
    // release().
    struct NameGate;
    void startCopy(int source, qint64 length, const QString &target, std::shared_ptr<NameGate> gate);

    FileCopier::Ways m_ways;
    std::shared_ptr<NameGate> m_gate;
    QThread *m_thread = nullptr;
    std::shared_ptr<QString> m_failure;
    std::shared_ptr<int> m_failureNumber;
    int m_lastFailureNumber = 0;
};

} // namespace Tarvik
