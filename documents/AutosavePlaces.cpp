#include "documents/AutosavePlaces.h"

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
    QString name = QFileInfo(document).absoluteFilePath();
    name.replace(QLatin1Char('%'), QStringLiteral("%25"));
    name.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    return filesFolder() + QLatin1Char('/') + name + ending;
}

std::optional<QString> documentOf(const QString &copy)
{
    const QFileInfo info(copy);
    if (info.absolutePath() != QFileInfo(filesFolder()).absoluteFilePath() || !copy.endsWith(kCopyEnding))
        return std::nullopt;
    const QString name = info.fileName().chopped(kCopyEnding.size());
    QString document;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (name.at(at) != QLatin1Char('%')) {
            document += name.at(at);
            continue;
        }
        const QStringView code = QStringView(name).mid(at + 1, 2);
        if (code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0)
            document += QLatin1Char('/');
        else if (code == QLatin1String("25"))
            document += QLatin1Char('%');
        else
            return std::nullopt;
        at += 2;
    }
    if (!document.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return document;
}

} // namespace AutosavePlaces

} // namespace Dalvex
