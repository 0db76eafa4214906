#include "platform/ProgramFolder.h"

#include "platform/EarlierShippedFiles.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/WholeFileWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace ProgramFolder {

QString path()
{
    QString folder = qEnvironmentVariable("DALVEX_HOME");
    if (folder.isEmpty()) {
        QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (dataHome.isEmpty())
            dataHome = Paths::join({QDir::homePath(), QStringLiteral(".local/share")});
        folder = Paths::join({dataHome, QStringLiteral("Orvane/Dalvex")});
    }
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

const QStringList &layout()
{
    static const QStringList folders = {
        QStringLiteral("language"),      QStringLiteral("lookup"),        QStringLiteral("library"),
        QStringLiteral("appdata"),       QStringLiteral("plugins"),       QStringLiteral("scripts"),
        QStringLiteral("templates"),     QStringLiteral("TemplateFiles"), QStringLiteral("temp"),
        QStringLiteral("temp/autosave"), QStringLiteral("FTP"),           QStringLiteral("Assistants"),
        QStringLiteral("Console"),       QStringLiteral("docs"),
    };
    return folders;
}

QString shippedDataFolder()
{
    return Paths::shippedFolder(QStringLiteral("data"), Paths::installedDataFolder());
}

QString seededListName()
{
    return QStringLiteral(".shipped-files");
}

namespace {

// The list of copied files: one line per file, its path below the folder,
// then (since the list keeps it) a tab and the SHA-256 of the content that
// was copied, in hex. A line of a name alone, as older lists hold, still
// reads: nothing is known of what was copied then.
struct CopiedFile {
    QString name;
    QByteArray sha256; // empty when not known
};

QList<CopiedFile> copiedFiles(const QString &to)
{
    QList<CopiedFile> files;
    QSet<QString> seen;
    if (const std::optional<QByteArray> list = RegularFile::read(Paths::join({to, seededListName()}),
                                                                 RegularFile::kTextBytes)) {
        for (const QByteArray &line : list->split('\n')) {
            CopiedFile file;
            const qsizetype tab = line.lastIndexOf('\t');
            const QByteArray hash = tab < 0 ? QByteArray() : line.mid(tab + 1).trimmed();
            if (hash.size() == 64 && QByteArray::fromHex(hash).size() == 32) {
                file.name = QString::fromUtf8(line.left(tab)).trimmed();
                file.sha256 = hash.toLower();
            } else {
                file.name = QString::fromUtf8(line).trimmed();
            }
            if (!file.name.isEmpty() && !seen.contains(file.name)) {
                seen.insert(file.name);
                files << file;
            }
        }
    }
    return files;
}

// The names in the list of copied files of the folder `to`, in their order.
QStringList copiedNames(const QString &to)
{
    QStringList names;
    for (const CopiedFile &file : copiedFiles(to))
        names << file.name;
    return names;
}

// The content's SHA-256 in hex; empty when the file cannot be read.
QByteArray contentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// Puts the shipped file in place of the folder's copy, whole or not at all.
bool replaceCopy(const QString &shipped, const QString &target)
{
    if (!RegularFile::mayReplace(target))
        return false;
    const std::optional<QByteArray> content = RegularFile::read(shipped, RegularFile::kTextBytes);
    if (!content)
        return false;
    if (!WholeFileWriter::writeFile(target, *content))
        return false;
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

int seed(const QString &from, const QString &to)
{
    const QString listPath = Paths::join({to, seededListName()});
    QList<CopiedFile> list = copiedFiles(to);
    QHash<QString, qsizetype> place;
    for (qsizetype i = 0; i < list.size(); ++i)
        place.insert(list.at(i).name, i);
    int count = 0;
    bool listChanged = false;
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found << source.relativeFilePath(it.next());
    found.sort();
    for (const QString &relative : found) {
        const QString shippedFile = Paths::join({from, relative});
        const QString target = Paths::join({to, relative});
        const QByteArray shippedHash = contentHash(shippedFile);
        if (place.contains(relative)) {
            CopiedFile &copied = list[place.value(relative)];
            // Deleted by the person: it stays deleted. Up to date: nothing.
            if (copied.sha256 == shippedHash || !QFileInfo::exists(target))
                continue;
            const QByteArray targetHash = contentHash(target);
            if (targetHash.isEmpty() || shippedHash.isEmpty())
                continue;
            if (targetHash == shippedHash) {
                copied.sha256 = shippedHash;
                listChanged = true;
                continue;
            }
            // Still what an earlier version copied, so never changed by the
            // person: the new version takes its place. A file the person
            // changed is kept as it is.
            const bool unchanged = copied.sha256.isEmpty() ? EarlierShippedFiles::holds(relative, targetHash)
                                                           : targetHash == copied.sha256;
            if (unchanged && replaceCopy(shippedFile, target)) {
                copied.sha256 = shippedHash;
                listChanged = true;
                ++count;
            }
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A file already there (made by the user) is kept as it is.
        CopiedFile copied{relative, QByteArray()};
        if (!QFileInfo::exists(target)) {
            if (!FileCopy::toNewFile(shippedFile, target))
                continue;
            copied.sha256 = shippedHash;
        }
        // A FIFO or a device there (or a link to one) keeps its mode.
        if (RegularFile::mayReplace(target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        place.insert(relative, list.size());
        list << copied;
        listChanged = true;
        ++count;
    }
    if (listChanged && RegularFile::mayReplace(listPath)) {
        QByteArray text;
        for (const CopiedFile &file : list) {
            text += file.name.toUtf8();
            if (!file.sha256.isEmpty())
                text += '\t' + file.sha256;
            text += '\n';
        }
        WholeFileWriter::writeFile(listPath, text);
    }
    return count;
}

QString fileOrShipped(const QString &relative)
{
    const QString own = Paths::join({path(), relative});
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = Paths::join({shippedDataFolder(), relative});
    if (!QFileInfo::exists(shipped) || copiedNames(path()).contains(relative))
        return QString();
    return shipped;
}

QString ownTempFolder()
{
    const QString temp = Paths::join({path(), QStringLiteral("temp")});
    if (QFileInfo(temp).isSymLink() && !QFile::remove(temp))
        return QString();
    if (!remake(QStringLiteral("temp")) || QFileInfo(temp).isSymLink())
        return QString();
    return temp;
}

namespace {

// Makes the folder with the folders above it that are missing; false with the
// system's reason when one of them cannot be made.
bool makeFolder(const QString &folder, mode_t mode, QString *why)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString above = QFileInfo(folder).absolutePath();
    if (above != folder && !makeFolder(above, 0777, why))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), mode) != 0 && !(errno == EEXIST && QFileInfo(folder).isDir())) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno == EEXIST ? ENOTDIR : errno));
        return false;
    }
    return true;
}

} // namespace

bool remake(const QString &below, QString *why)
{
    // The folders above the program folder are the person's and are made as
    // any folder is; the program folder keeps to its owner.
    const QString root = path();
    if (!makeFolder(root, 0700, why))
        return false;
    QString folder = root;
    for (const QString &part : below.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder = Paths::join({folder, part});
        if (!makeFolder(folder, 0777, why))
            return false;
    }
    return true;
}

bool makeFolders()
{
    const QString root = path();
    if (!QDir().mkpath(root))
        return false;
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Before the layout is made: a link there would take its folders elsewhere.
    ownTempFolder();
    for (const QString &folder : layout())
        QDir().mkpath(Paths::join({root, folder}));
    return true;
}

bool prepare()
{
    if (!makeFolders())
        return false;
    const QString root = path();
    const QString shipped = shippedDataFolder();
    if (QFileInfo(shipped).isDir())
        seed(shipped, root);
    return true;
}

} // namespace ProgramFolder
