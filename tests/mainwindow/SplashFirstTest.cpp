// The editor's start puts its splash window on the screen before anything
// the splash does not need: a first start fills the program folder behind
// it, the splash showing the shipped picture meanwhile, and the main window
// loads from the filled folder.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "core/frmSplash.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QExposeEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

bool programFolderHas(const QString &relative)
{
    return QFileInfo::exists(ProgramFolder::path() + QLatin1Char('/') + relative);
}

// What the program folder held when the splash window was first shown and
// when its progress line said that the languages load.
class SplashWatch : public QObject
{
public:
    SplashWatch() { qApp->installEventFilter(this); }
    ~SplashWatch() override { qApp->removeEventFilter(this); }

    bool splashShown = false;
    bool listAtSplash = true;
    int picturesAtSplash = 0;
    bool languagesSeen = false;
    bool languageFileAtLoad = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *splash = qobject_cast<frmSplash *>(watched);
        if (splash && event->type() == QEvent::Show && !splashShown) {
            splashShown = true;
            listAtSplash = programFolderHas(ProgramFolder::seededListName());
            for (QLabel *label : splash->findChildren<QLabel *>())
                picturesAtSplash += label->pixmap().size() == QSize(220, 120);
        }
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && event->type() == QEvent::Paint && !languagesSeen
            && label->text() == QLatin1String("Loading Language Definitions..")) {
            languagesSeen = true;
            languageFileAtLoad = programFolderHas(QStringLiteral("language/CPP.qel2"));
        }
        return false;
    }
};

// Plays a window manager that frames the splash window: the window is
// exposed only once the manager has answered, which it does while the
// program waits for events, never while the program is busy.
class LateWindowManager : public QObject
{
public:
    LateWindowManager()
    {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &LateWindowManager::answer);
    }
    ~LateWindowManager() override { qApp->removeEventFilter(this); }

    int heldBack = 0;

    // What the program folder and the editor held when the splash window was
    // first drawn.
    bool splashDrawn = false;
    bool listWhenDrawn = true;
    bool mainWindowWhenDrawn = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && event->type() == QEvent::Expose && !m_answered.contains(window) && isSplash(window)) {
            m_waiting = window;
            ++heldBack;
            return true;
        }
        auto *splash = qobject_cast<frmSplash *>(watched);
        if (splash && event->type() == QEvent::Paint && !splashDrawn) {
            splashDrawn = true;
            listWhenDrawn = programFolderHas(ProgramFolder::seededListName());
            mainWindowWhenDrawn = hasMainWindow();
        }
        return false;
    }

private:
    static bool isSplash(QWindow *window)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmSplash *>(top) && top->windowHandle() == window)
                return true;
        }
        return false;
    }
    static bool hasMainWindow()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmMain *>(top))
                return true;
        }
        return false;
    }
    void answer()
    {
        if (!m_waiting)
            return;
        QPointer<QWindow> window = m_waiting;
        m_waiting = nullptr;
        m_answered << window.data();
        QExposeEvent exposed(QRect(QPoint(0, 0), window->size()));
        QCoreApplication::sendEvent(window, &exposed);
    }

    QPointer<QWindow> m_waiting;
    QList<QWindow *> m_answered;
};

TEST(SplashFirst, UnderAWindowManagerTheSplashIsDrawnBeforeTheStartGoesOn)
{
    ASSERT_FALSE(programFolderHas(ProgramFolder::seededListName()));
    LateWindowManager manager;
    EditorStartup startup(EditorStartup::ProgramFolderSetUp::DuringStart);
    ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    ASSERT_GE(manager.heldBack, 1) << "the splash window's exposure was held back";
    ASSERT_TRUE(manager.splashDrawn) << "the splash window was drawn during the start";
    EXPECT_FALSE(manager.listWhenDrawn) << "drawn before the program folder was filled";
    EXPECT_FALSE(manager.mainWindowWhenDrawn) << "drawn before the main window was made";
    // The first start still fills the folder before the main window reads it.
    EXPECT_TRUE(programFolderHas(ProgramFolder::seededListName()));
    EXPECT_TRUE(programFolderHas(QStringLiteral("language/CPP.qel2")));
    ASSERT_NE(startup.mainWindow(), nullptr);
    startup.mainWindow()->close();
}

TEST(SplashFirst, AFirstStartFillsTheProgramFolderBehindTheSplashWindow)
{
    ASSERT_FALSE(programFolderHas(ProgramFolder::seededListName()));
    SplashWatch watch;
    EditorStartup startup(EditorStartup::ProgramFolderSetUp::DuringStart);
    ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    ASSERT_TRUE(watch.splashShown);
    EXPECT_FALSE(watch.listAtSplash) << "the splash window is up before the program folder is filled";
    EXPECT_EQ(watch.picturesAtSplash, 1) << "the shipped picture, before it is copied in";
    ASSERT_TRUE(watch.languagesSeen);
    EXPECT_TRUE(watch.languageFileAtLoad) << "the main window loads from the filled folder";
    EXPECT_TRUE(programFolderHas(ProgramFolder::seededListName()));
    EXPECT_TRUE(programFolderHas(QStringLiteral("appdata/splinfo.dat")));
    ASSERT_NE(startup.mainWindow(), nullptr);
    startup.mainWindow()->close();
}

TEST(SplashFirst, TheSplashPictureIsTheUsersOwnCopyOnceCopiedAndNoneWhenTheUserDeletedIt)
{
    const QString own = ProgramFolder::path() + QStringLiteral("/appdata/splinfo.dat");
    const auto picturesShown = [] {
        frmSplash splash(ProgramFolders::below(ProgramFolder::path()).AppData);
        int pictures = 0;
        QSize size;
        for (QLabel *label : splash.findChildren<QLabel *>()) {
            if (!label->pixmap().isNull() && label->pixmap().size() != QSize(64, 64)) {
                ++pictures;
                size = label->pixmap().size();
            }
        }
        return std::make_pair(pictures, size);
    };
    // Before the first start: the shipped picture.
    EXPECT_EQ(picturesShown(), std::make_pair(1, QSize(220, 120)));
    // Copied in and changed by the user: the user's picture.
    ASSERT_TRUE(ProgramFolder::prepare());
    QImage mine(30, 20, QImage::Format_RGB32);
    mine.fill(Qt::blue);
    ASSERT_TRUE(mine.save(own, "png"));
    EXPECT_EQ(picturesShown(), std::make_pair(1, QSize(30, 20)));
    // Deleted by the user: no picture, and the shipped one is not brought back.
    ASSERT_TRUE(QFile::remove(own));
    EXPECT_EQ(picturesShown().first, 0);
    ASSERT_TRUE(ProgramFolder::prepare());
    EXPECT_FALSE(QFileInfo::exists(own));
}

} // namespace
