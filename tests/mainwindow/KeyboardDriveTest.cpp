// A person at the keyboard: opens files, types, finds and replaces, goes to
// a line, comments a block, switches documents by their tabs and saves, all
// through the real main window's keys, menus and tabs.
#include "DocumentFixture.h"

#include <QTest>

#include "core/AppState.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceViewFindDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace Dalvex;

namespace {

class KeyboardDrive : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        extensions({{"c", "CDrive"}});
        LanguageDefinition c;
        c.setList(LanguageList::SingleLineComments, QStringLiteral("//"));
        LanguageRegistry::registerLanguage(QStringLiteral("CDrive"), c);
    }
    void TearDown() override
    {
        DocumentsTest::TearDown();
        LanguageRegistry::unregisterAll();
    }

    // A key as a person presses it: to the widget that has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    void type(const QString &text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    // The dialog goes away and the person is back in the text.
    void backTo(frmDoc *document, QWidget *dialog)
    {
        dialog->hide();
        QApplication::setActiveWindow(main);
        document->rt()->setFocus();
        QApplication::processEvents();
    }
    void clickTabOf(const frmDoc *document)
    {
        QTabBar *tabs = main->tbFiles();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabData(i).toString() == document->tabKey())
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        }
        QApplication::processEvents();
    }
};

TEST_F(KeyboardDrive, OpenEditFindReplaceGotoCommentSwitchAndSave)
{
    const QString notes = file(QStringLiteral("notes.txt"), "alpha\r\nbeta\r\ngamma\r\n");
    const QString code = file(QStringLiteral("main.c"), "int a;\r\nint b;\r\nint c;\r\n");
    main->appState().Filters.Open = QStringLiteral("All|*.*");

    // Open both with Ctrl+O; the open dialog is answered.
    TestSupport::dialogs().expect(QStringLiteral("open"), notes, QStringLiteral("Open File"));
    press(Qt::Key_O, Qt::ControlModifier);
    TestSupport::dialogs().expect(QStringLiteral("open"), code, QStringLiteral("Open File"));
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(windowCount(), 2);
    frmDoc *textDoc = main->documentTable().DocumentWindows[1];
    frmDoc *codeDoc = main->documentTable().DocumentWindows[2];
    ASSERT_TRUE(textDoc && codeDoc);
    ASSERT_EQ(main->activeChild(), codeDoc);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == codeDoc->rt(); }, 2000));

    // Switch to the text document by its tab and type at the start.
    clickTabOf(textDoc);
    ASSERT_EQ(main->activeChild(), textDoc);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == textDoc->rt(); }, 2000));
    press(Qt::Key_Home, Qt::ControlModifier);
    type(QStringLiteral("Hello "));
    EXPECT_EQ(textDoc->rt()->Text(), QStringLiteral("Hello alpha\r\nbeta\r\ngamma\r\n"));
    EXPECT_TRUE(textDoc->Changed);
    press(Qt::Key_Delete);
    EXPECT_EQ(textDoc->rt()->Text(), QStringLiteral("Hello lpha\r\nbeta\r\ngamma\r\n"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textDoc->rt()->Text(), QStringLiteral("Hello alpha\r\nbeta\r\ngamma\r\n"));

    // Find "beta" with Ctrl+F and the dialog's own field and button.
    press(Qt::Key_F, Qt::ControlModifier);
    SourceViewFindDialog *find = textDoc->rt()->findDialog();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    find->setFindText(QStringLiteral("beta"));
    find->findNext();
    EXPECT_EQ(textDoc->rt()->SelText(), QStringLiteral("beta"));
    backTo(textDoc, find);

    // Replace "gamma" by "delta" with Ctrl+H.
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(find->isReplaceDialog());
    find->setFindText(QStringLiteral("gamma"));
    find->setReplaceText(QStringLiteral("delta"));
    EXPECT_EQ(find->replaceAll(), 1);
    backTo(textDoc, find);
    EXPECT_EQ(textDoc->rt()->Text(), QStringLiteral("Hello alpha\r\nbeta\r\ndelta\r\n"));

    // Go to line 2 with Ctrl+G and type there.
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("2"), QStringLiteral("Go to line"));
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(textDoc->rt()->GetSel(true).startLine, 1);
    textDoc->rt()->setFocus();
    type(QStringLiteral(">"));
    EXPECT_EQ(textDoc->rt()->Text(), QStringLiteral("Hello alpha\r\n>beta\r\ndelta\r\n"));

    // Save with Ctrl+S.
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(TestSupport::readFile(notes), QByteArray("Hello alpha\r\n>beta\r\ndelta\r\n"));
    EXPECT_FALSE(textDoc->Changed);

    // To the code by its tab: select two lines with the keyboard, comment them.
    clickTabOf(codeDoc);
    ASSERT_EQ(main->activeChild(), codeDoc);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == codeDoc->rt(); }, 2000));
    EXPECT_EQ(codeDoc->rt()->Language(), QStringLiteral("CDrive"));
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_End, Qt::ShiftModifier);
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuComment"))->isEnabled());
    press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(codeDoc->rt()->Text(), QStringLiteral("//int a;\r\n//int b;\r\nint c;\r\n"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(TestSupport::readFile(code), QByteArray("//int a;\r\n//int b;\r\nint c;\r\n"));
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

} // namespace
