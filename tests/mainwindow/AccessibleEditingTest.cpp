// With a screen reader listening, the real editor tells it of a Replace All,
// a keyboard paste and a keyboard undo as one change each: from the find and
// replace dialog, from a script through the object model, and from the keys.
#include "StartedEditor.h"
#include "TestSupport.h"
#include "support/AccessibleEventRecorder.h"

#include "automation/frmScript.h"
#include "core/Startup.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewFindDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

QString sample()
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QString::fromUtf8("static inline int f%1(void) { return 1; } /* \xe2\x82\xac inline */\r\n").arg(i);
    return text;
}

QString replaced(QString text)
{
    return text.replace(QStringLiteral("inline"), QStringLiteral("INLINE"));
}

TEST(AccessibleEditing, ReplaceAllPasteAndUndoAreOneChangeEach)
{
    AccessibleEventRecorder recorder;
    const QString text = sample();
    const QString path = TestSupport::writeFile(QStringLiteral("inline.c"), text.toUtf8());
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorOnFile(path, startup, main);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isVisible(); }));
    ASSERT_EQ(view->Text(), text);

    // A script, through the object model's editor.
    const QString countFile = TestSupport::path(QStringLiteral("count.txt"));
    recorder.clear();
    DoScript(&main->automation(), QStringLiteral("Upper"),
             QStringLiteral("Sub Main()\r\n"
                            "  n = ExecGetEditor().ReplaceAll(\"inline\", \"INLINE\", True)\r\n"
                            "  ExecWriteFile \"")
                 + countFile
                 + QStringLiteral("\", CStr(n)\r\n"
                                  "End Sub\r\n"));
    EXPECT_EQ(TestSupport::readFile(countFile), QByteArray("600"));
    EXPECT_EQ(view->Text(), replaced(text));
    ASSERT_EQ(recorder.textChanges().size(), 1u);
    EXPECT_EQ(recorder.replayed(text), replaced(text));

    // Ctrl+Z undoes it all at once, as one change.
    view->setFocus();
    recorder.clear();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->Text(), text);
    ASSERT_EQ(recorder.textChanges().size(), 1u);
    EXPECT_EQ(recorder.replayed(replaced(text)), text);

    // Ctrl+V over a selection.
    ASSERT_TRUE(view->SetSelection(2, 7, 4, 13));
    const QString selected = view->SelText();
    const QString pasted = QString::fromUtf8("pasted \xf0\x9f\x98\x80\r\ntext");
    QApplication::clipboard()->setText(pasted);
    recorder.clear();
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QString expected = text;
    expected.replace(expected.indexOf(selected), selected.size(), pasted);
    EXPECT_EQ(view->Text(), expected);
    ASSERT_EQ(recorder.textChanges().size(), 1u);
    EXPECT_EQ(recorder.replayed(text), expected);

    // The find and replace dialog of the Search menu's Ctrl+H.
    QApplication::setActiveWindow(main);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_H, Qt::ControlModifier);
    SourceViewFindDialog *dialog = view->findDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible() && dialog->isReplaceDialog());
    dialog->setFindText(QStringLiteral("inline"));
    dialog->setReplaceText(QStringLiteral("INLINE"));
    dialog->setOptions(true, false, false, false);
    recorder.clear();
    EXPECT_EQ(dialog->replaceAll(), int(expected.count(QStringLiteral("inline"))));
    EXPECT_EQ(view->Text(), replaced(expected));
    ASSERT_EQ(recorder.textChanges().size(), 1u);
    EXPECT_EQ(recorder.textChanges().front().type, QAccessible::TextUpdated);
    EXPECT_EQ(recorder.replayed(expected), replaced(expected));
    view->Undo();
    EXPECT_EQ(view->Text(), expected);

    // What the reader is told matches the text.
    QAccessibleTextInterface *accessible = QAccessible::queryAccessibleInterface(view)->textInterface();
    EXPECT_EQ(accessible->text(0, accessible->characterCount()), expected);
    dialog->hide();
    document->Changed = false;
    main->close();
    QApplication::processEvents();
}

} // namespace
