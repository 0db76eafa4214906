#include "core/FileNames.h"

#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Dalvex {

namespace {

std::optional<QString> ExistingAbsolutePath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // A name as Qt's listings show it (U+FFFD for bytes that are not UTF-8)
    // is the file it stands for.
    const QString name = NativeFileName::resolved(path);
    if (!NativeFileInfo(name).exists())
        return std::nullopt;
    // "." and ".." as the system takes them: a ".." after a symbolic link
    // leads above the link's target, not back over the link's name.
    const QString whole = NativeFileName::absoluteName(name, NativeFileName::currentFolder());
    if (!whole.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return whole;
}

} // namespace

std::optional<QString> GetLongFileName(const QString &path)
{
    return ExistingAbsolutePath(path);
}

QString GetShortFileName(const QString &path)
{
    return ExistingAbsolutePath(path).value_or(QString());
}

std::optional<QString> StripAtNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return std::nullopt;
    return text.left(nul);
}

bool CreateFolderPath(QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList parts = path.split(QLatin1Char('/'));
    QString candidate = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        candidate += QLatin1Char('/') + parts.at(i);
        if (QFileInfo(candidate).isDir())
            continue;
        if (!QDir().mkdir(candidate))
            return false;
    }
    return true;
}

} // namespace Dalvex
