/*
 * Keys file types by lower-cased suffix, and on a key's first request stores the theme's icon for
 * its MIME type, else its generic icon, else the plain file icon; "Base" is stored at
 * construction.
 */
#include "platform/explorer/SystemImageList.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

SystemImageList::SystemImageList()
{
    m_images.add(QStringLiteral("Base"), QFileIconProvider().icon(QFileIconProvider::File));
}

QString SystemImageList::iconKey(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QString();
    // "Page.HTML" gives "ext:html"; "README" gives "file:".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix.isEmpty() ? QStringLiteral("file:") : QStringLiteral("ext:") + suffix;
}

bool SystemImageList::addFileIcon(const QString &fileName)
{
    const QString key = iconKey(fileName);
    if (key.isEmpty())
        return false;
    if (m_images.icon(key))
        return true;
    // The type comes from the name alone, so the file need not exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    m_images.add(key, icon);
    return true;
}
