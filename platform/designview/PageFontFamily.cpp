/*
 * Turns desktop font names into the family names a page uses by dropping a trailing bracketed
 * foundry, and lists installed families once each, sorted ignoring case.
 */
#include "platform/designview/PageFontFamily.h"

#include <QFontDatabase>
#include <QSet>

namespace PageFontFamily {

QString familyOf(const QString &desktopName)
{
    const QString name = desktopName.trimmed();
    if (!name.endsWith(QLatin1Char(']')))
        return name;
    // Example: "C059 [urw]" gives open 4 and returns "C059". A name such as "[urw]" has no " ["
    // and is returned as it is.
    const qsizetype open = name.lastIndexOf(QStringLiteral(" ["));
    if (open <= 0)
        return name;
    return name.left(open).trimmed();
}

QStringList installed()
{
    QStringList families;
    QSet<QString> seen;
    const QStringList names = QFontDatabase::families();
    for (const QString &name : names) {
        const QString family = familyOf(name);
        if (!family.isEmpty() && !seen.contains(family)) {
            seen.insert(family);
            families << family;
        }
    }
    families.sort(Qt::CaseInsensitive);
    return families;
}

} // namespace PageFontFamily
