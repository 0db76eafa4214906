/*
 * A single top-level picture viewer, found through the Forms registry or created by load.
 * ShowImage loads a file into the PictureImage, shrinks each side that is larger than the view,
 * and calls Form_Resize, which lays out the buttons and centres the picture. zoomStep and
 * ZoomCustom resize the picture and lay it out again. A drag runs as a sequence: MouseDown sets
 * the picture aside in m_picHide, MouseMove shifts the outline, and MouseUp puts the picture back
 * and pulls its edges in. Closing removes the viewer from the registry, and WA_DeleteOnClose
 * deletes it, so the next load makes a new one.
 */
#include "webdesign/frmPic.h"

#include "core/Forms.h"
#include "core/ShellHelpers.h"
#include "documents/DocumentHost.h"
#include "platform/PictureLoader.h"
#include "platform/Twips.h"
#include "webdesign/PictureImage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace Dalvex {

// Shown as the picture's tooltip while the picture is wider or taller than the view.
const QString frmPic::kDragHint = QStringLiteral("Click And Drag To Move");

namespace {

const QString kName = QStringLiteral("frmPic");

// Sizes of the window and its buttons, in twips.
constexpr double kFirstWidth = 7185;
constexpr double kFirstHeight = 5400;
constexpr double kWideButton = 405;
constexpr double kNarrowButton = 390;
constexpr double kButtonHeight = 375;
constexpr double kGap = 100;

// Chooses which picture buttonIcon draws.
enum class ButtonPicture { Open, Fit, ZoomOut, Zoom, ZoomIn };

// The buttons' pictures: a framed picture with an arrow out of it (open in
// the associated program), a frame with its corners pointing in (fit), and a
// magnifier, plain or with a minus or a plus sign.
QIcon buttonIcon(ButtonPicture kind)
{
    // Drawn on a 32 by 32 transparent canvas; addButton sets the size at which the icon is shown.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    case ButtonPicture::Open:
        painter.drawRect(QRectF(4, 9, 18, 18));
        painter.drawLine(QPointF(14, 18), QPointF(28, 4));
        {
            const QPointF arrowHead[] = {QPointF(19, 4), QPointF(28, 4), QPointF(28, 13)};
            painter.drawPolyline(arrowHead, 3);
        }
        break;
    case ButtonPicture::Fit:
        painter.drawRect(QRectF(9, 9, 14, 14));
        for (const QPointF corner : {QPointF(3, 3), QPointF(29, 3), QPointF(3, 29), QPointF(29, 29)}) {
            // Each corner line runs inward to the square's edge. For example, (29,3) goes to
            // (24,8).
            const QPointF inner(corner.x() < 16 ? 8 : 24, corner.y() < 16 ? 8 : 24);
            painter.drawLine(corner, inner);
        }
        break;
    case ButtonPicture::ZoomOut:
    case ButtonPicture::Zoom:
    case ButtonPicture::ZoomIn:
        painter.drawEllipse(QPointF(13, 13), 9, 9);
        // The handle uses a thicker pen, then the pen goes back to the thin stroke for the sign.
        painter.setPen(QPen(ink, 4.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(20, 20), QPointF(28, 28));
        painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Zoom out and zoom in both get the horizontal bar; zoom in adds the vertical bar to make
        // a plus.
        if (kind != ButtonPicture::Zoom)
            painter.drawLine(QPointF(9, 13), QPointF(17, 13));
        if (kind == ButtonPicture::ZoomIn)
            painter.drawLine(QPointF(13, 9), QPointF(13, 17));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

frmPic *frmPic::loaded()
{
    // Returns the first registered frmPic. Because load reuses it, normally there is only one.
    for (QWidget *window : Forms::loaded()) {
        if (auto *viewer = qobject_cast<frmPic *>(window))
            return viewer;
    }
    return nullptr;
}

frmPic *frmPic::load(DocumentHost *host)
{
    // An existing viewer is returned as it is, so `host` is used only when the viewer is first
    // created.
    if (frmPic *viewer = loaded())
        return viewer;
    auto *viewer = new frmPic(host);
    Forms::add(viewer);
    return viewer;
}

frmPic::frmPic(DocumentHost *host)
    : QWidget(host ? host->hostWindow() : nullptr, Qt::Window), m_host(host), m_owner(parentWidget())
{
    setObjectName(kName);
    // Closing the window deletes it; loaded() then finds nothing and load builds a new viewer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Image"));

    m_picMain = new QWidget(this);
    m_picMain->setObjectName(QStringLiteral("picMain"));
    m_picMain->setAutoFillBackground(true);
    // Lets eventFilter catch double-clicks on the view.
    m_picMain->installEventFilter(this);

    m_imgMain = new PictureImage(m_picMain);
    m_imgMain->setMouseIcon(QCursor(Qt::PointingHandCursor));
    connect(m_imgMain, &PictureImage::MouseDown, this, &frmPic::imgMain_MouseDown);
    connect(m_imgMain, &PictureImage::MouseMove, this, &frmPic::imgMain_MouseMove);
    connect(m_imgMain, &PictureImage::MouseUp, this, &frmPic::imgMain_MouseUp);

    // The buttons lie on the view, above the picture.
    m_cmdEdit = addButton("cmdEdit", QStringLiteral("Open In Associated Program"), kWideButton,
                          buttonIcon(ButtonPicture::Open));
    m_cmdFit = addButton("cmdFit", QStringLiteral("Fit To Screen"), kWideButton, buttonIcon(ButtonPicture::Fit));
    m_cmdSizeDown = addButton("cmdSizeDown", QStringLiteral("Zoom Out"), kNarrowButton,
                              buttonIcon(ButtonPicture::ZoomOut));
    m_cmdActual = addButton("cmdActual", QStringLiteral("Custom Zoom"), kNarrowButton, buttonIcon(ButtonPicture::Zoom));
    m_cmdSizeUp = addButton("cmdSizeUp", QStringLiteral("Zoom In"), kNarrowButton, buttonIcon(ButtonPicture::ZoomIn));
    connect(m_cmdEdit, &QToolButton::clicked, this, &frmPic::cmdEdit_Click);
    connect(m_cmdFit, &QToolButton::clicked, this, &frmPic::cmdFit_Click);
    connect(m_cmdSizeDown, &QToolButton::clicked, this, &frmPic::cmdSizeDown_Click);
    connect(m_cmdActual, &QToolButton::clicked, this, &frmPic::cmdActual_Click);
    connect(m_cmdSizeUp, &QToolButton::clicked, this, &frmPic::cmdSizeUp_Click);

    // The first size, centred on the screen.
    resize(Twips::toPixels(kFirstWidth, logicalDpiX()), Twips::toPixels(kFirstHeight, logicalDpiY()));
    // Centres on the owner's screen, or on the primary screen when there is no owner; with
    // neither, the window is not moved.
    QScreen *screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Places the buttons for the first size before any picture is shown.
    Form_Resize();
}

frmPic::~frmPic() = default;

QToolButton *frmPic::addButton(const char *name, const QString &tip, double width, const QIcon &icon)
{
    auto *button = new QToolButton(m_picMain);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setIcon(icon);
    // placeButton reads this width back on every layout.
    button->setProperty("TwipsWidth", width);
    button->setFocusPolicy(Qt::NoFocus);
    // The icon is 6 pixels smaller than the button height, and at least 8. For example, 375 twips
    // at 96 dpi is 25 pixels, giving 19.
    const int side = std::max(8, Twips::toPixels(kButtonHeight, logicalDpiY()) - 6);
    button->setIconSize(QSize(side, side));
    return button;
}

double frmPic::viewWidth() const
{
    // Given in twips, so it can be compared with PictureImage's Width and Height and with the twip
    // constants.
    return Twips::exactFromPixels(m_picMain->width(), logicalDpiX());
}

double frmPic::viewHeight() const
{
    return Twips::exactFromPixels(m_picMain->height(), logicalDpiY());
}

bool frmPic::largerThanView() const
{
    // imgMain_MouseDown uses this to choose between starting a drag and showing the zoom menu.
    return m_imgMain->Width() > viewWidth() || m_imgMain->Height() > viewHeight();
}

void frmPic::unloadViewer()
{
    // Cleared before unloading so that ZoomCustom does nothing on this viewer.
    m_showing = false;
    Forms::unload(this);
}

bool frmPic::ShowImage(const QString &FName)
{
    m_picFileName = FName;
    // The view fills the window before its size is measured for fitting.
    m_picMain->setGeometry(rect());
    m_dragging = false;
    m_imgMain->setMouseIcon(QCursor(Qt::PointingHandCursor));
    // Drops the old picture and any picture set aside by a drag, so neither comes back later.
    m_imgMain->takePicture();
    m_picHide = QImage();

    // With stretch off, the new picture takes its natural size before it is fitted.
    m_imgMain->setStretch(false);
    QImage picture = PictureLoader::load(FName);
    if (picture.isNull()) {
        unloadViewer();
        return false;
    }
    m_imgMain->setPicture(std::move(picture));
    m_showing = true;

    // The main window waits while the viewer makes itself ready.
    if (m_owner)
        m_owner->setEnabled(false);
    setWindowTitle(QStringLiteral("Quorbel Picture Viewer - ") + FName);
    // Hidden while its size and place change; shown again after layout.
    m_imgMain->hide();
    // Each side is fitted on its own: the proportions are not kept.
    if (m_imgMain->Width() > viewWidth()) {
        // For example, a 9000 by 3000 picture in a 7000 by 5000 view becomes 7000 by 3000,
        // stretched.
        m_imgMain->setSize(viewWidth(), m_imgMain->Height());
        m_imgMain->setStretch(true);
    }
    if (m_imgMain->Height() > viewHeight()) {
        m_imgMain->setSize(m_imgMain->Width(), viewHeight());
        m_imgMain->setStretch(true);
    }
    Form_Resize();
    m_imgMain->show();
    // show, raise and activateWindow bring the viewer to the front above the main window.
    show();
    raise();
    activateWindow();
    if (m_owner)
        m_owner->setEnabled(true);
    return true;
}

void frmPic::placeButton(QToolButton *button, double left, double top)
{
    // Places are kept in twips and turned into pixels here. Left and top are also stored as
    // properties on the button.
    const double width = button->property("TwipsWidth").toDouble();
    button->setGeometry(Twips::toPixels(left, logicalDpiX()), Twips::toPixels(top, logicalDpiY()),
                        Twips::toPixels(width, logicalDpiX()), Twips::toPixels(kButtonHeight, logicalDpiY()));
    button->setProperty("TwipsLeft", left);
    button->setProperty("TwipsTop", top);
}

void frmPic::Form_Resize()
{
    m_picMain->setGeometry(rect());
    const double width = viewWidth();
    const double height = viewHeight();
    // For example, with a 7185 by 5400 view: top = 4925, cmdActual at 6205, cmdSizeUp at 6695
    // (ending at 7085, 100 from the right edge), cmdSizeDown at 5715, cmdFit at 5210 and cmdEdit
    // at 4705.
    const double top = height - kButtonHeight - kGap;
    const double actual = width - kNarrowButton - kNarrowButton - 2 * kGap;
    placeButton(m_cmdActual, actual, top);
    placeButton(m_cmdSizeUp, actual + kNarrowButton + kGap, top);
    const double sizeDown = actual - kNarrowButton - kGap;
    placeButton(m_cmdSizeDown, sizeDown, top);
    const double fit = sizeDown - kWideButton - kGap;
    placeButton(m_cmdFit, fit, top);
    placeButton(m_cmdEdit, fit - kWideButton - kGap, top);
    // Raised so they stay in front of the picture, which lies on the same view.
    for (QToolButton *button : {m_cmdEdit, m_cmdFit, m_cmdSizeDown, m_cmdActual, m_cmdSizeUp})
        button->raise();
    // Centred again: an offset from dragging is dropped.
    m_imgMain->setPosition(width / 2 - m_imgMain->Width() / 2, height / 2 - m_imgMain->Height() / 2);
}

void frmPic::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first; the layout then follows the new size.
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPic::closeEvent(QCloseEvent *event)
{
    // The close box unloads the viewer; it is made again on its next use.
    QWidget::closeEvent(event);
    // Only an accepted close unloads; an ignored close leaves the viewer as it is.
    if (event->isAccepted()) {
        m_showing = false;
        // After this, loaded() no longer returns this viewer.
        Forms::remove(this);
        // The main window takes over once this one is gone, so a file
        // opened next lands in front.
        if (isActiveWindow() && m_owner) {
            // Queued so that the main window is activated after this window has gone, not while it
            // is closing.
            QMetaObject::invokeMethod(
                m_owner, [owner = m_owner] { owner->activateWindow(); }, Qt::QueuedConnection);
        }
    }
}

bool frmPic::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the view resets the zoom to 100 % and is consumed here.
    if (watched == m_picMain && event->type() == QEvent::MouseButtonDblClick) {
        picMain_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPic::zoomStep(int percent)
{
    m_imgMain->hide();
    // Stretch is switched on before sizing, as ShowImage does when it shrinks a side.
    if (!m_imgMain->Stretch())
        m_imgMain->setStretch(true);
    const double width = m_imgMain->Width();
    const double height = m_imgMain->Height();
    // A size beyond the limit fails the step; the layout still runs.
    m_imgMain->setSize(width + width * percent / 100, height + height * percent / 100);
    Form_Resize();
    m_imgMain->show();
}

void frmPic::ZoomCustom(double Perc)
{
    // Does nothing until a picture has been shown.
    if (!m_showing)
        return;
    m_imgMain->hide();
    // Stretch mode off and on again gives the picture its natural size.
    m_imgMain->setStretch(false);
    m_imgMain->setStretch(true);
    // For example, 200 % of a natural 300 by 200 gives 600 by 400.
    m_imgMain->setSize(m_imgMain->Width() * Perc / 100, m_imgMain->Height() * Perc / 100);
    Form_Resize();
    m_imgMain->show();
}

void frmPic::cmdFit_Click()
{
    // Fit reloads the file through ShowImage, which fits it afresh. If the file no longer loads,
    // the viewer unloads.
    ShowImage(m_picFileName);
}

void frmPic::cmdSizeDown_Click()
{
    zoomStep(-10);
}

void frmPic::cmdSizeUp_Click()
{
    zoomStep(10);
}

void frmPic::cmdActual_Click()
{
    // The menu opens at the button's top-left corner.
    popupZoomMenu(m_cmdActual->mapToGlobal(QPoint(0, 0)));
}

void frmPic::cmdEdit_Click()
{
    OpenPictureExternally();
}

void frmPic::picMain_DblClick()
{
    ZoomCustom(100);
}

void frmPic::OpenPictureExternally()
{
    ShellOpenDocument(m_picFileName, this);
}

void frmPic::popupZoomMenu(const QPoint &globalPosition)
{
    // No host means no menu.
    if (DocumentHost *host = m_host.get())
        host->popupZoomMenu(globalPosition);
}

void frmPic::imgMain_MouseDown(Qt::MouseButton Button, double X, double Y)
{
    // A picture that fits in the view opens the zoom menu at the click point; the twip coordinates
    // are mapped to screen pixels.
    if (!largerThanView()) {
        popupZoomMenu(m_imgMain->mapToGlobal(QPoint(m_imgMain->pixelsX(X), m_imgMain->pixelsY(Y))));
        return;
    }
    m_dragging = true;
    m_dragStartX = X;
    m_dragStartY = Y;
    // Only the left button sets the picture aside. Other buttons still set m_dragging, but
    // MouseMove moves nothing without the left button.
    if (Button == Qt::LeftButton) {
        // Only the outline follows the mouse; the picture waits aside.
        m_imgMain->setBorder(true);
        m_picHide = m_imgMain->takePicture();
    }
    m_imgMain->setMouseIcon(QCursor(Qt::ClosedHandCursor));
}

void frmPic::imgMain_MouseMove(Qt::MouseButtons Buttons, double X, double Y)
{
    // The tooltip and pointer are refreshed on every move, dragging or not.
    const bool wider = m_imgMain->Width() > viewWidth();
    const bool taller = m_imgMain->Height() > viewHeight();
    m_imgMain->setToolTip(wider || taller ? kDragHint : QString());
    m_imgMain->setCustomPointer(wider || taller);
    if (!m_dragging || !Buttons.testFlag(Qt::LeftButton))
        return;
    // X and Y are relative to the picture, so moving it by X minus the grab point keeps that point
    // under the mouse. For example, grabbed at 500 and now at 620 moves it 120 twips right. A side
    // that fits does not move.
    const double left = wider ? m_imgMain->Left() + X - m_dragStartX : m_imgMain->Left();
    const double top = taller ? m_imgMain->Top() + Y - m_dragStartY : m_imgMain->Top();
    m_imgMain->setPosition(left, top);
}

void frmPic::imgMain_MouseUp(Qt::MouseButton, double, double)
{
    // A release without a drag in progress is ignored.
    if (!m_dragging)
        return;
    m_imgMain->setMouseIcon(QCursor(Qt::PointingHandCursor));
    m_imgMain->hide();
    m_dragging = false;
    m_imgMain->setBorder(false);
    if (!m_picHide.isNull())
        m_imgMain->setPicture(std::exchange(m_picHide, QImage()));

    // No gap at an edge in a direction in which the picture is larger.
    const double viewW = viewWidth();
    const double viewH = viewHeight();
    double left = m_imgMain->Left();
    double top = m_imgMain->Top();
    // For example, view 7000 and picture 9000: a left of 300 becomes 0, and a left of -2500 (right
    // edge at 6500) becomes -2000.
    if (m_imgMain->Width() > viewW) {
        if (left > 0)
            left = 0;
        if (left + m_imgMain->Width() < viewW)
            left = viewW - m_imgMain->Width();
    }
    if (m_imgMain->Height() > viewH) {
        if (top > 0)
            top = 0;
        if (top + m_imgMain->Height() < viewH)
            top = viewH - m_imgMain->Height();
    }
    m_imgMain->setPosition(left, top);
    m_imgMain->show();
}

} // namespace Dalvex
