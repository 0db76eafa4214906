// Autosave copies: where they lie, when they are written, offered back when a
// file is opened, and restored at start-up after a crash.
#include "DocumentFixture.h"
#include "NativeNames.h"

#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "documents/LeftBehindFiles.h"
#include "platform/ListedFileName.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/SourceViewBackgroundSave.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

using namespace Dalvex;

namespace {

// Calls `seen` at every timer event of the timer, before it is handled.
class TimerEvents : public QObject
{
public:
    TimerEvents(QTimer &timer, std::function<void()> seen) : m_seen(std::move(seen)) { timer.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

class Autosaving : public DocumentsTest
{
protected:
    QStringList untitledCopies() const
    {
        return QDir(Autosave::folder()).entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(Autosaving, TheCopyLiesBesideTheFileOrInTheAutosaveFolder)
{
    const QString path = file(QStringLiteral("web/index.htm"), "<p>\r\n");
    frmDoc *document = open(path);
    EXPECT_EQ(Autosave::GetAutosaveFile(*document), path + QStringLiteral(".auto"));
    EXPECT_EQ(document->GetAutosaveFile().toString(), path + QStringLiteral(".auto"));

    frmDoc *fresh = CreateNewDocument(main, QStringLiteral("html"));
    fresh->setCaptionText(QStringLiteral("> New Document (html) 4"));
    EXPECT_EQ(Autosave::GetAutosaveFile(*fresh),
              ProgramFolder::path() + QStringLiteral("/temp/autosave/ New Document (html) 4.auto"));
    // A name that follows the caption stays inside the folder.
    fresh->setCaptionText(QStringLiteral("> New Document (a/../b) 5"));
    EXPECT_EQ(QFileInfo(Autosave::GetAutosaveFile(*fresh)).absolutePath(), Autosave::folder());
}

TEST_F(Autosaving, OnlyAChangedDocumentGetsACopy)
{
    const QString path = file(QStringLiteral("calm.txt"), "same\r\n");
    frmDoc *document = open(path);
    EXPECT_FALSE(document->AutoSave());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));

    document->rt()->SetText(QStringLiteral("edited"));
    QApplication::processEvents();
    ASSERT_TRUE(document->Changed);
    EXPECT_TRUE(document->AutoSave());
    EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".auto")), QByteArray("edited"));
    // The file itself and the change mark stay as they were.
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("same\r\n"));
    EXPECT_TRUE(document->Changed);
    EXPECT_EQ(QFile::permissions(path + QStringLiteral(".auto")) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(Autosaving, TheTimerWritesTheActiveDocumentAndLeavingADocumentWritesIt)
{
    const QString first = file(QStringLiteral("first.txt"), "one\r\n");
    const QString second = file(QStringLiteral("second.txt"), "two\r\n");
    frmDoc *a = open(first);
    frmDoc *b = open(second);
    a->rt()->SetText(QStringLiteral("one changed"));
    b->rt()->SetText(QStringLiteral("two changed"));
    QApplication::processEvents();
    ASSERT_EQ(activeDocument(), b);

    // The timer asks the active window only.
    main->timAutosave().setInterval(20);
    main->timAutosave().start();
    // The copy is written in the background: it counts once its write has
    // ended, which may come a while after the file took its name.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return QFile::exists(second + QStringLiteral(".auto"))
               && b->lastAutosaveCopy().path == second + QStringLiteral(".auto");
    }));
    EXPECT_FALSE(QFile::exists(first + QStringLiteral(".auto")));
    main->timAutosave().stop();

    // Leaving a document writes its copy, with autosave off too.
    main->mnuAutosave()->setChecked(false);
    QFile::remove(second + QStringLiteral(".auto"));
    main->mdiArea()->setActiveSubWindow(a);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return TestSupport::readFile(second + QStringLiteral(".auto")) == QByteArray("two changed"); }));
    EXPECT_EQ(b->lastAutosaveCopy().path, second + QStringLiteral(".auto"));
}

