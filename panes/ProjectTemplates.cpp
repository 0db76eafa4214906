#include "panes/ProjectTemplates.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Dalvex {

namespace {

const QString kInfoFile = QStringLiteral("info.txt");
const QString kIconFile = QStringLiteral("icon.ico");

// The file of that name in the folder, in whatever letter case it is stored.
QString fileIgnoringCase(const QString &folder, const QString &lowerName)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        if (file.fileName().toLower() == lowerName)
            return file.filePath();
    }
    return QString();
}

// Copies a file's bytes into a new file. The copy is made like any file the
// person makes: with the usual mode their umask gives, not the template's
// own (the program folder keeps its files private, a project is for a web
// server or a team to read).
bool copyAsNewFile(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool whole = true;
    char block[64 * 1024];
    for (qint64 got; whole && (got = source.read(block, sizeof block)) != 0;)
        whole = got > 0 && target.write(block, got) == got;
    target.close();
    if (!whole || target.error() != QFileDevice::NoError) {
        target.remove();
        return false;
    }
    return true;
}

} // namespace

QList<ProjectTemplate> ListProjectTemplates(const QString &templatesFolder)
{
    QList<ProjectTemplate> templates;
    if (templatesFolder.isEmpty())
        return templates;
    const QFileInfoList folders = QDir(templatesFolder)
                                      .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &folder : folders)
        templates.push_back({folder.filePath(), folder.fileName(), fileIgnoringCase(folder.filePath(), kIconFile)});
    return templates;
}

QString TemplateInfoFile(const QString &templateFolder)
{
    const QString found = fileIgnoringCase(templateFolder, kInfoFile);
    return found.isEmpty() ? Paths::join({templateFolder, kInfoFile}) : found;
}

QStringList CopyTemplateFiles(const QString &templateFolder, const QString &projectFolder)
{
    QStringList missing;
    if (templateFolder.isEmpty())
        return missing;
    // System entries (on Linux: a link that leads nowhere, a device) are
    // listed too, so a file that cannot be copied is named, not skipped.
    const QFileInfoList files
        = QDir(templateFolder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        const QString lower = name.toLower();
        if (name.startsWith(QLatin1Char('.')) || lower == kInfoFile || lower == kIconFile || file.isDir())
            continue;
        const QString target = Paths::join({projectFolder, name});
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!copyAsNewFile(file.filePath(), target))
            missing << name;
    }
    return missing;
}

} // namespace Dalvex
