// A long Replace All works in slices: between them the window paints, the
// status bar shows the progress and Escape stops it. The tests make every
// match a slice of its own, so that the events they post are handled part way.
#include "SourceViewFixtures.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

using namespace SourceViewFixtures;

namespace {

// Notes the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paintsWhile = 0;
    std::function<bool()> during;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && during && during())
            ++paintsWhile;
        return false;
    }
};

QString linesOf(const QString &word, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1 %2;\n").arg(word).arg(i);
    return text;
}

struct StopCase {
    const char *name;
    // What the person does at the third look at the events, if anything.
    enum Action { Nothing, Escape, CloseWindow, TypeKey } action;
    bool stops;
};

TEST_F(SourceViewTest, ALongReplaceAllPaintsShowsItsProgressAndStopsOnlyOnEscape)
{
    const int matches = 3000;
    const QString text = linesOf(QStringLiteral("alpha"), matches);
    const StopCase cases[] = {
        {"left to finish", StopCase::Nothing, false},
        {"Escape", StopCase::Escape, true},
        {"window closed", StopCase::CloseWindow, false},
        {"a key typed", StopCase::TypeKey, false},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow host;
        auto *view = new SourceView(&host);
        host.setCentralWidget(view);
        host.statusBar()->show();
        host.resize(500, 300);
        host.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return host.isVisible(); }));
        view->SetText(text);
        view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        view->setReplaceAllSliceMs(0);
        ASSERT_TRUE(view->ExecuteCmd(SourceView::CmdFindReplace));
        SourceViewFindDialog *dialog = view->findDialog();
        ASSERT_TRUE(dialog);
        dialog->setFindText(QStringLiteral("alpha"));
        dialog->setReplaceText(QStringLiteral("beta"));

        PaintCounter paints(view->viewport());
        paints.during = [&] { return view->isReplacingAll(); };
        int looks = 0;
        QStringList progress;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!view->isReplacingAll())
                return;
            progress << host.statusBar()->currentMessage();
            if (++looks == 3) {
                view->viewport()->update();
                if (c.action == StopCase::Escape)
                    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                if (c.action == StopCase::TypeKey)
                    QCoreApplication::postEvent(
                        view, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
                if (c.action == StopCase::CloseWindow) {
                    EXPECT_FALSE(host.close());
                }
            }
        });
        watcher.start();
        const int count = dialog->replaceAll();
        watcher.stop();

        EXPECT_TRUE(host.isVisible());
        EXPECT_GE(looks, 3);
        EXPECT_GT(paints.paintsWhile, 0);
        ASSERT_FALSE(progress.isEmpty());
        for (const QString &message : progress) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Replacing: "))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral("Press Esc to stop."))) << message.toStdString();
        }
        EXPECT_TRUE(progress.last().contains(QStringLiteral("% of the text done")));
        EXPECT_EQ(host.statusBar()->currentMessage(), QString());

        if (c.stops) {
            EXPECT_GT(count, 0);
            EXPECT_LT(count, matches);
        } else {
            EXPECT_EQ(count, matches);
        }
        // The first `count` matches were replaced, the others are as they were.
        QString expected = text;
        for (int i = 0; i < count; ++i)
            expected.replace(expected.indexOf(QStringLiteral("alpha")), 5, QStringLiteral("beta"));
        EXPECT_EQ(view->Text(), expected);
        EXPECT_EQ(dialog->statusText(), QStringLiteral("%1 occurrence(s) replaced.").arg(count));
        // What was replaced is one undo step.
        view->Undo();
        EXPECT_EQ(view->Text(), text);
        EXPECT_FALSE(view->CanUndo());
        dialog->close();
    }
}