// Leaving a document again while its copy is still being written: the copy
// of the later text follows once the first has ended, also with autosave off
// (no tick would come to write it).
TEST_F(Autosaving, LeavingADocumentWhileItsCopyIsWrittenCopiesTheLaterTextToo)
{
    const QString path = file(QStringLiteral("again.txt"), "one\r\n");
    frmDoc *document = open(path);
    main->mnuAutosave()->setChecked(false);
    document->rt()->SetText(QStringLiteral("first text"));
    ASSERT_TRUE(Autosave::StartAutoSave(*document));
    SourceViewBackgroundSave *copy = document->autosaveInBackground();
    ASSERT_NE(copy, nullptr);
    // Right after the copy's last slice (its text is written, its file is
    // being synced and named): the person types and leaves again.
    auto *slices = copy->findChild<QTimer *>();
    ASSERT_NE(slices, nullptr);
    bool leftAgain = false;
    QObject::connect(slices, &QTimer::timeout, main, [&] {
        if (leftAgain)
            return;
        leftAgain = true;
        document->rt()->SetText(QStringLiteral("later text"));
        EXPECT_TRUE(Autosave::StartAutoSave(*document));
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return leftAgain; }));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return TestSupport::readFile(path + QStringLiteral(".auto")) == QByteArray("later text"); }))
        << TestSupport::readFile(path + QStringLiteral(".auto")).toStdString();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return document->autosaveInBackground() == nullptr; }));
    EXPECT_EQ(document->lastAutosaveCopy().revision, document->rt()->textRevision());
}

// The main window's autosave ticks as the user leaves the document: a copy
// is written only when the text changed since the last copy. A copy the
// test overwrote in place shows whether a tick wrote it again.
TEST_F(Autosaving, ATickWritesTheCopyOnlyWhenTheTextChangedSinceTheLastCopy)
{
    const QString path = file(QStringLiteral("typing.txt"), "start\r\n");
    const QString copy = path + QStringLiteral(".auto");
    frmDoc *document = open(path);
    int ticks = 0;
    QObject::connect(&main->timAutosave(), &QTimer::timeout, main, [&ticks] { ++ticks; });
    auto waitTicks = [&](int count) {
        const int until = ticks + count;
        return TestSupport::waitUntil([&] { return ticks >= until; });
    };
    auto overwriteInPlace = [&](const QByteArray &bytes) {
        QFile out(copy);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };
    main->timAutosave().setInterval(1);
    main->timAutosave().start();

    // Unchanged: no copy.
    ASSERT_TRUE(waitTicks(3));
    EXPECT_FALSE(QFile::exists(copy));

    document->rt()->SetText(QStringLiteral("first edit"));
    QApplication::processEvents();
    ASSERT_TRUE(document->Changed);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copy) == "first edit"; }));
    // Still changed, nothing typed since: the ticks leave the copy alone.
    overwriteInPlace("not written again");
    ASSERT_TRUE(waitTicks(3));
    EXPECT_EQ(TestSupport::readFile(copy), QByteArray("not written again"));
    EXPECT_EQ(QFile::permissions(copy) & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther), 0);

    struct Step {
        const char *what;
        std::function<void()> act;
    } steps[] = {
        {"a key typed", [&] { document->rt()->insert(QStringLiteral("> ")); }},
        {"an undo", [&] { document->rt()->Undo(); }},
        {"the copy deleted", [&] { QFile::remove(copy); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const QByteArray text = document->rt()->Text().toUtf8();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copy) == text; }));
        overwriteInPlace("not written again");
        ASSERT_TRUE(waitTicks(3));
        EXPECT_EQ(TestSupport::readFile(copy), QByteArray("not written again"));
    }

    // A call by name finds the copy current: nothing is written, and it says so.
    EXPECT_TRUE(document->AutoSave());
    EXPECT_EQ(TestSupport::readFile(copy), QByteArray("not written again"));

    // Saving deletes the copy; the next change writes one again.
    main->ExecM(QStringLiteral("save_document"));
    EXPECT_FALSE(document->Changed);
    ASSERT_TRUE(waitTicks(3));
    EXPECT_FALSE(QFile::exists(copy));
    document->rt()->insert(QStringLiteral("after the save "));
    const QByteArray text = document->rt()->Text().toUtf8();
    ASSERT_TRUE(text.contains("after the save ") && text.contains("first edit"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copy) == text; }));
    main->timAutosave().stop();
}

