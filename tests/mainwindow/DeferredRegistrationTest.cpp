// The editor's start-up publishes its file types to the desktop only once
// its main window stands: the window is shown before any of the desktop
// files is there, and they follow from the event loop (at the first start
// and, repaired, at a later one).
#include "TestSupport.h"

#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

QString ownEntry()
{
    return qEnvironmentVariable("XDG_DATA_HOME")
           + QStringLiteral("/applications/orvane-dalvex-edit-with-quorbel-editor.desktop");
}

QString mimePackage()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/mime/packages/orvane-dalvex.xml");
}

void closeEditor(QPointer<frmMain> &main)
{
    if (main)
        main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DeferredRegistration, TheDesktopFilesFollowTheShownMainWindowAtTheFirstAndALaterStart)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    for (const char *start : {"first", "later, the entry lost meanwhile"}) {
        SCOPED_TRACE(start);
        QPointer<frmMain> main;
        {
            EditorStartup startup;
            ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
            main = startup.mainWindow();
            ASSERT_TRUE(main);
            EXPECT_TRUE(main->isVisible());
            // Shown, and nothing published yet.
            EXPECT_FALSE(QFileInfo::exists(ownEntry()));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(ownEntry()); }));
            EXPECT_TRUE(QFileInfo::exists(mimePackage()));
            ASSERT_TRUE(main->windowHandle());
            EXPECT_TRUE(main->windowHandle()->isExposed());
            closeEditor(main);
        }
        EXPECT_TRUE(main.isNull());
        // The close published them again; at the next start a lost entry
        // comes back only from the start's own refresh.
        ASSERT_TRUE(QFile::remove(ownEntry()));
    }
}

} // namespace
