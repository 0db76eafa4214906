// The stress test: the documents it opens, its two reports, the answers
// that open nothing, a closing the user cancels, a full table, and the
// member reached from a console script.
#include "DocumentFixture.h"
#include "ModalAnswer.h"

#include "core/AppState.h"
#include "core/ClockText.h"
#include "core/Startup.h"
#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "documents/frmAskSave.h"
#include "mainwindow/EditorStartup.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using namespace Dalvex;

namespace {

// What a logged box showed, with its line ends back.
QString shownText(const QString &logLine)
{
    // Adding 7 skips "| text=" itself. lastIndexOf finds the final " | answer=", so text that
    // contains that marker is kept whole. The log writes line ends as the escapes \r and \n, and
    // these become characters again.
    const qsizetype from = logLine.indexOf(QStringLiteral("| text=")) + 7;
    const qsizetype to = logLine.lastIndexOf(QStringLiteral(" | answer="));
    QString text = logLine.mid(from, to - from);
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

// A clock reading with hours, minutes and seconds in the locale's long format.
void expectClockReading(const QString &text)
{
    // The long format must carry seconds, and the text must parse with it in the current default
    // locale.
    const QString format = LongTimeFormat();
    EXPECT_TRUE(format.contains(QLatin1Char('s'))) << format.toStdString();
    EXPECT_TRUE(QLocale().toTime(text, format).isValid()) << text.toStdString() << " / " << format.toStdString();
}

// Each time slot is one capture group, so expectReport can check every captured time. An opened
// part followed by a closed part has four.
const QString kTime = QStringLiteral("(.+)");

QString openedPattern(const QString &count)
{
    // The count is escaped, so a typed "2.5" or "-2" matches as literal text.
    return QStringLiteral("Windows opened =") + QRegularExpression::escape(count) + QStringLiteral("\r\nStarted =")
           + kTime + QStringLiteral("\r\nFinished=") + kTime
           + QStringLiteral("\r\n\r\nNow going to close all windows\\.\\.\r\n\r\n");
}

QString closedPattern(const QString &count)
{
    return QStringLiteral("Windows closed =") + QRegularExpression::escape(count) + QStringLiteral("\r\nStarted =")
           + kTime + QStringLiteral("\r\nFinished=") + kTime + QStringLiteral("\r\n\r\n Done\\.\\.\r\n");
}

// Checks a report box against its lines; every time in it is a clock reading.
void expectReport(const QString &logLine, const QString &pattern)
{
    // Report boxes carry the program's title, icon 0 and buttons 0.
    EXPECT_TRUE(
        logLine.startsWith(QStringLiteral("msgbox | title=") + AppTitle + QStringLiteral(" | icon=0 | buttons=0 | ")))
        << logLine.toStdString();
    // \A and \z anchor the pattern to the whole text, so any extra or missing line fails the
    // match.
    const QRegularExpression whole(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"));
    const QRegularExpressionMatch match = whole.match(shownText(logLine));
    ASSERT_TRUE(match.hasMatch()) << shownText(logLine).toStdString();
    for (int i = 1; i <= match.lastCapturedIndex(); ++i)
        expectClockReading(match.captured(i));
}

class StressTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        // Saved before any case calls QLocale::setDefault. TearDown restores it so later tests do
        // not inherit de_DE.
        locale = QLocale();
        DocumentsTest::SetUp();
        // Connects to main's area, so it must come after the base SetUp.
        noteCaptions();
    }

    void TearDown() override
    {
        QLocale::setDefault(locale);
        DocumentsTest::TearDown();
    }

    // Notes the caption of every document window that comes forward.
    void noteCaptions()
    {
        // Only untitled documents are noted, each caption once, in the order they come forward.
        // The first test compares that order.
        QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, main, [this](QMdiSubWindow *window) {
            if (window && IsUntitledDocument(window) && !captions.contains(window->windowTitle()))
                captions << window->windowTitle();
        });
    }

    void answer(const QString &typed)
    {
        // Queues the typed answer for the next input prompt whose text contains "Windows to open".
        TestSupport::dialogs().expect(QStringLiteral("input"), typed, QStringLiteral("Windows to open"));
    }
    void expectBox(const QString &fragment)
    {
        // Queues "OK" for the next message box whose text contains the fragment.
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), fragment);
    }

    QVariant run()
    {
        // Posted events and deferred deletions are flushed so closed windows are gone before
        // windowCount is read.
        QVariant result = main->StressTest();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return result;
    }

    QStringList log() const { return TestSupport::dialogs().log(); }

    QStringList captions;
    QLocale locale;
};