// A copy that stays current follows the document to a new name.
TEST_F(Autosaving, ACurrentCopyIsWrittenAgainUnderANewName)
{
    frmDoc *fresh = CreateNewDocument(main, QStringLiteral("Txt"));
    fresh->setCaptionText(QStringLiteral("> New Document (Txt) 7"));
    fresh->rt()->SetText(QStringLiteral("draft"));
    QApplication::processEvents();
    ASSERT_TRUE(fresh->AutoSave());
    EXPECT_EQ(untitledCopies(), QStringList({QStringLiteral(" New Document (Txt) 7.auto")}));
    fresh->setCaptionText(QStringLiteral("> New Document (Txt) 8"));
    ASSERT_TRUE(fresh->AutoSave());
    EXPECT_EQ(TestSupport::readFile(Autosave::folder() + QStringLiteral("/ New Document (Txt) 8.auto")),
              QByteArray("draft"));
    for (const QString &name : untitledCopies())
        QFile::remove(Autosave::folder() + QLatin1Char('/') + name);
}

// A copy that cannot be written leaves the last one whole (it is never
// written in place) and a later tick writes it.
TEST_F(Autosaving, AFailedCopyLeavesTheLastOneWholeAndALaterTickWritesIt)
{
    int ticks = 0;
    QObject::connect(&main->timAutosave(), &QTimer::timeout, main, [&ticks] { ++ticks; });
    const auto privateOnly = [](const QString &path) {
        return (QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)) == 0;
    };
    const QString path = file(QStringLiteral("locked/doc.txt"), "on disk\r\n");
    const QString copy = path + QStringLiteral(".auto");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("first"));
    main->timAutosave().setInterval(1);
    main->timAutosave().start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copy) == "first"; }));
    EXPECT_TRUE(privateOnly(copy));
    {
        TestSupport::LockedFolder locked(TestSupport::path(QStringLiteral("locked")));
        if (!locked.locked())
            GTEST_SKIP() << "the folder cannot be locked here";
        document->rt()->SetText(QStringLiteral("second"));
        const int until = ticks + 3;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks >= until; }));
        EXPECT_EQ(TestSupport::readFile(copy), QByteArray("first"));
        EXPECT_EQ(QDir(TestSupport::path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("doc.txt"), QStringLiteral("doc.txt.auto")}));
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copy) == "second"; }));
    EXPECT_TRUE(privateOnly(copy));
    main->timAutosave().stop();
}

namespace {

// A 5 ms beat on the window's thread that, once started, measures the longest
// gap between its beats until the copy it waits for is done: how long the
// window was held up while the copy was written.
class WindowBeat
{
public:
    explicit WindowBeat(std::function<bool()> copyDone)
    {
        m_clock.start();
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(5);
        QObject::connect(&m_beat, &QTimer::timeout, [this, copyDone] {
            const qint64 now = m_clock.elapsed();
            if (m_started && !copied) {
                longestGap = std::max(longestGap, now - m_lastBeat);
                ++beatsWhileWriting;
                copied = copyDone();
            }
            m_lastBeat = now;
        });
        m_beat.start();
    }
    // The work starts now: the gap it opens counts from here.
    void markStart()
    {
        if (!m_started)
            m_lastBeat = m_clock.elapsed();
        m_started = true;
    }
    bool hasBeaten() const { return m_lastBeat > 0; }
    void stop() { m_beat.stop(); }

