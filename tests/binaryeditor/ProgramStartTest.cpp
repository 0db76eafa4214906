#include "support/TestSupport.h"

#include "binaryeditor/ProgramStart.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmMain.h"
#include "binaryeditor/frmSplash.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Tarvik;

namespace {

// Without the readme and the tip of the day, which would wait for the user.
void writeQuietSettings()
{
    TestSupport::writeFile(BinEditor::programFolderWithSlash() + QStringLiteral("Tarvik.ini"),
                           "[Misc Settings]\r\nShow Tips at Startup=False\r\n"
                           "Show Readme at Startup=False\r\n");
}

QWidget *topLevel(const QString &name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// What the windows of the start-up showed, and in what state the rest of the
// program was at that moment.
class StartWatch : public QObject
{
public:
    StartWatch() { qApp->installEventFilter(this); }
    ~StartWatch() override { qApp->removeEventFilter(this); }

    bool splashShown = false;
    bool mainWindowExistedAtSplash = false;
    bool programFolderFilledAtSplash = false;
    bool mainWindowShown = false;
    bool programFolderFilledAtMainWindow = false;
    bool splashVisibleAtMainWindow = false;
    qint64 splashUpAtMainWindowMs = -1;
    std::function<void()> onSplash;
    // Called once while the main window is being made.
    std::function<void()> whileMainWindowIsMade;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && whileMainWindowIsMade && qobject_cast<frmMain *>(watched)) {
            std::function<void()> call;
            std::swap(call, whileMainWindowIsMade);
            call();
        }
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        if (watched->objectName() == QStringLiteral("frmSplash") && !splashShown) {
            splashShown = true;
            splashClock.start();
            mainWindowExistedAtSplash = topLevel(QStringLiteral("frmMain")) != nullptr;
            programFolderFilledAtSplash = QFileInfo::exists(ProgramFolder::path() + QLatin1Char('/')
                                                            + ProgramFolder::seededListName());
            if (onSplash)
                onSplash();
        } else if (watched->objectName() == QStringLiteral("frmMain") && !mainWindowShown) {
            mainWindowShown = true;
            programFolderFilledAtMainWindow = QFileInfo::exists(ProgramFolder::path() + QLatin1Char('/')
                                                                + ProgramFolder::seededListName());
            QWidget *splash = topLevel(QStringLiteral("frmSplash"));
            splashVisibleAtMainWindow = splash && splash->isVisible();
            splashUpAtMainWindowMs = splashClock.isValid() ? splashClock.elapsed() : -1;
        }
        return false;
    }

private:
    QElapsedTimer splashClock;
};

} // namespace

TEST(ProgramStart, WithoutAFileTheSplashComesFirstAndStaysItsTime)
{
    writeQuietSettings();
    StartWatch watch;
    ProgramStart start;
    ASSERT_TRUE(start.run({}));

    // The splash window is up before the program folder is filled and the
    // main window is made, so that work runs while it shows.
    EXPECT_TRUE(watch.splashShown);
    EXPECT_FALSE(watch.mainWindowExistedAtSplash);
    EXPECT_FALSE(watch.programFolderFilledAtSplash);
    EXPECT_TRUE(QFileInfo::exists(ProgramFolder::path() + QLatin1Char('/') + ProgramFolder::seededListName()));
    // The main window comes once the splash window has had its time and is gone.
    ASSERT_TRUE(watch.mainWindowShown);
    EXPECT_FALSE(watch.splashVisibleAtMainWindow);
    EXPECT_GE(watch.splashUpAtMainWindowMs, frmSplash::kShownMilliseconds);
    EXPECT_EQ(topLevel(QStringLiteral("frmSplash")), nullptr);
    ASSERT_NE(start.window(), nullptr);
    EXPECT_TRUE(start.window()->isVisible());
    start.window()->close();
    EXPECT_TRUE(start.window()->hasEnded());
}

TEST(ProgramStart, WithAFileNoSplashShows)
{
    const QString path = TestSupport::writeFile(QStringLiteral("start.bin"), QByteArray(100, 'x'));
    StartWatch watch;
    ProgramStart start;
    ASSERT_TRUE(start.run({path}));
    EXPECT_FALSE(watch.splashShown);
    EXPECT_TRUE(watch.mainWindowShown);
    EXPECT_TRUE(start.window()->state().FileLoaded);
    start.window()->close();
}

TEST(ProgramStart, WithAFileTheWindowShowsBeforeTheShippedFilesAreCopiedIn)
{
    const QString path = TestSupport::writeFile(QStringLiteral("first.bin"), QByteArray(100, 'x'));
    const QString list = ProgramFolder::path() + QLatin1Char('/') + ProgramFolder::seededListName();
    ASSERT_FALSE(QFileInfo::exists(list));
    StartWatch watch;
    ProgramStart start;
    ASSERT_TRUE(start.run({path}));
    ASSERT_TRUE(watch.mainWindowShown);
    EXPECT_FALSE(watch.programFolderFilledAtMainWindow);
    // The folder is there at once (the window's settings go there), and the
    // shipped files follow once the window has been drawn.
    EXPECT_TRUE(QFileInfo(ProgramFolder::path()).isDir());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(list); }, TestSupport::kEventCeilingMs));
    EXPECT_TRUE(QFileInfo::exists(BinEditor::programFolderWithSlash() + QStringLiteral("Tarvik_tips.txt")));
    EXPECT_TRUE(start.window()->state().FileLoaded);
    start.window()->close();
}

// Whether the start took longer than the splash window's own time (a slow
// machine), so that no wait behind the splash window is left.
class ProgramStartClose : public testing::TestWithParam<bool>
{};

TEST_P(ProgramStartClose, ACloseWhileTheSplashShowsEndsTheStartUp)
{
    const bool slowStart = GetParam();
    writeQuietSettings();
    StartWatch watch;
    // Asked to end as soon as window events run behind the splash window
    // with the main window made, as SIGTERM does through the normal close.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (QWidget *window = topLevel(QStringLiteral("frmMain"))) {
            closer.stop();
            window->close();
        }
    });
    watch.onSplash = [&closer] { closer.start(); };
    if (slowStart) {
        // Making the main window holds the window's thread past the splash
        // window's time.
        watch.whileMainWindowIsMade = [] {
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() <= frmSplash::kShownMilliseconds + 50) {}
        };
    }
    ProgramStart start;
    EXPECT_FALSE(start.run({}));
    EXPECT_TRUE(watch.splashShown);
    EXPECT_FALSE(watch.mainWindowShown);
    ASSERT_NE(start.window(), nullptr);
    EXPECT_TRUE(start.window()->hasEnded());
    EXPECT_EQ(topLevel(QStringLiteral("frmSplash")), nullptr);
    // The settings were written by the close.
    const QString settings = QString::fromUtf8(
        TestSupport::readFile(BinEditor::programFolderWithSlash() + QStringLiteral("Tarvik.ini")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Font =")));
}

INSTANTIATE_TEST_SUITE_P(Start, ProgramStartClose, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Slow") : std::string("Quick");
                         });
