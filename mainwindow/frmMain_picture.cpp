// The picture viewer's zoom menu: the hidden menu "mnuZoom", which the viewer
// pops up, with the items "&25%" to "&500%".
#include "mainwindow/frmMain.h"

#include "webdesign/frmPic.h"

#include <QAction>

namespace Dalvex {

namespace {

// The number a text starts with, as far as it reads as one (0 for none).
double leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < trimmed.size() && (trimmed.at(end).isDigit() || (!point && trimmed.at(end) == QLatin1Char('.')))) {
        point = point || trimmed.at(end) == QLatin1Char('.');
        ++end;
    }
    return trimmed.left(end).toDouble();
}

} // namespace

void frmMain::mnuZ_Click(int Index)
{
    const QAction *item = menuElement(QStringLiteral("mnuZ"), Index);
    if (!item)
        return;
    QString caption = item->text();
    caption.remove(QLatin1Char('&')).remove(QLatin1Char('%'));
    // A viewer that was unloaded is made again; without a picture it does nothing.
    frmPic::load()->ZoomCustom(leadingNumber(caption));
}

} // namespace Dalvex