    qint64 longestGap = 0;
    int beatsWhileWriting = 0;
    bool copied = false;

private:
    QElapsedTimer m_clock;
    QTimer m_beat;
    qint64 m_lastBeat = 0;
    bool m_started = false;
};

} // namespace

// The timer's copy of a big document is written while the window goes on
// handling its events: a 5 ms timer keeps firing between the tick and the
// copy's arrival, never held up for long.
TEST_F(Autosaving, ATickOnABigDocumentLeavesTheWindowFreeWhileTheCopyIsWritten)
{
    const QByteArray line("static int value = 42; /* a line of a big file */\n");
    const QString path = file(QStringLiteral("big.c"), line.repeated((48 << 20) / line.size()));
    const QString copy = path + QStringLiteral(".auto");
    frmDoc *document = open(path);
    document->rt()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
    QApplication::processEvents();
    ASSERT_TRUE(document->Changed);
    const qint64 copySize = QFileInfo(path).size() + 1;

    WindowBeat beat([&] { return QFileInfo(copy).size() == copySize && document->lastAutosaveCopy().path == copy; });
    // The tick's start, when its timer event comes.
    TimerEvents tickStarts(main->timAutosave(), [&] { beat.markStart(); });
    main->timAutosave().setInterval(1);
    main->timAutosave().start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return beat.copied; }, TestSupport::kProgramCeilingMs));
    main->timAutosave().stop();
    beat.stop();
    // The beat that saw the copy counts too: the window handled at least two
    // more of them while the copy was being written.
    EXPECT_GE(beat.beatsWhileWriting, 3);
    EXPECT_LE(beat.longestGap, 250) << "the window was held up for " << beat.longestGap << " ms";
    EXPECT_TRUE(TestSupport::readFile(copy) == document->rt()->documentBytes());
}

// Leaving a big changed document for another one writes its copy as the
// timer does: the switch and the window's events go on while it is written,
// and the copy holds the whole text.
TEST_F(Autosaving, LeavingABigDocumentLeavesTheWindowFreeWhileTheCopyIsWritten)
{
    const QByteArray line("static int value = 42; /* a line of a big file */\n");
    const QString path = file(QStringLiteral("big.c"), line.repeated((48 << 20) / line.size()));
    const QString other = file(QStringLiteral("small.txt"), "small\r\n");
    const QString copy = path + QStringLiteral(".auto");
    frmDoc *next = open(other);
    frmDoc *document = open(path);
    ASSERT_EQ(activeDocument(), document);
    ASSERT_NE(next, document);
    main->mnuAutosave()->setChecked(false);
    document->rt()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
    QApplication::processEvents();
    ASSERT_TRUE(document->Changed);
    const qint64 copySize = QFileInfo(path).size() + 1;

    WindowBeat beat([&] { return QFileInfo(copy).size() == copySize && document->lastAutosaveCopy().path == copy; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return beat.hasBeaten(); }));
    // The switch starts the gap: the window is held up for as long as it takes.
    beat.markStart();
    main->mdiArea()->setActiveSubWindow(next);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return beat.copied; }, TestSupport::kProgramCeilingMs));
    beat.stop();
    EXPECT_EQ(activeDocument(), next);
    // The beat that saw the copy counts too: the window handled at least two
    // more of them while the copy was being written.
    EXPECT_GE(beat.beatsWhileWriting, 3);
    EXPECT_LE(beat.longestGap, 250) << "the window was held up for " << beat.longestGap << " ms";
    EXPECT_TRUE(TestSupport::readFile(copy) == document->rt()->documentBytes());
    EXPECT_TRUE(document->Changed);
}

TEST_F(Autosaving, SavingAndClosingLeaveNoCopy)
{
    const QString path = file(QStringLiteral("saved.txt"), "x\r\n");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("y"));
    QApplication::processEvents();
    document->AutoSave();
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".auto")));
    main->ExecM(QStringLiteral("save_document"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));

    frmDoc *fresh = CreateNewDocument(main, QStringLiteral("Txt"));
    fresh->rt()->SetText(QStringLiteral("draft"));
    QApplication::processEvents();
    fresh->AutoSave();
    ASSERT_EQ(untitledCopies().size(), 1);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes"));
    fresh->close();
    QApplication::processEvents();
    EXPECT_TRUE(untitledCopies().isEmpty());
}

