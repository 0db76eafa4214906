// The splash window the editor's start-up shows: white, a black band with
// the motto, the logo and the edition in red, the picture of the shipped
// data and the grey progress line, all drawn by the plain style (no style
// sheet: the style-sheet style is made for no window of the start), and
// drawn once as it is shown.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/frmSplash.h"
#include "mainwindow/EditorStartup.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// How many pixels of the rectangle have the colour.
int pixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
}

QLabel *labelWithText(QWidget *splash, const QString &text)
{
    for (QLabel *label : splash->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

TEST(SplashLook, TheStartUpsSplashIsDrawnWithoutAStyleSheet)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    EditorStartup startup;
    startup.appState().Folders = ProgramFolders::below(ProgramFolder::path());
    // Every drawing of the splash window itself while the start-up shows it.
    struct SplashPaints : QObject {
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            count += event->type() == QEvent::Paint && qobject_cast<frmSplash *>(watched);
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    ASSERT_TRUE(startup.showSplash());
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(paints.count, 1) << "drawn as it is shown, and not drawn again";
    auto *splash = qobject_cast<frmSplash *>(Forms::find(QStringLiteral("frmSplash")));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    ASSERT_TRUE(splash->windowHandle());

    QList<QWidget *> widgets = splash->findChildren<QWidget *>();
    widgets.prepend(splash);
    for (QWidget *widget : widgets) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_TRUE(widget->styleSheet().isEmpty());
        EXPECT_STRNE(widget->style()->metaObject()->className(), "QStyleSheetStyle");
    }

    // What it shows.
    const QImage image = splash->grab().toImage();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    QLabel *band = labelWithText(splash, QStringLiteral("The Swiss Army Knife For Developers"));
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->font().bold());
    EXPECT_EQ(band->y(), 0);
    EXPECT_EQ(band->width(), splash->width());
    const QRect bandArea = band->geometry();
    EXPECT_GT(pixelsOf(image, bandArea, black), bandArea.width() * bandArea.height() / 2) << "a black band";
    EXPECT_GT(pixelsOf(image, bandArea, white), 20) << "the motto in white";
    EXPECT_GE(bandArea.height(), band->fontMetrics().height() + 16) << "8 pixels of room around the motto";

    QLabel *edition = labelWithText(splash, QStringLiteral("Freeware Edition. Version 3.0"));
    ASSERT_NE(edition, nullptr);
    EXPECT_TRUE(edition->font().bold());
    EXPECT_GT(pixelsOf(image, edition->geometry(), qRgb(0xFF, 0, 0)), 20) << "the edition in red";

    QLabel *info = labelWithText(splash, frmSplash::kFirstInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->font().bold());
    EXPECT_GT(pixelsOf(image, info->geometry(), qRgb(0x80, 0x80, 0x80)), 20) << "the progress line in grey";

    int logos = 0;
    int pictures = 0;
    for (QLabel *label : splash->findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            continue;
        if (label->pixmap().size() == QSize(64, 64))
            logos += 64 * 64 - pixelsOf(image, label->geometry(), white) > 1000;
        else
            pictures += label->pixmap().size() == QSize(220, 120);
    }
    EXPECT_EQ(logos, 1) << "the logo (greyed, as the window takes no input)";
    EXPECT_EQ(pictures, 1) << "the shipped picture";
    // Everywhere else, white.
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 2) & 0xFFFFFF, white & 0xFFFFFF);
    EXPECT_EQ(image.pixel(image.width() - 2, bandArea.bottom() + 4) & 0xFFFFFF, white & 0xFFFFFF);

    EXPECT_TRUE(startup.closeSplash());
    QApplication::processEvents();
}

} // namespace
