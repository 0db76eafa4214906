/*
 * A frameless, always-on-top white window with a title and a wait message, disabled so it takes no
 * input. showNow() shows it and starts its timer. remainingMilliseconds() tells the caller how
 * much longer it must stay up.
 */
#include "binaryeditor/frmSplash.h"

#include "binaryeditor/SharedOps.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Tarvik {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // It takes no input, but its text reads as ordinary text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::white);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Quorbel BinEditor"), this);
    QFont big = title->font();
    // The title is eight points larger than the default label font.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QStringLiteral("Quorbel BinEditor Is Initializing. Please Wait...."), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->setContentsMargins(40, 30, 40, 30);
    setEnabled(false);
    adjustSize();
    BinEditor::CenterFormOnScreen(this);
}

void frmSplash::showNow()
{
    show();
    // Its time counts from when it stands on the screen.
    m_shownSince.start();
    QApplication::processEvents();
}

int frmSplash::remainingMilliseconds() const
{
    // Before showNow the timer is not started, so the full 2500 ms remain.
    if (!m_shownSince.isValid())
        return kShownMilliseconds;
    // For example, 1000 ms elapsed gives 1500. Past 2500 ms, max keeps the result at 0.
    return int(std::max<qint64>(0, kShownMilliseconds - m_shownSince.elapsed()));
}

} // namespace Tarvik