TEST_F(Autosaving, OpeningAFileWithACopyOffersItAndDeletesItAfterEitherAnswer)
{
    struct Case {
        const char *answer;
        const char *text;
        bool changed;
    } cases[] = {
        {"Yes", "from the copy", true},
        {"No", "from the file", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString path = file(QStringLiteral("crashed.txt"), "from the file");
        // A copy the editor wrote, as a crash leaves it: on its list.
        LeftBehindFiles::noteWritten(TestSupport::writeFile(QStringLiteral("crashed.txt.auto"), "from the copy"));
        TestSupport::dialogs().expect(
            QStringLiteral("msgbox"), QString::fromLatin1(c.answer),
            QStringLiteral("The changes you made to this document was not saved properly last "
                           "time. Would you like the Autosave Assistant to retreive your latest "
                           "changes?"));
        frmDoc *document = open(path);
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        EXPECT_TRUE(TestSupport::dialogs().log().last().contains(
            QStringLiteral("title=Autosave Feature | icon=32 | buttons=4")));
        // The question names its document on a line of its own (the log
        // writes line breaks as \r and \n).
        EXPECT_TRUE(TestSupport::dialogs().log().last().contains(
            QStringLiteral("retreive your latest changes?\\r\\n\\r\\n") + path + QStringLiteral(" | answer=")))
            << TestSupport::dialogs().log().last().toStdString();
        EXPECT_EQ(document->rt()->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(document->Changed, c.changed);
        EXPECT_EQ(tabText(document).endsWith(QLatin1String(" *")), c.changed);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));
        document->Changed = false;
        document->close();
        QApplication::processEvents();
    }
}

TEST_F(Autosaving, StartUpRestoresEachUntitledCopyOnceAsAChangedDocument)
{
    // Copies left by a crash, one of them already named like a restored document.
    QDir().mkpath(Autosave::folder());
    const auto put = [](const QString &name, const QByteArray &bytes) {
        QFile out(Autosave::folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    put(QStringLiteral(" New Document (html) 4.auto"), "<p>page</p>");
    put(QStringLiteral(" New Document (Recovered) 1.auto"), "older draft");
    put(QStringLiteral("notes.txt"), "not a copy");

    EXPECT_EQ(Autosave::RecoverAutosaveFiles(main), 2);
    QStringList texts;
    QStringList captions;
    for (QMdiSubWindow *child : main->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        auto *document = qobject_cast<frmDoc *>(child);
        texts << document->rt()->Text();
        captions << document->Caption();
        EXPECT_TRUE(document->Changed);
        EXPECT_TRUE(tabText(document).endsWith(QLatin1String(" *"))) << tabText(document).toStdString();
        EXPECT_EQ(document->NewExt, QStringLiteral("Txt"));
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("<p>page</p>"), QStringLiteral("older draft")}));
    EXPECT_EQ(captions, QStringList({QStringLiteral("> New Document (Recovered) 1"),
                                     QStringLiteral("> New Document (Recovered) 2")}));
    // The old copies are gone; each restored document has its own under its new name.
    EXPECT_EQ(untitledCopies(), QStringList({QStringLiteral(" New Document (Recovered) 1.auto"),
                                             QStringLiteral(" New Document (Recovered) 2.auto")}));
    EXPECT_EQ(TestSupport::readFile(Autosave::folder() + QStringLiteral("/ New Document (Recovered) 1.auto")),
              QByteArray("<p>page</p>"));
    EXPECT_EQ(TestSupport::readFile(Autosave::folder() + QStringLiteral("/ New Document (Recovered) 2.auto")),
              QByteArray("older draft"));
    EXPECT_TRUE(QFile::exists(Autosave::folder() + QStringLiteral("/notes.txt")));
}

