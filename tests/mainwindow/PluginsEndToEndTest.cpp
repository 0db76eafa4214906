// The shipped plug-ins and scripts in the started editor: the program folder
// prepared as the program prepares it, the menus and the assistant pane as
// the start-up builds them.
#include "StartedEditor.h"
#include "TestSupport.h"

#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/TabStrip.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

class PluginsInEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        startEditorWithoutFile(startup, main);
        // An ASSERT inside the helper returns only from the helper, so SetUp has to check for the
        // fatal failure itself.
        if (HasFatalFailure())
            return;
        pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
        ASSERT_TRUE(pane);
    }

    // Both change flags are cleared so that closing the main window below finds no changed
    // document.
    void TearDown() override
    {
        // The documents the plug-ins changed are left unsaved.
        if (main) {
            for (QMdiSubWindow *child : main->mdiArea()->subWindowList()) {
                if (auto *document = qobject_cast<frmDoc *>(child)) {
                    document->Changed = false;
                    document->DChanged = false;
                }
            }
            main->close();
        }
        // Pending events and deferred deletions run while the editor's objects still exist, and
        // only then is the startup object released.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup.reset();
    }

    // Returns the view of the document that opened, or null when the active child is not a
    // document.
    SourceView *open(const QString &name, const QByteArray &text)
    {
        QString path = TestSupport::writeFile(name, text);
        EXPECT_TRUE(OpenDocumentFile(main, path));
        QApplication::processEvents();
        auto *document = qobject_cast<frmDoc *>(main->activeChild());
        return document ? document->rt() : nullptr;
    }

    QStringList captions(const QString &name) const
    {
        QStringList shown;
        for (int i = 0; QAction *item = main->menuElement(name, i); ++i)
            shown << item->text();
        return shown;
    }

    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    QPointer<frmOutput> pane;
};

TEST_F(PluginsInEditor, DocumentStatisticsWritesTheCountsIntoTheAssistantPane)
{
    QAction *item = main->menuElement(QStringLiteral("Plugin"), 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Document &Statistics"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->property("Tag").toString(), QStringLiteral("DocStats.spl"));

    // With no document open, the plug-in reports that in the pane instead of counting.
    item->trigger();
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return pane->txtOp()->Text().contains(QStringLiteral("No document is open.")); }));

    ASSERT_TRUE(open(QStringLiteral("counts.txt"), "one two\r\nthree  four five\r\nsix"));
    item->trigger();
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return pane->txtOp()->Text().contains(QStringLiteral("Lines: 3, Words: 6, Characters: 26")); }));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST_F(PluginsInEditor, HtmlEntitiesInsertsTheChosenEntityAtTheCaret)
{
    TabStrip *tabs = pane->tbMain();
    // Tab captions are read with indexes 4 and 5 while the count is 5, so the indexes start at 1
    // and the HTML Entities tab is the last one.
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->caption(4), QStringLiteral("Recent"));
    EXPECT_EQ(tabs->caption(5), QStringLiteral("HTML Entities"));
    EXPECT_EQ(tabs->tag(5), QStringLiteral("k0"));

    SourceView *rt = open(QStringLiteral("page.txt"), "<b></b>");
    ASSERT_TRUE(rt);
    // An empty selection at column 3 of the first line, between "<b>" and "</b>", which is where
    // the entity must be inserted.
    rt->SetSelection(0, 3, 0, 3);
    ASSERT_TRUE(pane->SelectTab(5));
    auto *entities = qobject_cast<QListWidget *>(pane->AssistantControls[0].data());
    ASSERT_TRUE(entities);
    EXPECT_EQ(entities->objectName(), QStringLiteral("HTMLEntities"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return entities->isVisible(); }));
    QListWidgetItem *copy = nullptr;
    // Finds the item by the entity it inserts (its UserRole data), not by the text shown.
    for (int i = 0; i < entities->count(); ++i) {
        if (entities->item(i)->data(Qt::UserRole).toString() == QLatin1String("&copy;"))
            copy = entities->item(i);
    }
    ASSERT_TRUE(copy);
    entities->scrollToItem(copy);
    const QPoint at = entities->visualItemRect(copy).center();
    // A double click as the desktop delivers it: a click, then the double click.
    QTest::mouseClick(entities->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(entities->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rt->Text() == QString(QStringLiteral("<b>&copy;</b>")); }))
        << rt->Text().toStdString();
}

TEST_F(PluginsInEditor, TheShippedScriptsChangeTheOpenDocument)
{
    EXPECT_EQ(
        captions(QStringLiteral("mnuScriptsSub")),
        QStringList({QStringLiteral("&1 Insert Date Script"), QStringLiteral("&2 Remove Trailing Blanks Script")}));
    EXPECT_EQ(captions(QStringLiteral("mnuEditScript")), QStringList{QStringLiteral("Wrap In Paragraph")});
    // The Edit menu lists it between its two separators.
    QAction *wrap = main->menuElement(QStringLiteral("mnuEditScript"), 0);
    // The item's parent menu, in whose action order the item must sit between the two named
    // separators.
    const QList<QAction *> edit = qobject_cast<QMenu *>(wrap->parent())->actions();
    const qsizetype at = edit.indexOf(wrap);
    ASSERT_GT(at, 0);
    EXPECT_EQ(edit.at(at - 1)->objectName(), QStringLiteral("mnuEBb0"));
    EXPECT_EQ(edit.at(at + 1)->objectName(), QStringLiteral("mnuEBb1"));

    // Trailing spaces and tabs, mixed too, are removed from every line. The CRLF breaks are kept,
    // and so is the last line, which has no break.
    SourceView *rt = open(QStringLiteral("blanks.txt"), "a  \r\nb\t\r\nc \t \r\nlast  ");
    ASSERT_TRUE(rt);
    main->menuElement(QStringLiteral("mnuScriptsSub"), 1)->trigger();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rt->Text() == QString(QStringLiteral("a\r\nb\r\nc\r\nlast")); }))
        << rt->Text().toStdString();

    rt->SetText(QStringLiteral("a word here"));
    // Selects columns 2 to 6 of the first line, the word "word", which the script wraps in a
    // paragraph.
    rt->SetSelection(0, 2, 0, 6);
    wrap->trigger();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rt->Text() == QString(QStringLiteral("a <p>word</p> here")); }))
        << rt->Text().toStdString();

    rt->SetText(QStringLiteral(""));
    main->menuElement(QStringLiteral("mnuScriptsSub"), 0)->trigger();
    // The inserted date can only be checked by its year, so the check looks for the current year
    // anywhere in the text.
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return rt->Text().contains(QString::number(QDate::currentDate().year())); }));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QStringLiteral("\n")).toStdString();
}

} // namespace
