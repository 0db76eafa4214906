/*
 * Fills a web control with a centred, selectable label giving why the web engine library could not
 * load.
 */
#include "platform/browser/NoWebEngineNotice.h"

#include "platform/browser/WebEngineLibrary.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace NoWebEngineNotice {

void addTo(QWidget *control)
{
    // A control that already has a layout is left untouched, which is what makes later calls do
    // nothing.
    if (!control || control->layout())
        return;
    auto *layout = new QVBoxLayout(control);
    auto *notice = new QLabel(control);
    notice->setObjectName(QStringLiteral("NoWebEngineNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->setText(QObject::tr("Web pages cannot be shown: %1").arg(WebEngineLibrary::problem()));
    layout->addWidget(notice);
}

} // namespace NoWebEngineNotice
