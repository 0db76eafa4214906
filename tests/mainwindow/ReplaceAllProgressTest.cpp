// In the real editor, a long Replace All from the Search menu's dialog shows
// its progress in the main window's status bar and stops on Escape, keeping
// what it replaced as one undo step. Every match is made a slice of its own,
// so that the events the test posts are handled part way.
#include "StartedEditor.h"
#include "TestSupport.h"

#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewFindDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(ReplaceAllProgress, TheStatusBarShowsItAndEscapeStopsIt)
{
    QString text;
    // 2000 lines hold one "inline" each, so the number of matches is known and a stop part way
    // leaves some of each spelling.
    const int matches = 2000;
    for (int i = 0; i < matches; ++i)
        text += QStringLiteral("static inline int f%1;\r\n").arg(i);
    const QString path = TestSupport::writeFile(QStringLiteral("many.c"), text.toUtf8());
    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
    startEditorOnFile(path, startup, main);
    ASSERT_TRUE(main);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    SourceView *view = document->rt();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isVisible(); }));
    ASSERT_EQ(view->Text(), text);
    // The undo history is emptied so that the single Undo later must return exactly to this text,
    // and CanUndo false then proves the replacing was one step.
    view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // A slice time of 0 makes each match its own slice, giving the event loop a turn between
    // matches.
    view->setReplaceAllSliceMs(0);

    QApplication::setActiveWindow(main);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_H, Qt::ControlModifier);
    SourceViewFindDialog *dialog = view->findDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible() && dialog->isReplaceDialog());
    dialog->setFindText(QStringLiteral("inline"));
    dialog->setReplaceText(QStringLiteral("INLINE"));
    dialog->setOptions(true, false, false, false);

    // The zero-interval timer fires between slices. On its third tick while replacing is under
    // way, it records the status bar message and posts Escape to the dialog, which replaceAll must
    // handle before it finishes.
    int looks = 0;
    QString progress;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!view->isReplacingAll() || ++looks != 3)
            return;
        progress = main->statusBar()->currentMessage();
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    watcher.start();
    // replaceAll returns how many matches it replaced before the stop. That count must lie between
    // 1 and 1999, match the dialog's status text and equal the number of "INLINE" in the text.
    const int count = dialog->replaceAll();
    watcher.stop();

    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(progress.startsWith(QStringLiteral("Replacing: "))) << progress.toStdString();
    EXPECT_TRUE(progress.endsWith(QStringLiteral("Press Esc to stop."))) << progress.toStdString();
    // The progress message must be gone from the status bar once replacing ends.
    EXPECT_EQ(main->statusBar()->currentMessage(), QString());
    EXPECT_GT(count, 0);
    EXPECT_LT(count, matches);
    EXPECT_EQ(dialog->statusText(), QStringLiteral("%1 occurrence(s) replaced.").arg(count));
    EXPECT_EQ(view->Text().count(QStringLiteral("INLINE")), count);
    EXPECT_EQ(view->Text().count(QStringLiteral("inline")), matches - count);
    view->Undo();
    EXPECT_EQ(view->Text(), text);
    EXPECT_FALSE(view->CanUndo());

    dialog->hide();
    // Changed is cleared so closing the main window asks no save question.
    document->Changed = false;
    main->close();
    QApplication::processEvents();
}

} // namespace
