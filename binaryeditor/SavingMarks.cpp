#include "binaryeditor/SavingMarks.h"

#include "binaryeditor/CopyLocks.h"
#include "binaryeditor/FileCopier.h"
#include "binaryeditor/FileWriting.h"
#include "binaryeditor/SharedOps.h"
#include "platform/NativeFileName.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QFile>

#include <sys/stat.h>

namespace Tarvik {

namespace {

const QByteArray kHeading = QByteArrayLiteral("Tarvik is writing this file in place.\n");
const QByteArray kNameKey = QByteArrayLiteral("name=");

// The name the mark's save wrote the file by; empty when the mark does not
// say (a mark of an earlier version holds the heading alone).
QString savedName(const QString &markPath)
{
    QFile mark;
    if (!NativeFileName::open(mark, markPath, QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = mark.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(kNameKey))
            return NativeFileName::decode(QByteArray::fromPercentEncoding(line.mid(kNameKey.size())));
    }
    return QString();
}

} // namespace

QString SavingMarks::folderPath(const struct stat &status)
{
    return Paths::join({ProgramFolder::path(),
                        QStringLiteral("Tarvik.saving-%1-%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino))});
}

SavingMarks::Found SavingMarks::find(const QString &path) const
{
    Found found;
    const QString beside = besidePath(path);
    if (BinEditor::PathExists(beside)) {
        found.marks << beside;
        found.savedPath = path;
    }
    struct stat status {};
    if (::stat(NativeFileName::encode(path).constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        const QString keyed = folderPath(status);
        if (BinEditor::PathExists(keyed)) {
            found.marks << keyed;
            const QString saved = savedName(keyed);
            if (found.savedPath.isEmpty())
                found.savedPath = saved.isEmpty() ? path : saved;
            // The mark beside the name the save used, when that is another.
            if (!saved.isEmpty() && saved != path && BinEditor::PathExists(besidePath(saved)))
                found.marks << besidePath(saved);
        }
    }
    for (const QString &mark : std::as_const(found.marks))
        found.live = found.live || m_locks.heldByAnother(mark);
    return found;
}

bool SavingMarks::writeMark(const QString &markPath, const QString &path, const struct stat &status,
                            bool likeTheFile)
{
    const QByteArray text = kHeading + kNameKey + NativeFileName::encode(path).toPercentEncoding() + '\n'
                            + QByteArrayLiteral("file=") + QByteArray::number(quint64(status.st_dev)) + ' '
                            + QByteArray::number(quint64(status.st_ino)) + '\n';
    FileWriting::Content content;
    content.size = text.size();
    content.writeTo = [&text](int fd) { return FileCopier::writeAll(fd, text.constData(), text.size()); };
    // Beside the file it is readable by those who may read the file.
    if (likeTheFile)
        content.accessLike = FileWriting::Content::AccessLike{status.st_mode, status.st_gid};
    else
        content.accessLike = FileWriting::Content::AccessLike{S_IRUSR | S_IWUSR, status.st_gid};
    content.whenWritten = [this, &markPath](int fd) { m_locks.hold(markPath, fd); };
    int number = 0;
    QString description;
    const bool written = FileWriting::writeCopy(markPath, content, number, description);
    m_locks.tidy(markPath);
    return written;
}

bool SavingMarks::write(const QString &path, const struct stat &status, Found &written)
{
    bool any = false;
    for (const auto &[markPath, likeTheFile] :
         {std::pair{besidePath(path), true}, std::pair{folderPath(status), false}}) {
        if (writeMark(markPath, path, status, likeTheFile)) {
            written.marks << markPath;
            any = true;
        }
    }
    if (any && written.savedPath.isEmpty())
        written.savedPath = path;
    return any;
}

void SavingMarks::remove(const Found &found)
{
    for (const QString &mark : found.marks) {
        if (m_locks.heldByAnother(mark))
            continue;
        NativeFileName::remove(mark);
        m_locks.release(mark);
    }
}

} // namespace Tarvik
