#include "documents/AutosavePlaces.h"

#include "platform/ListedFileName.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace Dalvex {

namespace AutosavePlaces {

namespace {

const QString kCopyEnding = QStringLiteral(".auto");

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
    return filesFolder() + QLatin1Char('/') + ListedFileName::flattened(QFileInfo(document).absoluteFilePath())
           + ending;
}

std::optional<QString> documentOf(const QString &copy)
{
    const QFileInfo info(copy);
    if (info.absolutePath() != QFileInfo(filesFolder()).absoluteFilePath() || !copy.endsWith(kCopyEnding))
        return std::nullopt;
    const std::optional<QString> document = ListedFileName::unflattened(
        QStringView(info.fileName()).chopped(kCopyEnding.size()));
    if (!document || !document->startsWith(QLatin1Char('/')))
        return std::nullopt;
    return document;
}

} // namespace AutosavePlaces

} // namespace Dalvex
