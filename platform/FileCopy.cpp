/*
 * Copies a regular file into a file made anew, refusing sources larger than a byte limit.
 * toNewFile opens the source through RegularFile::open; copyInto then creates the target with
 * NewOnly, so an existing target fails, and removes the target after any failure.
 */
#include "platform/FileCopy.h"

#include <QFile>

namespace FileCopy {

namespace {

QString tooLarge(qint64 maxBytes)
{
    // The MB figure is the limit divided by RegularFile::kMiB, rounded down.
    return QStringLiteral("larger than %1 MB").arg(maxBytes / RegularFile::kMiB);
}

// Copies the open source into the new file; "" when all of it arrived.
QString copyInto(QFile &source, const QString &to, qint64 maxBytes)
{
    if (source.size() > maxBytes)
        return tooLarge(maxBytes);
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return target.errorString();
    QString why;
    char block[64 * 1024];
    // left counts down the bytes still allowed, because the size check above only covers the size
    // at open time.
    qint64 left = maxBytes;
    for (qint64 got; why.isEmpty() && (got = source.read(block, sizeof block)) != 0;) {
        left -= got;
        if (got < 0)
            why = source.errorString();
        else if (left < 0) // it grew while it was copied
            why = tooLarge(maxBytes);
        else if (target.write(block, got) != got)
            why = target.errorString();
    }
    // Closing flushes buffered writes, so a write error may first appear here; that is why the
    // error is checked after close.
    target.close();
    if (why.isEmpty() && target.error() != QFileDevice::NoError)
        why = target.errorString();
    if (!why.isEmpty())
        target.remove();
    return why;
}

} // namespace

bool toNewFile(const QString &from, const QString &to, QString *why, qint64 maxBytes)
{
    QFile source;
    QString reason;
    // reason keeps open's message when open fails, and copyInto runs only after a successful open.
    const bool copied = RegularFile::open(source, from, QIODevice::ReadOnly, &reason)
                        && (reason = copyInto(source, to, maxBytes)).isEmpty();
    if (why)
        *why = reason;
    return copied;
}

} // namespace FileCopy