// A copy too large for the source view is never deleted: the person is told
// where it is and why it was not opened, at the start's recovery of untitled
// documents and when a file's copy is taken back; no window writes over it.
TEST_F(Autosaving, ACopyThatCannotBeLoadedIsKeptAndNamed)
{
    const qint64 tooLarge = SourceView::kLargestFile + (qint64(88) << 20);
    // Sparse: the size is there, the disk space is not taken.
    const auto bigCopy = [&](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        ASSERT_TRUE(copy.resize(tooLarge));
    };
    struct Case {
        const char *name;
        bool untitled;
    } cases[] = {
        {"an untitled document's copy at the start", true},
        {"a file's copy taken back", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::dialogs().clear();
        QString copy;
        frmDoc *document = nullptr;
        const int windowsBefore = windowCount();
        if (c.untitled) {
            copy = Autosave::folder() + QStringLiteral("/ New Document (Txt) 3.auto");
            bigCopy(copy);
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), copy);
            EXPECT_EQ(Autosave::RecoverAutosaveFiles(main), 0);
            // No empty document stands for the copy.
            EXPECT_EQ(windowCount(), windowsBefore);
        } else {
            const QString path = file(QStringLiteral("big.txt"), "the file's text\n");
            copy = path + QStringLiteral(".auto");
            bigCopy(copy);
            // A copy the editor wrote, as a crash leaves it: on its list.
            LeftBehindFiles::noteWritten(copy);
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                          QStringLiteral("retreive your latest changes"));
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), copy);
            document = open(path);
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(document->rt()->Text(), QStringLiteral("the file's text\n"));
        }
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        const QString told = TestSupport::dialogs().log().value(TestSupport::dialogs().log().size() - 1);
        EXPECT_TRUE(told.contains(QStringLiteral("title=Autosave Feature"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("too large"))) << told.toStdString();
        EXPECT_EQ(QFileInfo(copy).size(), tooLarge);

        if (document) {
            // Typing and the autosave leave the copy alone; so does the close.
            document->rt()->SetText(QStringLiteral("typed"));
            QApplication::processEvents();
            EXPECT_FALSE(document->AutoSave());
            EXPECT_EQ(QFileInfo(copy).size(), tooLarge);
            document->Changed = false;
            document->close();
            QApplication::processEvents();
        }
        EXPECT_EQ(QFileInfo(copy).size(), tooLarge);
        QFile::remove(copy);
    }
}

// The two ways a copy is written: the timer's tick and leaving the document
// write it in the background, a script's AutoSave at once.
struct CopyWriting {
    const char *how;
    bool (*write)(frmDoc &);
};
const CopyWriting kCopyWritings[] = {
    {"in the background", [](frmDoc &window) { return Autosave::StartAutoSave(window); }},
    {"at once", [](frmDoc &window) { return Autosave::AutoSave(window); }},
};

// Takes the list of files beside documents from the disk, on a thread of its
// own, the moment the file comes into place: what a kill at that moment
// would leave for the next start.
class ListAtArrival
{
public:
    explicit ListAtArrival(const QString &file) : m_file(file), m_list(LeftBehindFiles::listPath())
    {
        m_watcher = std::thread([this] {
            while (!m_stop) {
                if (QFileInfo::exists(m_file)) {
                    for (QByteArray line : TestSupport::readFile(m_list).split('\n')) {
                        line.replace('\r', QByteArray());
                        if (const std::optional<QString> name = ListedFileName::path(line))
                            m_listed << *name;
                    }
                    m_seen = true;
                    return;
                }
                std::this_thread::yield();
            }
        });
    }
    ~ListAtArrival()
    {
        m_stop = true;
        m_watcher.join();
    }
    bool seen() const { return m_seen; }
    // The names the list held; valid once seen().
    QStringList listed() const { return m_listed; }

private:
    const QString m_file;
    const QString m_list;
    QStringList m_listed;
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
};

