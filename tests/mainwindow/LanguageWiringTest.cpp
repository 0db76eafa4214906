// The main window's language reload reaches the Language menu, the New
// drop-down and the documents' extension queries.
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "documents/DocumentHost.h"
#include "languages/ExtensionTable.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/LanguageRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// One definition, C with extensions c and h, is written, and the start-up loads the main window
// from that folder; the checks then read each place the reload fills.
TEST(LanguageWiring, ReloadFillsTheMainWindowsMenusAndAnswersTheDocuments)
{
    TestSupport::writeFile(QStringLiteral("language/C.qel2"),
                           "Name=C\r\nBreak=1\r\nFile Extensions=c h\r\nKeywords=int\r\n");

    // The load as the program's start-up runs it, language step included.
    EditorStartup startup;
    startup.appState().Folders.Language = TestSupport::path(QStringLiteral("language/"));
    // failure is empty when the load succeeded; otherwise its description is printed.
    const auto failure = startup.loadMainWindow();
    ASSERT_FALSE(failure) << failure->description.toStdString();
    frmMain &main = *startup.mainWindow();
    // The main window's own Language menu and New drop-down.
    auto *newMenu = main.findChild<QMenu *>(QStringLiteral("new_documenttb"));
    ASSERT_NE(newMenu, nullptr);

    QStringList captions;
    for (QAction *item : main.languageMenuItems())
        captions << item->text() + QLatin1Char('/') + item->property("Tag").toString();
    // Normal Text, two separators, then C with its definition file name as Tag.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Normal Text/"), QStringLiteral("-/"), QStringLiteral("-/"),
                                     QStringLiteral("C/C.qel2")}));
    EXPECT_EQ(newMenu->actions().size(), 4);
    // H is matched to the h of the definition, so letter case does not matter for this lookup.
    EXPECT_EQ(LanguageForExtension(&main, QStringLiteral("H")), QStringLiteral("C"));
    EXPECT_EQ(SaveDialogFilter(&main),
              QStringLiteral("Text Document|*.txt|c - C Source File|*.c|h - C Source File|*.h"));
    EXPECT_TRUE(main.appState().Filters.Open.endsWith(QStringLiteral("|C Source Files|*.c;*.h")));
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("c")));

    // No fixture cleans up here: the process-wide registry and extension table are cleared, and
    // every loaded form and the main window are removed by hand.
    LanguageRegistry::unregisterAll();
    ExtensionTable::clear();
    for (QWidget *window : Forms::loaded())
        Forms::unload(window);
    delete startup.mainWindow();
}

} // namespace
