#include "support/TestSupport.h"

#include "binaryeditor/frmMain.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Tarvik;

namespace {

// The application's own style, counting the standard pictures asked of it.
class CountingStyle : public QProxyStyle
{
public:
    explicit CountingStyle(QMap<int, int> &asked) : QProxyStyle(QApplication::style()->name()), m_asked(asked) {}

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const override
    {
        ++m_asked[picture];
        return QProxyStyle::standardIcon(picture, option, widget);
    }

private:
    QMap<int, int> &m_asked;
};

// Puts the counting style in the application's place for one test, and
// the style it had back after it.
class CountedStyle
{
public:
    CountedStyle() : m_name(QApplication::style()->name()) { QApplication::setStyle(new CountingStyle(asked)); }
    ~CountedStyle() { QApplication::setStyle(QStyleFactory::create(m_name)); }
    CountedStyle(const CountedStyle &) = delete;
    CountedStyle &operator=(const CountedStyle &) = delete;

    QMap<int, int> asked;

private:
    QString m_name;
};

struct ToolbarPicture {
    const char *button;
    QStyle::StandardPixmap picture;
};

const ToolbarPicture kToolbarPictures[] = {
    {"cmdFileOpen", QStyle::SP_DialogOpenButton},
    {"cmdSave", QStyle::SP_DialogSaveButton},
    {"cmdFind", QStyle::SP_FileDialogContentsView},
    {"cmdFindNext", QStyle::SP_ArrowForward},
    {"cmdPreferences", QStyle::SP_FileDialogDetailedView},
    {"cmdHelp", QStyle::SP_DialogHelpButton},
    {"cmdExit", QStyle::SP_DialogCloseButton},
};

} // namespace

// Making the window reads none of the toolbar's pictures; drawing it shows
// each button with the style's own picture, in every state it is drawn in.
TEST(ToolbarIcons, ArePicturesOfTheStyleReadWhenTheWindowIsFirstDrawn)
{
    CountedStyle style;
    frmMain window;
    for (const ToolbarPicture &entry : kToolbarPictures)
        EXPECT_EQ(style.asked.value(entry.picture), 0) << entry.button;

    const QString path = TestSupport::writeFile(QStringLiteral("icons.bin"), QByteArray(100, 'x'));
    window.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(window.startUp({path}));
    (void)window.grab();
    for (const ToolbarPicture &entry : kToolbarPictures) {
        SCOPED_TRACE(entry.button);
        EXPECT_GE(style.asked.value(entry.picture), 1);
        auto *button = window.findChild<QToolButton *>(QLatin1String(entry.button));
        ASSERT_NE(button, nullptr);
        const QIcon shown = button->icon();
        const QIcon own = QApplication::style()->standardIcon(entry.picture);
        ASSERT_FALSE(shown.isNull());
        for (const int size : {16, 22, 32}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                const QImage expected = own.pixmap(QSize(size, size), 1.0, mode).toImage();
                EXPECT_FALSE(expected.isNull());
                EXPECT_EQ(shown.pixmap(QSize(size, size), 1.0, mode).toImage(), expected) << size << " " << mode;
                // On a screen of twice the density, the picture of twice the size.
                EXPECT_EQ(shown.pixmap(QSize(size, size), 2.0, mode).toImage(),
                          own.pixmap(QSize(size, size), 2.0, mode).toImage())
                    << size << " " << mode;
            }
        }
    }
}

// A button's icon outlives its window (a copy kept elsewhere): it is made
// from the application's style then, and shows the same picture.
TEST(ToolbarIcons, KeptAfterTheWindowIsGoneStillShowsThePicture)
{
    QIcon kept;
    {
        frmMain window;
        kept = window.findChild<QToolButton *>(QStringLiteral("cmdSave"))->icon();
    }
    const QImage expected = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage();
    EXPECT_FALSE(kept.isNull());
    EXPECT_EQ(kept.pixmap(16, 16).toImage(), expected);
}