// A copy beside a document is found after a crash only through the list of
// files beside documents: from the moment the copy is on the disk, the list
// on the disk names it, so a kill at that very moment still has it offered
// at the next start.
TEST_F(Autosaving, ACopyBesideADocumentIsListedBeforeItComesIntoPlace)
{
    int round = 0;
    for (const CopyWriting &c : kCopyWritings) {
        SCOPED_TRACE(c.how);
        const QString path = file(QStringLiteral("work-%1/doc.txt").arg(++round), "on disk\r\n");
        const QString copy = path + QStringLiteral(".auto");
        frmDoc *document = open(path);
        document->rt()->SetText(QStringLiteral("typed"));
        QApplication::processEvents();
        ASSERT_FALSE(QFileInfo::exists(copy));

        ListAtArrival arrival(copy);
        ASSERT_TRUE(c.write(*document));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return arrival.seen() && document->lastAutosaveCopy().path == copy; }));
        EXPECT_TRUE(arrival.listed().contains(QFileInfo(copy).absoluteFilePath()))
            << arrival.listed().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(TestSupport::readFile(copy), QByteArray("typed"));
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("on disk\r\n"));
    }
}

// A copy that could be written neither beside its file nor in the program
// folder is not left on the list: the next start has nothing to offer for it.
TEST_F(Autosaving, ACopyThatCouldNotBeWrittenIsNotListed)
{
    int round = 0;
    for (const CopyWriting &c : kCopyWritings) {
        SCOPED_TRACE(c.how);
        const QString folder = TestSupport::path(QStringLiteral("locked-%1").arg(++round));
        const QString path = file(QStringLiteral("locked-%1/doc.txt").arg(round), "a\r\n");
        frmDoc *document = open(path);
        document->rt()->SetText(QStringLiteral("b"));
        QApplication::processEvents();
        TestSupport::LockedFolder locked(folder);
        if (!locked.locked())
            GTEST_SKIP() << "the folder cannot be locked here";
        const QString elsewhere = Autosave::folder() + QStringLiteral("/files");
        QDir().mkpath(elsewhere);
        TestSupport::LockedFolder lockedToo(elsewhere);
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("could not be written"));
        c.write(*document);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning(); }));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".auto")));
        EXPECT_FALSE(LeftBehindFiles::noted().contains(path + QStringLiteral(".auto")));
        EXPECT_FALSE(TestSupport::readFile(LeftBehindFiles::listPath()).contains("doc.txt.auto"));
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
        EXPECT_TRUE(TestSupport::waitUntil([] { return TestSupport::dialogs().pendingCount() == 0; }));
        document->Changed = false;
    }
}

