#include "core/frmSplash.h"

#include "core/AppState.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QFileInfo>
#include <QEventLoop>
#include <QFontInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Dalvex {

const QString frmSplash::kFirstInfo = QStringLiteral("Quorbel Editor Professional Is Initializing. Please Wait....");

namespace {

// The shipped picture is a PNG under another suffix. Named so, it is read
// at once; left to guess, the reader would first load every picture-format
// plug-in to ask each whether it knows the file.
QPixmap headPicture(const QString &path)
{
    QImageReader png(path, "png");
    png.setAutoDetectImageFormat(false);
    QImage picture = png.read();
    if (picture.isNull())
        picture = QImage(path);
    return QPixmap::fromImage(std::move(picture));
}

// The product logo: a rounded square with the initial, drawn rather than shipped.
QPixmap productLogo(int size)
{
    QPixmap logo(size, size);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1F, 0x4E, 0x8C));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    // The initial in the labels' bold font, scaled up: a font of its own
    // size would cost the start a font engine of its own.
    QFont font = painter.font();
    font.setBold(true);
    const int pixelSize = size * 2 / 3;
    const qreal scale = qreal(pixelSize) / QFontInfo(font).pixelSize();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.translate(size / 2.0, size / 2.0);
    painter.scale(scale, scale);
    const QRectF box(-size / (2 * scale), -size / (2 * scale), size / scale, size / scale);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("Q"));
    return logo;
}

// The labels keep the application's colours, not the window's white: the
// pictures, greyed as the window takes no input, are tinted with them.
void useApplicationColours(QLabel *label)
{
    const QPalette application = QApplication::palette(label);
    QPalette colours = label->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Window, application.color(group, QPalette::Window));
    label->setPalette(colours);
}

// A label in its own colours (and bold), set on the label itself: a style
// sheet would make the style-sheet style for the splash and all it holds,
// the costliest part of its start.
void setColours(QLabel *label, const QColor &text, bool bold, const QColor &background = QColor())
{
    useApplicationColours(label);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, text);
    if (background.isValid()) {
        colours.setColor(QPalette::Window, background);
        label->setAutoFillBackground(true);
    }
    label->setPalette(colours);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
}

} // namespace

frmSplash::frmSplash(const QString &appDataFolder, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_imgHead(new QLabel(this)),
      m_lblInfo(new QLabel(kFirstInfo, this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEnabled(false);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(Twips::toPixels(6930, logicalDpiX()), Twips::toPixels(4890, logicalDpiY()));

    auto *band = new QLabel(QStringLiteral("The Swiss Army Knife For Developers"), this);
    band->setAlignment(Qt::AlignCenter);
    setColours(band, Qt::white, true, Qt::black);
    band->setMargin(8);

    auto *logo = new QLabel(this);
    useApplicationColours(logo);
    logo->setPixmap(productLogo(64));
    auto *edition = new QLabel(QStringLiteral("Freeware Edition. Version 3.0"), this);
    setColours(edition, QColor(0xFF, 0x00, 0x00), true);
    auto *brand = new QHBoxLayout;
    brand->addStretch();
    brand->addWidget(logo);
    brand->addSpacing(12);
    brand->addWidget(edition);
    brand->addStretch();

    // A missing or unreadable picture leaves its place empty. The window
    // shows before a first start has filled the program folder: the picture
    // then comes from the shipped data.
    useApplicationColours(m_imgHead);
    QString picture = Paths::join({appDataFolder, QStringLiteral("splinfo.dat")});
    if (!QFileInfo::exists(picture))
        picture = ProgramFolder::fileOrShipped(QStringLiteral("appdata/splinfo.dat"));
    m_imgHead->setPixmap(headPicture(picture));
    auto *head = new QHBoxLayout;
    head->addWidget(m_imgHead);
    head->addStretch();

    m_lblInfo->setAlignment(Qt::AlignCenter);
    setColours(m_lblInfo, QColor(0x80, 0x80, 0x80), false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(band);
    layout->addSpacing(12);
    layout->addLayout(brand);
    layout->addLayout(head, 1);
    layout->addWidget(m_lblInfo);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Each window of the program that shows is looked at: a question must
    // not open beneath this one.
    qApp->installEventFilter(this);
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == this && type == QEvent::Close) {
        // Closed for good: nothing brings it back.
        qApp->removeEventFilter(this);
        m_asideFor.clear();
        m_aside = false;
    } else if ((type == QEvent::Show || type == QEvent::Hide) && watched != this && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow()) {
            if (type == QEvent::Show && window->windowModality() != Qt::NonModal)
                stepAsideFor(window);
            else if (type == QEvent::Hide)
                comeBackAfter(window);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The question is shown after this: hidden first, the splash never covers it,
// on any desktop.
void frmSplash::stepAsideFor(QWidget *window)
{
    std::erase_if(m_asideFor, [](const QPointer<QWidget> &open) { return open.isNull(); });
    if (std::find(m_asideFor.begin(), m_asideFor.end(), window) == m_asideFor.end())
        m_asideFor.emplace_back(window);
    if (!m_aside && isVisible()) {
        m_aside = true;
        hide();
    }
}

void frmSplash::comeBackAfter(QWidget *window)
{
    std::erase_if(m_asideFor, [window](const QPointer<QWidget> &open) { return open.isNull() || open == window; });
    if (m_aside && m_asideFor.empty()) {
        m_aside = false;
        show();
    }
}

void frmSplash::setInfo(const QString &text)
{
    m_lblInfo->setText(text);
    m_lblInfo->repaint();
}

void frmSplash::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

bool frmSplash::waitUntilPainted(int ceilingMs)
{
    if (!m_painted && isVisible()) {
        QEventLoop wait;
        connect(this, &frmSplash::firstPainted, &wait, &QEventLoop::quit);
        QTimer::singleShot(ceilingMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return m_painted;
}

QString frmSplash::info() const
{
    return m_lblInfo->text();
}

} // namespace Dalvex
