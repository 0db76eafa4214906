// The start with a lookup folder of very many small files, each offered for
// every language: the first of them become tabs of the lookup toolbox and
// items of "Lookup Tabs", up to the toolbox's limit, the Output page says
// so once, and the start takes a few seconds, not minutes.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/TabStrip.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(ManyLookupFiles, TenThousandFilesAreCutToTheTabLimitAtTheStartWithAMessage)
{
    constexpr int kFiles = 10000;
    ASSERT_TRUE(ProgramFolder::prepare());
    const QString folder = ProgramFolders::below(ProgramFolder::path()).Lookup;
    QDir().mkpath(folder);
    for (int i = 0; i < kFiles; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("many%1.luk").arg(i, 5, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("/pname=Many %1\r\n/plang=all\r\nentry %1\r\n").arg(i).toUtf8());
    }

    // Laid out anew at each tab, they took a minute; cut to the limit, about
    // a second (the ceiling leaves room for a busy machine).
    QElapsedTimer clock;
    clock.start();
    EditorStartup startup;
    ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    const qint64 took = clock.elapsed();
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);
    auto *lookup = qobject_cast<frmLookup *>(Forms::find(QStringLiteral("frmLookup")));
    ASSERT_NE(lookup, nullptr);
    const TabStrip &tabs = *lookup->tbFiles();
    EXPECT_EQ(tabs.count(), frmLookup::kMaxTabs);
    EXPECT_NE(main->menuElement(QStringLiteral("mnuLook"), frmLookup::kMaxTabs), nullptr);
    EXPECT_EQ(main->menuElement(QStringLiteral("mnuLook"), frmLookup::kMaxTabs + 1), nullptr);
    EXPECT_LT(took, 20000 * TestSupport::kSlowBuildFactor);

    // The Output page tells of the cut, once.
    auto *output = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(output, nullptr);
    const QString told = QStringLiteral("the first %1 are shown as tabs.").arg(frmLookup::kMaxTabs);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return output->txtOp()->Text().contains(told); }))
        << output->txtOp()->Text().toStdString();
    EXPECT_EQ(output->txtOp()->Text().count(told), 1);
    EXPECT_TRUE(output->txtOp()->Text().contains(QStringLiteral("The lookup folder offers ")));
    EXPECT_TRUE(main);

    main->close();
    EXPECT_TRUE(TestSupport::waitUntil([&main] { return !main; }));
}

} // namespace