TEST_F(StressTest, ThreeDocumentsOpenThenEveryWindowClosesWithBothReports)
{
    open(file(QStringLiteral("earlier.txt")));
    captions.clear();
    // The next untitled number: with NewDocCount at 4 the captions are 5, 6 and 7. The named
    // earlier.txt is not in captions, yet it must close too.
    const long first = main->documentTable().NewDocCount + 1;
    answer(QStringLiteral("3"));
    expectBox(QStringLiteral("Windows opened =3"));
    expectBox(QStringLiteral("Windows closed =3"));
    EXPECT_FALSE(run().isValid());

    EXPECT_EQ(captions, QStringList({QStringLiteral("> New Document (Txt) %1").arg(first),
                                     QStringLiteral("> New Document (Txt) %1").arg(first + 1),
                                     QStringLiteral("> New Document (Txt) %1").arg(first + 2)}));
    EXPECT_EQ(windowCount(), 0);
    // The input, then the first report, then the second box, which repeats the first report's
    // lines before its own.
    ASSERT_EQ(log().size(), 3);
    EXPECT_EQ(log().at(0), QStringLiteral("input | title=") + AppTitle
                               + QStringLiteral(" | prompt=Windows to open | default= | answer=3"));
    expectReport(log().at(1), openedPattern(QStringLiteral("3")));
    expectReport(log().at(2), openedPattern(QStringLiteral("3")) + closedPattern(QStringLiteral("3")));
}

TEST_F(StressTest, AnAnswerWithoutANumberOpensNothingAndShowsNothing)
{
    open(file(QStringLiteral("kept.txt")));
    // Empty text, letters, a cancelled prompt and zero each leave only the input in the log and
    // the one window open.
    for (const QString &typed : {QString(), QStringLiteral("abc"), QStringLiteral("<cancel>"), QStringLiteral("0")}) {
        TestSupport::dialogs().clear();
        answer(typed);
        run();
        EXPECT_EQ(log().size(), 1) << typed.toStdString();
        EXPECT_EQ(windowCount(), 1) << typed.toStdString();
    }
}

// Minus two opens nothing, but both reports still show "-2" and every window is closed,
// earlier.txt included.
TEST_F(StressTest, ANegativeCountOpensNothingButReportsAndClosesEveryWindow)
{
    open(file(QStringLiteral("earlier.txt")));
    answer(QStringLiteral("-2"));
    expectBox(QStringLiteral("Windows opened =-2"));
    expectBox(QStringLiteral("Windows closed =-2"));
    run();
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(windowCount(), 0);
    ASSERT_EQ(log().size(), 3);
    expectReport(log().at(2), openedPattern(QStringLiteral("-2")) + closedPattern(QStringLiteral("-2")));
}

// The count is the leading number read with a point, whatever the locale, cut to a whole number.
// "2.5" gives 2, "2,5" stops at the comma and gives 2, "3abc" gives 3 and " 3" skips the space.
// The reports echo the typed text unchanged.
TEST_F(StressTest, TheCountIsTheLeadingNumberWithAPointWhateverTheLocale)
{
    const struct {
        const char *typed;
        const char *locale;
        int opened;
    } cases[] = {
        {"2.5", "C", 2}, {"2,5", "C", 2}, {"2.5", "de_DE", 2}, {"2,5", "de_DE", 2}, {"3abc", "C", 3}, {" 3", "C", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.locale);
        // Set for each case. The fixture's TearDown puts the saved locale back.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        TestSupport::dialogs().clear();
        captions.clear();
        const QString typed = QString::fromLatin1(c.typed);
        answer(typed);
        expectBox(QStringLiteral("Windows opened =") + typed);
        expectBox(QStringLiteral("Windows closed =") + typed);
        run();
        EXPECT_EQ(captions.size(), c.opened);
        EXPECT_EQ(windowCount(), 0);
        ASSERT_EQ(log().size(), 3);
        expectReport(log().at(2), openedPattern(typed) + closedPattern(typed));
    }
}

