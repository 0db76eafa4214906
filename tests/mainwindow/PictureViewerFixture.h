#pragma once

#include "DocumentFixture.h"

#include "mainwindow/EditorStartup.h"
#include "platform/Twips.h"
#include "webdesign/PictureImage.h"
#include "webdesign/frmPic.h"

#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using namespace Dalvex;

// The main window with the picture viewer wired as the start-up wires it.
class PictureViewerTest : public DocumentsTest
{
protected:
    void TearDown() override
    {
        if (QMenu *zoom = zoomMenu())
            zoom->hide();
        DocumentsTest::TearDown();
    }

    // A picture file written by Qt's own writer: white, with a red top-left quarter.
    static QString picture(const QString &name, QSize size, const char *format = "png", QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height() / 2, colour);
        const QString path = TestSupport::path(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    static frmPic *viewer() { return qobject_cast<frmPic *>(Forms::find(QStringLiteral("frmPic"))); }

    // Shows the picture in the viewer, its client area `view` pixels.
    frmPic *show(const QString &path, QSize view = QSize(600, 400))
    {
        frmPic *window = frmPic::load(main);
        window->resize(view);
        // At the screen's corner, so a pop-up menu opens where it is asked to.
        window->move(0, 0);
        EXPECT_TRUE(window->ShowImage(path)) << path.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // The file shows in the viewer and opened no document window or tab.
    void expectInViewerOnly(const QString &path) const
    {
        frmPic *window = viewer();
        ASSERT_NE(window, nullptr) << path.toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorbel Picture Viewer - ") + path);
        EXPECT_EQ(windowCount(), 0);
        EXPECT_EQ(main->tbFiles()->count(), 0);
    }

    QMenu *zoomMenu() const { return main ? main->menu(QStringLiteral("mnuZoom")) : nullptr; }

    // Pixels of the viewer's screen as twips.
    static double twips(const QWidget *widget, double pixels)
    {
        return Twips::exactFromPixels(pixels, widget->logicalDpiX());
    }

    static void mouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // A drag on the picture from `from` by `by`, both in the view's pixels.
    static void drag(frmPic *window, QPoint from, QPoint by, Qt::MouseButton button = Qt::LeftButton)
    {
        PictureImage *image = window->imgMain();
        mouse(image, QEvent::MouseMove, from - image->pos(), Qt::NoButton, Qt::NoButton);
        mouse(image, QEvent::MouseButtonPress, from - image->pos(), button, button);
        const QPoint to = from + by;
        mouse(image, QEvent::MouseMove, to - image->pos(), Qt::NoButton, button);
        mouse(image, QEvent::MouseButtonRelease, to - image->pos(), button, Qt::NoButton);
    }
};