// A copy that cannot be written beside its file goes to the program folder's
// autosave place, listed for the start after a crash; where that fails too,
// the person is told once that the document has no copy. A folder that takes
// files again gets the next copy, and the other one goes.
TEST_F(Autosaving, ACopyThatCannotBeWrittenBesideItsFileGoesToTheProgramFolderOrIsToldOnce)
{
    const QString elsewhere = Autosave::folder() + QStringLiteral("/files");
    const auto copiesElsewhere = [&] { return QDir(elsewhere).entryList(QDir::Files | QDir::Hidden); };
    int round = 0;
    for (const CopyWriting &c : kCopyWritings) {
        SCOPED_TRACE(c.how);
        const QString folder = TestSupport::path(QStringLiteral("shut-%1").arg(++round));
        const QString path = file(QStringLiteral("shut-%1/doc.txt").arg(round), "a\r\n");
        const QString copy = path + QStringLiteral(".auto");
        frmDoc *document = open(path);
        const auto write = [&](const QString &text) {
            document->rt()->SetText(text);
            QApplication::processEvents();
            const bool written = c.write(*document);
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] { return !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning(); }));
            QApplication::processEvents();
            return written;
        };
        {
            TestSupport::LockedFolder locked(folder);
            if (!locked.locked())
                GTEST_SKIP() << "the folder cannot be locked here";
            EXPECT_TRUE(write(QStringLiteral("b")));
            ASSERT_EQ(copiesElsewhere().size(), 1);
            const QString placed = elsewhere + QLatin1Char('/') + copiesElsewhere().constFirst();
            EXPECT_EQ(TestSupport::readFile(placed), QByteArray("b"));
            EXPECT_TRUE(copiesElsewhere().constFirst().contains(QStringLiteral("shut-%1%2Fdoc.txt").arg(round)));
            EXPECT_TRUE(LeftBehindFiles::noted().contains(placed));
            EXPECT_FALSE(QFileInfo::exists(copy));
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
                << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();

            TestSupport::LockedFolder lockedToo(elsewhere);
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("could not be written"));
            EXPECT_FALSE(write(QStringLiteral("c")));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::dialogs().log().size() == 1; }));
            EXPECT_TRUE(TestSupport::dialogs().log().constFirst().contains(QStringLiteral("doc.txt")));
            EXPECT_FALSE(write(QStringLiteral("d")));
            EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
            EXPECT_EQ(TestSupport::readFile(placed), QByteArray("b"));
        }
        EXPECT_TRUE(write(QStringLiteral("e")));
        EXPECT_EQ(TestSupport::readFile(copy), QByteArray("e"));
        EXPECT_TRUE(copiesElsewhere().isEmpty());
        TestSupport::dialogs().clear();
        document->Changed = false;
    }
}

// After a crash, the list of files beside documents leads to the files of a
// document whose name is not UTF-8, and to no other: its working file goes
// (a file whose name only looks like it stays), its autosave copy is offered.
TEST_F(Autosaving, TheFilesBesideADocumentWhoseNameIsNotUtf8AreFoundAfterACrash)
{
    const NativeNames::Cleanup cleanup;
    const QString document = NativeNames::writeFile("work/caf\xE9.txt", "from the file");
    const QString copy = NativeNames::writeFile("work/caf\xE9.txt.auto", "from the copy");
    const QString working = NativeNames::writeFile("work/caf\xE9.txt.tmp", "design copy");
    ASSERT_FALSE(document.isEmpty() || copy.isEmpty() || working.isEmpty());
    // Names a lossy list would give them.
    const QList<QByteArray> lookalikes = {"caf?.txt.tmp", "caf\xEF\xBF\xBD.txt.tmp", "caf?.txt.auto"};
    for (const QByteArray &name : lookalikes)
        ASSERT_FALSE(NativeNames::writeFile("work/" + name, "someone else's").isEmpty());
    LeftBehindFiles::noteWritten(working);
    LeftBehindFiles::noteWritten(copy);
    ASSERT_EQ(LeftBehindFiles::noted().size(), 2);

    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                  QStringLiteral("Would you like the Autosave Assistant"));
    EXPECT_EQ(LeftBehindFiles::recover(main), 1);
    auto *opened = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Filename, document);
    EXPECT_EQ(opened->rt()->Text(), QStringLiteral("from the copy"));
    const QList<QByteArray> left = NativeNames::entries("work");
    EXPECT_FALSE(left.contains("caf\xE9.txt.tmp"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return !NativeNames::entries("work").contains("caf\xE9.txt.auto"); }));
    for (const QByteArray &name : lookalikes) {
        EXPECT_TRUE(left.contains(name)) << name.constData();
        EXPECT_EQ(NativeNames::readFile("work/" + name), QByteArray("someone else's"));
    }
    EXPECT_EQ(NativeNames::readFile("work/caf\xE9.txt"), QByteArray("from the file"));
    EXPECT_TRUE(TestSupport::waitUntil([] { return LeftBehindFiles::noted().isEmpty(); }))
        << LeftBehindFiles::noted().join(QLatin1Char(' ')).toStdString();
    opened->Changed = false;
    opened->close();
    QApplication::processEvents();
}

} // namespace
