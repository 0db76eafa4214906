#include "platform/ProgramFolder.h"

#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/WholeFileWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// The names in the list of copied files of the folder `to`, in their order.
QStringList copiedNames(const QString &to)
{
    QStringList order;
    QSet<QString> copied;
    if (const std::optional<QByteArray> list = RegularFile::read(Paths::join({to, seededListName()}),
                                                                 RegularFile::kTextBytes)) {
        for (const QByteArray &line : list->split('\n')) {
            const QString name = QString::fromUtf8(line).trimmed();
            if (!name.isEmpty() && !copied.contains(name)) {
                copied.insert(name);
                order << name;
            }
        }
    }
    return order;
}

} // namespace

int seed(const QString &from, const QString &to)
{
    const QString listPath = Paths::join({to, seededListName()});
    QStringList order = copiedNames(to);
    QSet<QString> copied(order.cbegin(), order.cend());
    int count = 0;
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found << source.relativeFilePath(it.next());
    found.sort();
    for (const QString &relative : found) {
        if (copied.contains(relative))
            continue;
        const QString target = Paths::join({to, relative});
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A file already there (made by the user) is kept as it is.
        if (!QFileInfo::exists(target) && !FileCopy::toNewFile(Paths::join({from, relative}), target))
            continue;
        // A FIFO or a device there (or a link to one) keeps its mode.
        if (RegularFile::mayReplace(target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        copied.insert(relative);
        order << relative;
        ++count;
    }
    if (count > 0 && RegularFile::mayReplace(listPath))
        WholeFileWriter::writeFile(listPath, order.join(QLatin1Char('\n')).toUtf8() + '\n');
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
    if (!QDir().mkpath(temp) || QFileInfo(temp).isSymLink())
        return QString();
    return temp;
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
