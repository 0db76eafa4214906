/*
 * Builds the hidden warning line, turns a renderer's end status into words, and shows or hides the
 * line, raising an accessibility alert each time it shows.
 */
#include "platform/webengine/RendererEndNotice.h"

#include <QAccessible>
#include <QAccessibleEvent>

RendererEndNotice::RendererEndNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("RendererEndNotice"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setMargin(4);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // A pale yellow background with black text, painted by the label itself because
    // autoFillBackground is on.
    colours.setColor(QPalette::Window, QColor(0xff, 0xf1, 0xbf));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    hide();
}

QString RendererEndNotice::howItEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus: return tr("it ended (exit code %1)").arg(exitCode);
    case QWebEnginePage::AbnormalTerminationStatus: return tr("it failed (exit code %1)").arg(exitCode);
    case QWebEnginePage::CrashedTerminationStatus: return tr("it crashed (signal %1)").arg(exitCode);
    case QWebEnginePage::KilledTerminationStatus: return tr("it was killed (signal %1)").arg(exitCode);
    }
    // Reached only for a status value outside the four named ones.
    return tr("it ended (code %1)").arg(exitCode);
}

void RendererEndNotice::tell(const QString &text)
{
    // The line's accessible name is its text.
    setText(text);
    show();
    // The alert comes after show(), so assistive tools find the line visible with its new text.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void RendererEndNotice::clear()
{
    hide();
    setText(QString());
}