TEST_F(StressTest, CancellingTheClosingKeepsEveryWindowAndEndsWithoutTheSecondReport)
{
    // SetText marks the document changed, and processing events lets that change be seen before
    // the closing asks about it.
    frmDoc *document = open(file(QStringLiteral("changed.txt"), "old\r\n"));
    document->rt()->SetText(QStringLiteral("new"));
    QApplication::processEvents();
    answer(QStringLiteral("3"));
    expectBox(QStringLiteral("Windows opened =3"));
    // Answers the save dialog with Cancel when it appears. asked records that it was shown at all.
    auto asked = whenModalShown<frmAskSave>([](frmAskSave &dialog) { dialog.cmdCancel_Click(); });
    run();
    EXPECT_TRUE(*asked);
    EXPECT_EQ(captions.size(), 3);
    // The three new documents plus the changed one stay open.
    EXPECT_EQ(windowCount(), 4);
    // the question for the changed document, then no closing report
    ASSERT_EQ(log().size(), 3) << log().join(QLatin1Char('\n')).toStdString();
    // The third entry is the save question, and no closing report follows it.
    EXPECT_TRUE(log().at(2).startsWith(QStringLiteral("form | caption=Save Files"))) << log().at(2).toStdString();
    EXPECT_TRUE(document->Changed);
}

TEST_F(StressTest, AFullTableShowsTheLimitOncePerWindowStillToOpen)
{
    // With 97 open, only 2 of the 5 asked for open. Each of the 3 left shows the limit box once,
    // both reports still follow, and everything closes.
    for (int i = 0; i < 97; ++i)
        ASSERT_NE(CreateNewDocument(main, QStringLiteral("Txt")), nullptr);
    QApplication::processEvents();
    captions.clear();
    answer(QStringLiteral("5"));
    const QString limit = QStringLiteral("You already have the maximum number of windows opened in Quorbel Editor. "
                                         "Kindly close some Windows, and try again.");
    for (int i = 0; i < 3; ++i)
        expectBox(limit);
    expectBox(QStringLiteral("Windows opened =5"));
    expectBox(QStringLiteral("Windows closed =5"));
    run();
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(windowCount(), 0);
    ASSERT_EQ(log().size(), 6);
    // The limit boxes fill entries 1 through 3, titled "Cannot Open" with icon 64.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(log().at(i), QStringLiteral("msgbox | title=Cannot Open | icon=64 | buttons=0 | text=") + limit
                                   + QStringLiteral(" | answer=OK"));
}

} // namespace

// A console script line finds the main window among the loaded windows and
// calls the member by name; it comes back empty.
TEST(StressTestFromAScript, TheConsoleLineOpensAndClosesTwoDocuments)
{
    EditorStartup startup;
    ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);
    // The script host is used if it exists, otherwise it is created with the automation object.
    // Either must succeed before a script can run.
    ASSERT_TRUE(main->scriptHost().instance() || main->scriptHost().create(&main->automation()));
    QStringList captions;
    QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, main, [&](QMdiSubWindow *window) {
        if (window && IsUntitledDocument(window) && !captions.contains(window->windowTitle()))
            captions << window->windowTitle();
    });
    // Four answers are queued in order: the count, the two reports, and the script's own box. That
    // box appears only if StressTest returned nothing.
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("2"), QStringLiteral("Windows to open"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Windows opened =2"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Windows closed =2"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("empty"));

    // The script finds the form named "frmMain" among QE_FORMS, calls StressTest on it and tests
    // the result with IsEmpty.
    main->ExecCommand(QStringLiteral(":For Each f In QE_FORMS // If f.Name = \"frmMain\" Then x = f.StressTest() : "
                                     "Exit For // Next // If IsEmpty(x) Then MsgBox \"empty\""));
    // The wait lasts until every queued answer has been used.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::dialogs().pendingCount() == 0; }))
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    const QStringList log = TestSupport::dialogs().log();
    ASSERT_EQ(log.size(), 4);
    // The fourth box is the script's own, proof that the call came back empty.
    EXPECT_TRUE(shownText(log.at(3)).startsWith(QStringLiteral("empty"))) << log.at(3).toStdString();
    EXPECT_EQ(captions.size(), 2);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    main->close();
    QApplication::processEvents();
}
