// The editor's end with a script typed on the workdesk's Script page: the
// page's save question comes first, before the documents' own question.
#include "DocumentFixture.h"
#include "ModalAnswer.h"

#include "core/Forms.h"
#include "documents/frmAskSave.h"
#include "panes/frmWork.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A null saveAnswer means no Save As dialog is expected. "<cancel>" cancels it, and any other
// value has it pick `saved`.
struct ExitCase {
    const char *what;
    const char *answer;
    const char *saveAnswer; // the Save As dialog's, when it shows
    bool askedAboutDocuments;
    bool ended;
    bool written;
};

// Lets gtest name a failing case by `what` instead of dumping the struct's bytes.
void PrintTo(const ExitCase &exit, std::ostream *out)
{
    *out << exit.what;
}

class ScriptPageExit : public DocumentsTest, public testing::WithParamInterface<ExitCase>
{
protected:
    frmWork &work()
    {
        frmWork *workdesk = main->workdesk();
        EXPECT_NE(workdesk, nullptr);
        return *workdesk;
    }

    // A main window that closed has deleted itself: it is forgotten.
    void forgetClosedMainWindow()
    {
        // Running deferred deletes now lets startup->mainWindow() show whether the window is gone.
        // Clearing main keeps later checks away from a deleted window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!startup->mainWindow())
            main = nullptr;
    }

    void typeScript(const QString &text)
    {
        work().tbMain_Click(4);
        work().cmScript()->SetText(text);
        QApplication::processEvents();
        // Without the mark, the exit would have no script question to ask.
        ASSERT_TRUE(work().mChanged);
    }
};

TEST_P(ScriptPageExit, TheScriptsQuestionComesFirstAndItsAnswerDecides)
{
    const ExitCase &c = GetParam();
    const QString saved = TestSupport::path(QStringLiteral("kept.vbs"));
    frmDoc *document = open(file(QStringLiteral("notes.txt")));
    ASSERT_NE(document, nullptr);
    document->rt()->SetText(QStringLiteral("changed notes"));
    QApplication::processEvents();
    ASSERT_TRUE(document->Changed);
    ASSERT_NO_FATAL_FAILURE(typeScript(QStringLiteral("Dim greeting")));

    // Queued answers are used in order: the page's question, then the Save As dialog when a case
    // expects one.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QString::fromLatin1(c.answer), frmWork::kSaveQuestion);
    if (c.saveAnswer)
        TestSupport::dialogs().expect(QStringLiteral("save"),
                                      qstrcmp(c.saveAnswer, "<cancel>") == 0 ? QStringLiteral("<cancel>") : saved);
    // The documents' question, should it come, is answered No: their changes go.
    auto documentsAsked = whenModalShown<frmAskSave>([](frmAskSave &dialog) { dialog.cmdNo_Click(); },
                                                     c.askedAboutDocuments ? 10000 : 100);
    // close() returns whether the exit went through; the documents' question is waited for only
    // 100 ms when no case expects it.
    const bool ended = main->close();
    ASSERT_NO_FATAL_FAILURE(forgetClosedMainWindow());
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(*documentsAsked, c.askedAboutDocuments);
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    // The first logged box must be the page's question, whatever came after it.
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).contains(frmWork::kSaveQuestion))
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo::exists(saved), c.written);
    if (c.written) {
        EXPECT_EQ(TestSupport::readFile(saved), QByteArray("Dim greeting"));
    }
    if (c.ended) {
        EXPECT_EQ(main, nullptr) << "the editor did not end";
        return;
    }
    // A refused exit must leave the page, its text, the window and the document's mark as they
    // were.
    ASSERT_NE(main, nullptr) << "the editor ended";
    // Nothing closed and nothing lost its mark.
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_TRUE(work().mChanged);
    EXPECT_EQ(work().cmScript()->Text(), QStringLiteral("Dim greeting"));
    EXPECT_EQ(windowCount(), 1);
    EXPECT_TRUE(document->Changed);
}

// Cancel, and Yes with Save As cancelled, stop the exit before the documents are asked. No
// continues to them and writes nothing. Yes with a path writes "Dim greeting" to kept.vbs and then
// continues.
INSTANTIATE_TEST_SUITE_P(Answers, ScriptPageExit,
                         testing::Values(ExitCase{"Cancel", "Cancel", nullptr, false, false, false},
                                         ExitCase{"YesSaveAsCancelled", "Yes", "<cancel>", false, false, false},
                                         ExitCase{"No", "No", nullptr, true, true, false},
                                         ExitCase{"Yes", "Yes", "kept.vbs", true, true, true}),
                         [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.what); });

using ScriptPageUnchangedExit = ScriptPageExit;

// An unchanged script asks nothing at the end.
TEST_F(ScriptPageUnchangedExit, AnUnchangedScriptAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(typeScript(QStringLiteral("Dim greeting")));
    // Clearing the mark makes the typed script count as saved, so close must show no box at all.
    work().mChanged = false;
    EXPECT_TRUE(main->close());
    ASSERT_NO_FATAL_FAILURE(forgetClosedMainWindow());
    EXPECT_EQ(main, nullptr);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
}

} // namespace
