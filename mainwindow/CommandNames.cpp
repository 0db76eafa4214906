/*
 * Derives a command id from a caption and also removes the dots from the caller's own text.
 */
#include "mainwindow/CommandNames.h"

namespace Dalvex {

QString NormaliseCommandName(QString &menuText)
{
    menuText.remove(QLatin1Char('.'));
    QString name = menuText;
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toLower();
}

} // namespace Dalvex
