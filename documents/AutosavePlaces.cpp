#include "documents/AutosavePlaces.h"

#include "platform/FolderEntries.h"
#include "platform/ListedFileName.h"
#include "platform/NativeFileName.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace Dalvex {

namespace AutosavePlaces {

namespace {

const QString kCopyEnding = QStringLiteral(".auto");
// Ends each folder that holds a part of a name too long for one file name
// (a file's own name there ends as ".auto" or ".tmp", never so).
constexpr char kPartEnd = '~';

// The parts of a name, each short enough for one name of the folder
// (`limit` bytes; the folders' one more for their ending). No part ends
// inside a UTF-8 character.
QList<QByteArray> partsOf(const QByteArray &name, qsizetype limit)
{
    QList<QByteArray> parts;
    qsizetype at = 0;
    while (name.size() - at > limit) {
        qsizetype cut = at + limit - 1;
        while (cut > at + 1 && (static_cast<unsigned char>(name.at(cut)) & 0xC0) == 0x80)
            --cut;
        parts << name.mid(at, cut - at);
        at = cut;
    }
    parts << name.mid(at);
    return parts;
}

QString absoluteFilesFolder()
{
    return QFileInfo(filesFolder()).absoluteFilePath();
}

} // namespace

QString filesFolder()
{
    return Paths::join(
        {ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("autosave"), QStringLiteral("files")});
}

QString copyInProgramFolder(const QString &document)
{
    return fileInProgramFolder(document, kCopyEnding);
}

QString fileInProgramFolder(const QString &document, const QString &ending)
{
    const QString name = ListedFileName::flattened(QFileInfo(document).absoluteFilePath()) + ending;
    // A name longer than a file name may be is spread over folders, each
    // holding the next part of it.
    const QList<QByteArray> parts = partsOf(NativeFileName::encode(name),
                                            FolderEntries::nameLimit(NativeFileName::encode(filesFolder())));
    QString path = filesFolder();
    for (qsizetype at = 0; at < parts.size(); ++at) {
        path += QLatin1Char('/') + NativeFileName::decode(parts.at(at));
        if (at + 1 < parts.size())
            path += QLatin1Char(kPartEnd);
    }
    return path;
}

bool makeFolderOf(const QString &path, QString *why)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString files = absoluteFilesFolder();
    if (folder != files && !folder.startsWith(files + QLatin1Char('/')))
        return true;
    if (!ProgramFolder::remake(QStringLiteral("temp/autosave/files"), why))
        return false;
    QByteArray made = NativeFileName::encode(files);
    for (const QByteArray &part : NativeFileName::encode(folder.mid(files.size() + 1)).split('/')) {
        if (part.isEmpty())
            continue;
        made += '/' + part;
        if (::mkdir(made.constData(), 0700) != 0 && errno != EEXIST) {
            if (why)
                *why = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ")
                       + NativeFileName::displayed(NativeFileName::decode(made));
            return false;
        }
    }
    return true;
}

int removeEmptyFolders()
{
    // The folders of long names whose files are gone, the deepest first.
    int removed = 0;
    std::function<bool(const QByteArray &)> emptyOut = [&](const QByteArray &folder) {
        const QDir dir(NativeFileName::decode(folder));
        bool empty = true;
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            const QByteArray inside = folder + '/' + NativeFileName::encode(entry);
            struct stat status {};
            if (entry.endsWith(QLatin1Char(kPartEnd)) && ::lstat(inside.constData(), &status) == 0
                && S_ISDIR(status.st_mode) && emptyOut(inside) && ::rmdir(inside.constData()) == 0) {
                ++removed;
                continue;
            }
            empty = false;
        }
        return empty;
    };
    emptyOut(NativeFileName::encode(absoluteFilesFolder()));
    return removed;
}

bool mayLieAt(const QString &path)
{
    const QByteArray name = NativeFileName::encode(QFileInfo(path).absoluteFilePath());
    return FolderEntries::nameFits(name) && !FolderEntries::keepsEveryNameBeside(name);
}

std::optional<QString> documentOf(const QString &copy)
{
    const QString files = absoluteFilesFolder();
    const QString absolute = QFileInfo(copy).absoluteFilePath();
    if (!absolute.startsWith(files + QLatin1Char('/')) || !copy.endsWith(kCopyEnding))
        return std::nullopt;
    // The parts of a long name, each in its folder, make the name again.
    const QList<QByteArray> parts = NativeFileName::encode(absolute.mid(files.size() + 1)).split('/');
    QByteArray joined;
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const QByteArray &part = parts.at(at);
        if (at + 1 < parts.size()) {
            if (!part.endsWith(kPartEnd))
                return std::nullopt;
            joined += part.chopped(1);
        } else {
            joined += part;
        }
    }
    const QString name = NativeFileName::decode(joined);
    const std::optional<QString> document = ListedFileName::unflattened(QStringView(name).chopped(kCopyEnding.size()));
    if (!document || !document->startsWith(QLatin1Char('/')))
        return std::nullopt;
    return document;
}

} // namespace AutosavePlaces

} // namespace Dalvex