// Many matches, close together and far apart, replaced by longer, shorter
// and empty texts: the text is as if each had been replaced in turn.
TEST_F(SourceViewTest, ReplaceAllOfManyMatchesNearAndFar)
{
    struct Case {
        const char *name;
        int matches;
        int fillerBytes; // between two matches
        const char *replacement;
    };
    const Case cases[] = {
        {"close, longer", 20000, 3, "INLINE-LONGER"},
        {"close, shorter", 20000, 3, "i"},
        {"close, removed", 20000, 3, ""},
        {"far apart", 12, 100000, "\xe2\x82\xac"},
        {"near and far", 9000, 40, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        const QString filler = QString(c.fillerBytes - 1, QLatin1Char('.')) + QLatin1Char('\n');
        for (int i = 0; i < c.matches; ++i) {
            text += QStringLiteral("inline");
            text += i % 1000 == 999 ? filler.repeated(200) : filler;
        }
        SourceView view;
        view.SetText(text);
        view.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        const QString replacement = QString::fromUtf8(c.replacement);
        EXPECT_EQ(view.ReplaceAll(QStringLiteral("inline"), replacement, true), c.matches);
        EXPECT_TRUE(view.Text() == QString(text).replace(QStringLiteral("inline"), replacement));
        view.Undo();
        EXPECT_TRUE(view.Text() == text);
        EXPECT_FALSE(view.CanUndo());
    }
}

// A Replace All asked for while one runs (a timer's, a script's) does
// nothing, and the running one goes on to the end.
TEST_F(SourceViewTest, AReplaceAllInsideARunningOneDoesNothing)
{
    QMainWindow host;
    auto *view = new SourceView(&host);
    host.setCentralWidget(view);
    host.show();
    const QString text = linesOf(QStringLiteral("alpha"), 50);
    view->SetText(text);
    view->setReplaceAllSliceMs(0);
    int inner = -1;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(view->isReplacingAll());
        inner = view->ReplaceAll(QStringLiteral("beta"), QStringLiteral("gamma"));
    });
    EXPECT_EQ(view->ReplaceAll(QStringLiteral("alpha"), QStringLiteral("beta")), 50);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(view->Text(), QString(text).replace(QStringLiteral("alpha"), QStringLiteral("beta")));
}

} // namespace

// Replace All of a regular expression that the engine cannot take says so,
// and where, instead of "0 occurrence(s) replaced."; the text stays as it was.
TEST_F(SourceViewTest, ReplaceAllOfAnInvalidExpressionSaysWhereItIsWrongAndReplacesNothing)
{
    struct Case {
        const char *expression;
        int character; // counted from 1
    };
    const Case cases[] = {
        {"(", 1},      {"[a-", 3},    {"al)pha", 3},
        {"*alpha", 1}, {"a{2,1}", 6}, {"(?<=l)pha", 9}, // a form of the other engine only: the end is named
    };
    const QString text = QStringLiteral("alpha (beta) [a-z] alpha\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        QMainWindow host;
        auto *view = new SourceView(&host);
        host.setCentralWidget(view);
        view->SetText(text);
        view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        ASSERT_TRUE(view->ExecuteCmd(SourceView::CmdFindReplace));
        SourceViewFindDialog *dialog = view->findDialog();
        ASSERT_TRUE(dialog);
        dialog->setFindText(QString::fromUtf8(c.expression));
        dialog->setReplaceText(QStringLiteral("X"));
        dialog->setOptions(false, false, true, false);
        EXPECT_EQ(dialog->replaceAll(), 0);
        const QString status = dialog->statusText();
        EXPECT_TRUE(
            status.startsWith(QStringLiteral("The regular expression is invalid at character %1: ").arg(c.character)))
            << status.toStdString();
        EXPECT_TRUE(status.endsWith(QStringLiteral(". Nothing was replaced."))) << status.toStdString();
        EXPECT_FALSE(status.contains(QStringLiteral("occurrence"))) << status.toStdString();
        EXPECT_TRUE(view->Text() == text);
        EXPECT_FALSE(view->CanUndo());
        // Find Next of it says the same, and asks nothing.
        EXPECT_FALSE(dialog->findNext());
        EXPECT_TRUE(dialog->statusText().startsWith(QStringLiteral("The regular expression is invalid")));
        dialog->close();
    }
    // A valid expression still replaces.
    QMainWindow host;
    auto *view = new SourceView(&host);
    host.setCentralWidget(view);
    view->SetText(text);
    ASSERT_TRUE(view->ExecuteCmd(SourceView::CmdFindReplace));
    SourceViewFindDialog *dialog = view->findDialog();
    ASSERT_TRUE(dialog);
    dialog->setFindText(QStringLiteral("al(p)ha"));
    dialog->setReplaceText(QStringLiteral("X"));
    dialog->setOptions(false, false, true, false);
    EXPECT_EQ(dialog->replaceAll(), 2);
    EXPECT_EQ(dialog->statusText(), QStringLiteral("2 occurrence(s) replaced."));
    EXPECT_EQ(view->Text(), QStringLiteral("X (beta) [a-z] X\n"));
}
