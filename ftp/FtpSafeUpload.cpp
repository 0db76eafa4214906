#include "ftp/FtpSafeUpload.h"

#include "platform/ftp/FtpErrors.h"

#include <QHash>
#include <QRandomGenerator>

#include <atomic>
#include <mutex>

namespace Dalvex {

namespace {

// A hidden name beside the target, unlikely to meet any file of the folder.
QString temporaryNameFor(const QString &name)
{
    const qsizetype cut = name.lastIndexOf(QLatin1Char('/')) + 1;
    const QString tag = QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 16);
    return name.left(cut) + QLatin1Char('.') + name.mid(cut) + QStringLiteral(".upload-") + tag;
}

// The temporary files that failed uploads left on their servers, by the
// document they were meant for.
struct LeftCopies {
    std::mutex mutex;
    QHash<QString, QStringList> byDocument;
};

LeftCopies &leftCopies()
{
    static LeftCopies copies;
    return copies;
}

FtpSession::Result failure(int error, const QString &response)
{
    FtpSession::Result result;
    result.error = error;
    result.response = response;
    return result;
}

} // namespace

FtpSafeUpload::FtpSafeUpload(FtpSession &session, const QString &name, const QByteArray &bytes, const QString &account)
    : m_session(session),
      m_name(name),
      m_bytes(bytes),
      m_temporary(temporaryNameFor(name)),
      m_document(account + QLatin1Char('\n') + session.absolutePath(name))
{
}

QString FtpSafeUpload::leftTemporaryMessage() const
{
    if (m_left.isEmpty())
        return QString();
    return QStringLiteral("The incomplete copy \"") + m_left
           + QStringLiteral("\" could not be removed from the server; please delete it there (the next successful "
                            "save of this document removes it too).");
}

QList<qint64> FtpSafeUpload::storedSizes(const QByteArray &bytes)
{
    // Every line end goes out as CR LF; a lone CR goes out as it is.
    const qint64 crLf = bytes.count("\r\n");
    const qint64 lineFeeds = bytes.count('\n');
    const qint64 ownLineEnds = bytes.size() - crLf;
    return {ownLineEnds, ownLineEnds + lineFeeds};
}

FtpSession::Result FtpSafeUpload::run(std::mutex &mutex, TransferProgress &progress)
{
    const qint64 size = m_bytes.size();
    return run(
        [&](qint64 block) {
            std::lock_guard lock(mutex);
            progress.block(block);
        },
        [&, size] {
            std::lock_guard lock(mutex);
            progress = TransferProgress();
            progress.start(size);
        });
}

FtpSession::Result FtpSafeUpload::run(const FtpSession::Progress &progress, const Restart &restart)
{
    if (restart)
        restart();
    std::atomic<qint64> sent{0};
    FtpSession::Result result = m_session.upload(m_temporary, m_bytes, [&](qint64 block) {
        sent += block;
        if (progress)
            progress(block);
    });
    if (!result.ok) {
        // A server that refuses the name outright (its own words, nothing
        // sent) gets the document under its real name instead. Anything
        // else (a dropped connection, a full disk, a cancel) leaves the
        // target alone.
        const bool refusedName = result.error == FtpErrors::kExtendedError && sent == 0
                                 && !result.response.startsWith(QLatin1String("452"))
                                 && !result.response.startsWith(QLatin1String("552"));
        removeTemporary();
        if (!refusedName)
            return result;
        m_note = QStringLiteral("The server refused the temporary name \"") + m_temporary + QStringLiteral("\" (")
                 + result.response.trimmed() + QStringLiteral("); the file was written directly to \"") + m_name
                 + QStringLiteral("\".");
        return direct(progress, restart);
    }

    qint64 held = -1;
    QDateTime modified;
    m_session.fileInfo(m_temporary, held, modified);
    const QList<qint64> expected = storedSizes(m_bytes);
    if (held >= 0 && !expected.contains(held)) {
        removeTemporary();
        return failure(FtpErrors::kExtendedError,
                       QStringLiteral("The server holds %1 bytes of the upload instead of %2; \"%3\" was left as it "
                                      "was.")
                           .arg(held)
                           .arg(expected.constLast())
                           .arg(m_name));
    }

    const FtpSession::Result renamed = m_session.rename(m_temporary, m_name);
    if (renamed.ok) {
        removeEarlierLeftCopies();
        return renamed;
    }
    removeTemporary();
    if (renamed.error != FtpErrors::kExtendedError)
        return renamed; // the connection went: the target was not touched
    m_note = QStringLiteral("The server refused to rename the temporary file \"") + m_temporary
             + QStringLiteral("\" to \"") + m_name + QStringLiteral("\" (") + renamed.response.trimmed()
             + QStringLiteral("); the file was written directly.");
    return direct(progress, restart);
}

FtpSession::Result FtpSafeUpload::direct(const FtpSession::Progress &progress, const Restart &restart)
{
    if (restart)
        restart();
    const FtpSession::Result result = m_session.upload(m_name, m_bytes, progress);
    // The note tells how the file got there; a direct write that failed too
    // is reported by its own failure.
    if (!result.ok)
        m_note.clear();
    else
        removeEarlierLeftCopies();
    return result;
}

void FtpSafeUpload::removeTemporary()
{
    const QString path = m_session.absolutePath(m_temporary);
    const FtpSession::Result removed = m_session.removeFile(path);
    if (removed.ok)
        return;
    // The server's refusal of a file that is not there (nothing was
    // stored under the name) leaves nothing behind; a connection that went
    // may have left the part sent.
    if (removed.error == FtpErrors::kExtendedError) {
        qint64 size = -1;
        QDateTime modified;
        if (!m_session.fileInfo(path, size, modified).ok)
            return;
    }
    m_left = path;
    LeftCopies &copies = leftCopies();
    std::lock_guard lock(copies.mutex);
    QStringList &left = copies.byDocument[m_document];
    if (!left.contains(path))
        left.append(path);
}

void FtpSafeUpload::removeEarlierLeftCopies()
{
    LeftCopies &copies = leftCopies();
    QStringList earlier;
    {
        std::lock_guard lock(copies.mutex);
        earlier = copies.byDocument.take(m_document);
    }
    QStringList still;
    for (const QString &path : earlier) {
        const FtpSession::Result removed = m_session.removeFile(path);
        qint64 size = -1;
        QDateTime modified;
        // Gone either way once the server no longer finds it.
        if (!removed.ok && m_session.fileInfo(path, size, modified).ok)
            still.append(path);
    }
    if (still.isEmpty())
        return;
    std::lock_guard lock(copies.mutex);
    QStringList &left = copies.byDocument[m_document];
    for (const QString &path : still) {
        if (!left.contains(path))
            left.append(path);
    }
}

} // namespace Dalvex
