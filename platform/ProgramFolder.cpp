#include "platform/ProgramFolder.h"

#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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
        QStringLiteral("language"), QStringLiteral("lookup"), QStringLiteral("library"),
        QStringLiteral("appdata"), QStringLiteral("plugins"), QStringLiteral("scripts"),
        QStringLiteral("templates"), QStringLiteral("TemplateFiles"), QStringLiteral("temp"),
        QStringLiteral("temp/autosave"), QStringLiteral("FTP"), QStringLiteral("Assistants"),
        QStringLiteral("Console"), QStringLiteral("docs"),
    };
    return folders;
}

QString shippedDataFolder()
{
    return Paths::shippedFolder(QStringLiteral("data"), QStringLiteral("share/dalvex"));
}

QString seededListName()
{
    return QStringLiteral(".shipped-files");
}

namespace {

// Copies a shipped file under a passing name and renames it into place, so a
// start cut short leaves the copy whole or missing, never half written.
bool copyShipped(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString passing = to + QStringLiteral(".part");
    QFile target(passing);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = source.readAll();
    const bool written = target.write(bytes) == bytes.size() && target.flush();
    target.close();
    if (!written || !QFile::rename(passing, to)) {
        QFile::remove(passing);
        return false;
    }
    return true;
}

// Brings the copies to the disk before the list says they were made. One
// flush after another would wait for the disk once per file; flushed side by
// side, the file system writes them out together.
void syncToDisk(const QStringList &files)
{
    std::atomic<qsizetype> next{0};
    const auto flush = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++) {
            const int fd = ::open(QFile::encodeName(files.at(i)).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::fdatasync(fd);
                ::close(fd);
            }
        }
    };
    std::vector<std::thread> flushers;
    const qsizetype count = std::min<qsizetype>(16, files.size());
    for (qsizetype i = 1; i < count; ++i)
        flushers.emplace_back(flush);
    flush();
    for (std::thread &flusher : flushers)
        flusher.join();
}

} // namespace

int seed(const QString &from, const QString &to)
{
    const QString listPath = Paths::join({to, seededListName()});
    QSet<QString> copied;
    QStringList order;
    {
        QFile list(listPath);
        if (list.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : list.readAll().split('\n')) {
                const QString name = QString::fromUtf8(line).trimmed();
                if (!name.isEmpty() && !copied.contains(name)) {
                    copied.insert(name);
                    order << name;
                }
            }
        }
    }
    int count = 0;
    QStringList written;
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
        if (!QFileInfo::exists(target)) {
            if (!copyShipped(Paths::join({from, relative}), target))
                continue;
            written << target;
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        copied.insert(relative);
        order << relative;
        ++count;
    }
    if (count > 0) {
        // The copies are on the disk before the list says they were made.
        syncToDisk(written);
        QSaveFile list(listPath);
        if (list.open(QIODevice::WriteOnly)) {
            list.write(order.join(QLatin1Char('\n')).toUtf8() + '\n');
            list.commit();
        }
    }
    return count;
}

bool prepare()
{
    const QString root = path();
    if (!QDir().mkpath(root))
        return false;
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &folder : layout())
        QDir().mkpath(Paths::join({root, folder}));
    const QString shipped = shippedDataFolder();
    if (QFileInfo(shipped).isDir())
        seed(shipped, root);
    return true;
}

} // namespace ProgramFolder
