#include "panes/ProjectTemplates.h"

#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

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
    // System entries (on Linux: a link that leads nowhere, a FIFO, a device)
    // are listed too, so a file that is not copied is named, not skipped
    // without a word. Only regular files are copied, up to the size of a
    // document: a FIFO would hold the window for ever and a link to an
    // endless device would fill the disk.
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
        QString why;
        if (!FileCopy::toNewFile(file.filePath(), target, &why, RegularFile::kDocumentBytes))
            missing << (why.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, why));
    }
    return missing;
}

} // namespace Dalvex
