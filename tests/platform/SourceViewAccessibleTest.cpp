// The source view's accessible object, with the accessibility bridge forced
// on in this process: its events go to a handler that records them.
#include "SourceViewFixtures.h"

#include "platform/TextCodec.h"
#include "platform/sourceview/SourceViewCharacterIndex.h"
#include "support/AccessibleEventRecorder.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace SourceViewFixtures;

namespace {

class SourceViewAccessibleTest : public SourceViewTest
{
protected:
    void SetUp() override
    {
        SourceViewTest::SetUp();
        // The recorder is made only after the base fixture is set up, and the assertion then
        // requires the accessibility bridge to be on; the text-event checks in every test depend
        // on it.
        m_recorder = std::make_unique<AccessibleEventRecorder>();
        ASSERT_TRUE(QAccessible::isActive());
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the recorder is released before the base fixture
        // tears down.
        m_recorder.reset();
        SourceViewTest::TearDown();
    }

    // Returns null when the view has no accessible interface or that interface has no text side.
    static QAccessibleTextInterface *textOf(SourceView &view)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
        return iface ? iface->textInterface() : nullptr;
    }
    // Returns a vector of the recorded text events at each call, so a test that calls it several
    // times reads the recorder anew each time.
    std::vector<AccessibleEventRecorder::Seen> textChanges() const { return m_recorder->textChanges(); }
    // Applies the recorded text changes to the given text, as an assistive technology would, and
    // returns the text it would then believe the view holds.
    QString replayed(const QString &text) const { return m_recorder->replayed(text); }

    // The offset, unless it splits a pair, and its position convert both
    // ways, asked in the order given.
    static void expectConverts(SourceView &view, const QString &expected, int offset, bool positionFirst = true)
    {
        // A low surrogate is the second half of a character beyond the 16-bit range, and no byte
        // position stands between the two halves. The size check keeps at() in range when the
        // offset is the end of the text.
        if (offset < expected.size() && expected.at(offset).isLowSurrogate())
            return;
        SCOPED_TRACE(offset);
        // The position is the byte length of the UTF-8 before the offset. For "€x", offset 1 gives
        // position 3, since € takes three bytes.
        const long position = long(expected.left(offset).toUtf8().size());
        // Callers choose which lookup is asked first, so each conversion is checked both as the
        // first question at a place and as one that follows the other.
        if (positionFirst) {
            EXPECT_EQ(view.accessibility().positionOf(offset), position);
        }
        EXPECT_EQ(view.accessibility().offsetOf(position), offset);
        if (!positionFirst) {
            EXPECT_EQ(view.accessibility().positionOf(offset), position);
        }
    }

    // Offsets far apart across a long text match the text's own, both ways.
    static void expectOffsetsMatch(SourceView &view, const QString &expected, int step)
    {
        // The count is in UTF-16 units, so it must equal QString::size and not the byte count.
        QAccessibleTextInterface *accessible = textOf(view);
        EXPECT_EQ(accessible->characterCount(), expected.size());
        // The bound includes the size, so the end of the text is checked too whenever a step lands
        // on it.
        for (int offset = 0; offset <= expected.size(); offset += step) {
            if (offset < expected.size() && expected.at(offset).isLowSurrogate())
                continue;
            expectConverts(view, expected, offset);
            // The window is at most 20 units. When its end would split a pair it is widened by
            // one, so text() is never asked to cut a character in half.
            int end = std::min(offset + 20, int(expected.size()));
            if (end < expected.size() && expected.at(end).isLowSurrogate())
                ++end;
            EXPECT_EQ(accessible->text(offset, end), expected.mid(offset, end - offset));
        }
    }

    // Numbered lines of `format` ("%1" the number) up to `units` characters.
    static QString numberedLines(const char *format, qsizetype units)
    {
        QString text;
        // Whole lines are added until the size reaches `units`, so the result may pass it by up to
        // one line. The size is counted in UTF-16 units, not bytes.
        for (int i = 0; text.size() < units; ++i)
            text += QString::fromUtf8(format).arg(i);
        return text;
    }

    // Owned by the fixture, and alive only from SetUp to TearDown.
    std::unique_ptr<AccessibleEventRecorder> m_recorder;
};

// The samples cover UTF-8 characters of one to four bytes, a CRLF and the empty text. The
// four-byte ones become surrogate pairs, which is where offsets and byte positions differ most.
const char *const kSamples[] = {
    "plain ASCII\nsecond line\n",
    "caf\xc3\xa9 na\xc3\xafve\r\n\xc3\x84rger",                           // two-byte characters
    "\xe2\x82\xac 12\n\xe4\xb8\xad\xe6\x96\x87 text",                     // three-byte characters
    "smile \xf0\x9f\x98\x80 and \xf0\x9d\x84\x9e clef\n\xf0\x9f\x98\x80", // four-byte characters
    "",
};

TEST_F(SourceViewAccessibleTest, TheAccessibleTextIsTheDocumentsText)
{
    for (const char *sample : kSamples) {
        SCOPED_TRACE(sample);
        // A new view for each sample keeps the text and events of one sample from reaching the
        // next.
        SourceView view;
        view.show();
        const QString text = QString::fromUtf8(sample);
        view.SetText(text);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
        // All four interfaces must be present before any of them is used; ASSERT stops the test
        // here rather than going on to dereference a null.
        ASSERT_TRUE(iface && iface->textInterface() && iface->editableTextInterface() && iface->valueInterface());
        QAccessibleTextInterface *accessible = iface->textInterface();
        // characterCount is in UTF-16 units: in the smile sample each four-byte character counts
        // as two.
        EXPECT_EQ(accessible->characterCount(), text.size());
        EXPECT_EQ(accessible->text(0, accessible->characterCount()), text);
        EXPECT_EQ(iface->valueInterface()->currentValue().toString(), text);
        EXPECT_TRUE(iface->state().editable);
        EXPECT_TRUE(iface->state().multiLine);
    }
}

// Offsets at every character boundary map to the byte position of the same
// place and back; the caret set by offset lands there.
void expectRoundTrip(SourceView &view, QAccessibleTextInterface *accessible, const QString &text)
{
    // Every offset from 0 to the size, inclusive, is checked, skipping only the second halves of
    // pairs. Each one is converted both ways and then used to place the caret.
    for (int offset = 0; offset <= text.size(); ++offset) {
        if (offset < text.size() && text.at(offset).isLowSurrogate())
            continue;
        SCOPED_TRACE(offset);
        // For "café", offset 4 gives position 5, because é takes two bytes.
        const long position = long(text.left(offset).toUtf8().size());
        EXPECT_EQ(view.accessibility().positionOf(offset), position);
        EXPECT_EQ(view.accessibility().offsetOf(position), offset);
        // Placing the caret by offset must put the editor's own caret, which SCI_GETCURRENTPOS
        // reports in bytes, at the matching byte position.
        accessible->setCursorPosition(offset);
        EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), position);
        EXPECT_EQ(accessible->cursorPosition(), offset);
        // The tail read from each offset checks that a read starting where the caret was just put
        // begins at the right character.
        EXPECT_EQ(accessible->text(offset, text.size()), text.mid(offset));
    }
}

TEST_F(SourceViewAccessibleTest, OffsetsAndPositionsRoundTrip)
{
    for (const char *sample : kSamples) {
        SCOPED_TRACE(sample);
        SourceView view;
        view.show();
        const QString text = QString::fromUtf8(sample);
        view.SetText(text);
        expectRoundTrip(view, textOf(view), text);
    }
}

// The file holds code-page bytes that are not valid UTF-8, so the open must fall back to
// Windows-1252. The accessible side must then give the decoded characters, with positions counted
// in the UTF-8 bytes of that decoded text.
TEST_F(SourceViewAccessibleTest, AWindows1252DocumentCountsItsCharacters)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.txt"));
    const QByteArray bytes("caf\xe9 na\xefve \x80 \x93quoted\x94\r\nline two\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    SourceView view;
    view.show();
    ASSERT_TRUE(view.OpenFile(path));
    // The rest of the test is only meaningful if the fallback happened, hence ASSERT rather than
    // EXPECT.
    ASSERT_EQ(view.fileEncoding(), TextCodec::Encoding::Windows1252);
    const QString text = TextCodec::fromWindows1252(bytes);
    QAccessibleTextInterface *accessible = textOf(view);
    ASSERT_TRUE(accessible);
    // The whole accessible text is compared with the code-page decoding of the same bytes.
    EXPECT_EQ(accessible->text(0, accessible->characterCount()), text);
    expectRoundTrip(view, accessible, text);
}

TEST_F(SourceViewAccessibleTest, TypingAndDeletingInTheMiddleUpdateTextAndCaret)
{
    SourceView view;
    view.show();
    // The line mixes a three-byte €, a four-byte emoji and a two-byte é, so offsets, characters
    // and bytes all differ.
    const QString start = QString::fromUtf8("\xe2\x82\xac one\n\xf0\x9f\x98\x80 two caf\xc3\xa9\nthree");
    view.SetText(start);
    ASSERT_TRUE(view.SetCaretPos(1, 5)); // after "😀 two"
    QAccessibleTextInterface *accessible = textOf(view);
    const int caret = accessible->cursorPosition();
    EXPECT_EQ(caret, 12);
    // Clearing here makes the counts below cover only the key press.
    m_recorder->clear();

    // The key event carries the text "é", which the view inserts at the caret.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(&view, &typed);
    QString expected = start.left(caret) + QStringLiteral("é") + start.mid(caret);
    EXPECT_EQ(view.Text(), expected);
    EXPECT_EQ(accessible->text(0, accessible->characterCount()), expected);
    EXPECT_EQ(accessible->cursorPosition(), caret + 1);
    // A single typed character must produce exactly one insertion event, placed at the old caret.
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(textChanges().front().type, QAccessible::TextInserted);
    EXPECT_EQ(textChanges().front().position, caret);
    EXPECT_EQ(textChanges().front().inserted, QStringLiteral("é"));
    // The caret event may arrive after the insertion is handled, so the test waits until the last
    // event seen is a caret move to just after the é.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return !m_recorder->seen().empty() && m_recorder->seen().back().type == QAccessible::TextCaretMoved
               && m_recorder->seen().back().position == caret + 1;
    }));

    m_recorder->clear();
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Backspace);
    // The first backspace takes the é and the second takes the "o" of "two" before the caret. The
    // text is therefore the start without that o, and the caret ends one unit left of where it
    // began.
    expected = start.left(caret - 1) + start.mid(caret);
    EXPECT_EQ(accessible->text(0, accessible->characterCount()), expected);
    EXPECT_EQ(accessible->cursorPosition(), caret - 1);
    // One removal event per key; the last one removes the "o" at caret - 1.
    ASSERT_EQ(textChanges().size(), 2u);
    EXPECT_EQ(textChanges().back().type, QAccessible::TextRemoved);
    EXPECT_EQ(textChanges().back().position, caret - 1);
    EXPECT_EQ(textChanges().back().removed, QStringLiteral("o"));
    // Replaying both removals on the text as it stood after typing must give the text the view now
    // holds.
    EXPECT_EQ(replayed(start.left(caret) + QStringLiteral("é") + start.mid(caret)), expected);

    // Through the accessible object itself.
    auto *editable = QAccessible::queryAccessibleInterface(&view)->editableTextInterface();
    m_recorder->clear();
    // The text before the two edits is kept so that the replay below can start from it.
    const QString before = view.Text();
    editable->insertText(2, QStringLiteral("𝄞"));
    // Inserting at unit 2 lands just after "€ ". Deleting unit 0 then takes the €, which is a
    // single unit, leaving " 𝄞" followed by the old text from unit 2.
    editable->deleteText(0, 1);
    expected = QStringLiteral(" 𝄞") + before.mid(2);
    EXPECT_EQ(view.Text(), expected);
    EXPECT_EQ(accessible->text(0, accessible->characterCount()), expected);
    // Replaying the insertion and the deletion in order must give the same result as the view.
    EXPECT_EQ(replayed(before), expected);
}

TEST_F(SourceViewAccessibleTest, ReplaceAllIsOneChangeAndOneUndoStep)
{
    SourceView view;
    view.show();
    QString text;
    // Each of the 200 lines holds "inline" twice, once in code and once in the comment, which
    // makes the 400 replacements counted below.
    for (int i = 0; i < 200; ++i)
        text += QString::fromUtf8("static inline int f%1(void) { return 1; } /* \xe2\x82\xac inline */\n").arg(i);
    view.SetText(text);
    // The command opens the find dialog, which findDialog() then returns.
    EXPECT_TRUE(view.ExecuteCmd(SourceView::CmdFindReplace));
    SourceViewFindDialog *dialog = view.findDialog();
    ASSERT_TRUE(dialog);
    dialog->setFindText(QStringLiteral("inline"));
    dialog->setReplaceText(QStringLiteral("INLINE"));
    m_recorder->clear();
    EXPECT_EQ(dialog->replaceAll(), 400);
    QString expected = text;
    expected.replace(QStringLiteral("inline"), QStringLiteral("INLINE"));
    EXPECT_EQ(view.Text(), expected);
    // All 400 replacements together are told as a single TextUpdated event, not one event per
    // match.
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(textChanges().front().type, QAccessible::TextUpdated);
    EXPECT_EQ(replayed(text), expected);
    EXPECT_EQ(textOf(view)->text(0, textOf(view)->characterCount()), expected);

    m_recorder->clear();
    // One undo restores the whole text, and it too is told as one change that replays back to the
    // original.
    view.Undo();
    EXPECT_EQ(view.Text(), text);
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(expected), text);
}

// A long Replace All lets the window's events be handled between its
// slices, a screen reader's questions among them: they are answered from the
// text as it is then, and the edit is still one change told once it ends.
TEST_F(SourceViewAccessibleTest, ASlicedReplaceAllIsStillOneChange)
{
    SourceView view;
    view.show();
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QString::fromUtf8("line %1 \xe2\x82\xac inline\n").arg(i);
    view.SetText(text);
    // With the undo history emptied, the Replace All is the only step left to undo, so the single
    // Undo below must bring the original text back.
    view.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // Slices of 0 ms hand control back to the event loop as often as the replace allows, so the
    // timer below gets its turns while the replace runs.
    view.setReplaceAllSliceMs(0);
    QString expected = text;
    expected.replace(QStringLiteral("inline"), QStringLiteral("INLINE"));
    m_recorder->clear();
    int questions = 0;
    size_t changesWhileRunning = 0;
    QTimer reader;
    // A zero-interval timer fires whenever the event loop runs, including between the slices of
    // the replace.
    reader.setInterval(0);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        // Ticks that come after the replace has ended are ignored, so `questions` counts only the
        // questions asked during it.
        if (!view.isReplacingAll())
            return;
        ++questions;
        // Adding up the events seen at each question stays 0 only if no text event has been sent
        // before the edit ends.
        changesWhileRunning += textChanges().size();
        QAccessibleTextInterface *accessible = textOf(view);
        const int count = accessible->characterCount();
        // In the middle of the edit, the accessible text must equal the document as it is at that
        // moment, partly replaced.
        EXPECT_EQ(accessible->text(0, count), view.Text());
    });
    reader.start();
    // There is one "inline" on each of the 300 lines.
    EXPECT_EQ(view.ReplaceAll(QStringLiteral("inline"), QStringLiteral("INLINE"), true), 300);
    reader.stop();
    // At least one question must have fallen between slices; otherwise the checks inside the timer
    // tested nothing.
    EXPECT_GT(questions, 0);
    EXPECT_EQ(changesWhileRunning, 0u);
    EXPECT_EQ(view.Text(), expected);
    // Once the replace is over, the whole edit is told exactly once.
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(text), expected);
    EXPECT_EQ(textOf(view)->text(0, textOf(view)->characterCount()), expected);

    m_recorder->clear();
    view.Undo();
    EXPECT_EQ(view.Text(), text);
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(expected), text);
}

TEST_F(SourceViewAccessibleTest, ASetTextOrPasteIsOneChange)
{
    SourceView view;
    view.show();
    view.SetText(QStringLiteral("old\ntext"));
    m_recorder->clear();
    // Replacing the whole text is told as one change, not as a removal followed by an insertion.
    view.SetText(QStringLiteral("new\ntext\nlonger"));
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(QStringLiteral("old\ntext")), QStringLiteral("new\ntext\nlonger"));

    ASSERT_TRUE(view.SetSelection(1, 0, 1, 4));
    m_recorder->clear();
    // Replacing the selection is both a deletion and an insertion, yet it must be told once.
    view.SetSelText(QStringLiteral("pasted"));
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(QStringLiteral("new\ntext\nlonger")), QStringLiteral("new\npasted\nlonger"));
}

TEST_F(SourceViewAccessibleTest, TextUnitsAroundAnOffsetComeFromItsLine)
{
    SourceView view;
    view.show();
    view.SetText(QString::fromUtf8("first line\nsecond \xf0\x9f\x98\x80 word\nlast"));
    QAccessibleTextInterface *accessible = textOf(view);
    struct Case {
        int offset;
        QAccessible::TextBoundaryType boundary;
        const char *expected;
        int start, end;
    };
    // In each case the offset falls inside the unit asked for. Offset 18 is the emoji's first
    // unit, so its character boundary covers both halves, 18 to 20.
    const Case cases[] = {
        {3, QAccessible::LineBoundary, "first line\n", 0, 11},
        {13, QAccessible::LineBoundary, "second \xf0\x9f\x98\x80 word\n", 11, 26},
        {27, QAccessible::LineBoundary, "last", 26, 30},
        {13, QAccessible::WordBoundary, "second", 11, 17},
        {18, QAccessible::CharBoundary, "\xf0\x9f\x98\x80", 18, 20},
        {0, QAccessible::CharBoundary, "f", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        // Starting from -1 makes a call that never sets the bounds fail the checks below.
        int start = -1;
        int end = -1;
        EXPECT_EQ(accessible->textAtOffset(c.offset, c.boundary, &start, &end), QString::fromUtf8(c.expected));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    int start = -1;
    int end = -1;
    EXPECT_EQ(accessible->textAfterOffset(3, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8("second \xf0\x9f\x98\x80 word\n"));
    EXPECT_EQ(accessible->textBeforeOffset(13, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("first line\n"));
    // These are the bounds set by the last call, textBeforeOffset.
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 11));
}

} // namespace

namespace {

// A text over several of the index's 64 KB stretches, edited in the middle:
// offsets far from the start still match the text's own.
TEST_F(SourceViewAccessibleTest, ALongTextKeepsItsOffsetsThroughEdits)
{
    SourceView view;
    view.show();
    // About 150000 units, and more UTF-8 bytes than that because of é, € and the emoji, so the
    // text spans several of the index's stretches.
    QString text = numberedLines("line %1 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 end\n", 150000);
    view.SetText(text);
    // A step of 7919 does not line up with the line length, so the checked offsets land at varied
    // places within lines.
    expectOffsetsMatch(view, text, 7919);
    auto *editable = QAccessible::queryAccessibleInterface(&view)->editableTextInterface();
    const int middle = int(text.indexOf(QStringLiteral("line 2000 ")));
    editable->insertText(middle, QString::fromUtf8("\xf0\x9f\x98\x80\xc3\xa9 inserted\n"));
    // The same insertion is made to the local copy, which the view's offsets are then checked
    // against.
    text.insert(middle, QString::fromUtf8("\xf0\x9f\x98\x80\xc3\xa9 inserted\n"));
    expectOffsetsMatch(view, text, 7919);
    // deleteText takes a start and an end offset, while QString::remove takes a start and a
    // length, so both remove the same 10000 units.
    editable->deleteText(middle - 5000, middle + 5000);
    text.remove(middle - 5000, 10000);
    expectOffsetsMatch(view, text, 7919);
    EXPECT_EQ(view.Text(), text);
}

} // namespace

namespace {

// Keys that make several edits are one change each: a paste over a
// selection, the undo of a Replace All, a new line and its indentation.
TEST_F(SourceViewAccessibleTest, AKeysEditsAreOneChange)
{
    SourceView view;
    view.show();
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QString::fromUtf8("    inline int f%1(); // \xe2\x82\xac\n").arg(i);
    view.SetText(text);
    // Focus lets the keyClick calls below act as typed keys in the view.
    view.setFocus();

    ASSERT_TRUE(view.SetSelection(1, 4, 2, 10));
    const QString selected = view.SelText();
    QApplication::clipboard()->setText(QString::fromUtf8("pasted \xf0\x9f\x98\x80\nover"));
    m_recorder->clear();
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QString expected = text;
    // The selected text is located in the original by indexOf and swapped for the clipboard text.
    expected.replace(expected.indexOf(selected), selected.size(), QString::fromUtf8("pasted \xf0\x9f\x98\x80\nover"));
    EXPECT_EQ(view.Text(), expected);
    ASSERT_EQ(textChanges().size(), 1u);
    // A paste over a selection both deletes and inserts, yet it is told as one TextUpdated event.
    EXPECT_EQ(textChanges().front().type, QAccessible::TextUpdated);
    EXPECT_EQ(replayed(text), expected);

    const QString pasted = expected;
    // The count is the number of "inline" left after the paste: 48 of the 50, since the selection
    // took two.
    EXPECT_EQ(view.ReplaceAll(QStringLiteral("inline"), QStringLiteral("INLINE"), true),
              int(pasted.count(QStringLiteral("inline"))));
    m_recorder->clear();
    // Ctrl+Z undoes the whole Replace All as one change.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.Text(), pasted);
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(QString(pasted).replace(QStringLiteral("inline"), QStringLiteral("INLINE"))), pasted);
    // The caret event may come later than the text event, so the test waits for a caret move to
    // wherever the accessible caret now is.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return !m_recorder->seen().empty() && m_recorder->seen().back().type == QAccessible::TextCaretMoved
               && m_recorder->seen().back().position == textOf(view)->cursorPosition();
    }));

    // Return on an indented line: the line break and the new line's
    // indentation (a tab as wide as the four blanks).
    ASSERT_TRUE(view.SetCaretPos(0, 4));
    // Only the Return key's events are counted from here.
    m_recorder->clear();
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(textChanges().front().type, QAccessible::TextInserted);
    EXPECT_EQ(textChanges().front().inserted, QStringLiteral("\n\t"));
    EXPECT_EQ(textChanges().front().position, 4);
    // After the Return, the accessible text must still match the view.
    EXPECT_EQ(textOf(view)->text(0, textOf(view)->characterCount()), view.Text());
}

// A script's Replace All, reached by name: one undo step and one change per
// call, the find dialog's last search left as it was; a read-only text is
// left alone.
TEST_F(SourceViewAccessibleTest, TheMemberReplaceAllIsOneChangeAndOneUndoStep)
{
    // A search text set beforehand, which must still be there after all the calls below.
    SourceViewSearch::current().text = QStringLiteral("kept");
    SourceView view;
    view.show();
    const QString text = QString::fromUtf8("Inline inline INLINE inlined \xc3\xa9inline\n");
    struct Case {
        bool matchCase, wholeWord, regularExpression;
        const char *find;
        int count;
        const char *result;
    };
    // With case ignored, all five forms match. With case matched, only "inline", "inlined" and
    // "éinline" match. As a whole word, only the lone "inline" matches. The expression also
    // matches the "inline" after é. "absent" matches nothing and leaves the text unchanged.
    const Case cases[] = {
        {false, false, false, "inline", 5, "x x x xd \xc3\xa9x\n"},
        {true, false, false, "inline", 3, "Inline x INLINE xd \xc3\xa9x\n"},
        {true, true, false, "inline", 1, "Inline x INLINE inlined \xc3\xa9inline\n"},
        {true, false, true, "\\bin[a-z]+", 3, "Inline x INLINE x \xc3\xa9x\n"},
        {true, false, false, "absent", 0, "Inline inline INLINE inlined \xc3\xa9inline\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.find);
        // Each case starts from the same text with an empty undo history, so Undo and CanUndo
        // reflect only the call under test.
        view.SetText(text);
        view.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        m_recorder->clear();
        int count = -1;
        // The method is reached by its name through the meta-object, as a script would reach it.
        // Its arguments are the find text, the replacement, match case, whole word and regular
        // expression.
        ASSERT_TRUE(QMetaObject::invokeMethod(&view, "ReplaceAll", Q_RETURN_ARG(int, count),
                                              Q_ARG(QString, QString::fromLatin1(c.find)),
                                              Q_ARG(QString, QStringLiteral("x")), Q_ARG(bool, c.matchCase),
                                              Q_ARG(bool, c.wholeWord), Q_ARG(bool, c.regularExpression)));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(view.Text(), QString::fromUtf8(c.result));
        // One event when anything was replaced, none when nothing matched.
        EXPECT_EQ(textChanges().size(), c.count > 0 ? 1u : 0u);
        EXPECT_EQ(replayed(text), view.Text());
        // Something can be undone only after a replacement, and one Undo restores the text and
        // empties the history again.
        EXPECT_EQ(view.CanUndo(), c.count > 0);
        view.Undo();
        EXPECT_EQ(view.Text(), text);
        EXPECT_FALSE(view.CanUndo());
    }
    // The calls by name do not touch the find dialog's remembered search text.
    EXPECT_EQ(SourceViewSearch::current().text, QStringLiteral("kept"));

    view.setReadOnly(true);
    // A read-only view replaces nothing and reports 0.
    EXPECT_EQ(view.ReplaceAll(QStringLiteral("inline"), QStringLiteral("x")), 0);
    EXPECT_EQ(view.Text(), text);
}

// A bulk edit over a text of many index stretches moves the index once at its
// end; a question asked in the middle of one gets the text as it then is.
TEST_F(SourceViewAccessibleTest, ABulkEditKeepsTheOffsetsOfALongText)
{
    SourceView view;
    view.show();
    // The text is about 200000 units, many times the bytes of one 64 KB stretch once é and the
    // emoji are counted.
    QString text = numberedLines("%1 inline \xf0\x9f\x98\x80 caf\xc3\xa9\n", 200000);
    view.SetText(text);
    QAccessibleTextInterface *accessible = textOf(view);
    // Asking about offsets as far as the end first makes the index cover the whole text before the
    // bulk edit moves it.
    expectOffsetsMatch(view, text, 4999); // the index is laid out to the end
    // The selection is collapsed at the very start before the replace.
    ASSERT_TRUE(view.SetSelection(0, 0, 0, 0));
    m_recorder->clear();
    // The replacement grows by more than a stretch of the index in all.
    view.ReplaceAll(QStringLiteral("inline"), QString::fromUtf8("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"), true);
    QString expected = text;
    expected.replace(QStringLiteral("inline"), QString::fromUtf8("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"));
    ASSERT_EQ(view.Text(), expected);
    // The whole bulk edit is told as one change.
    ASSERT_EQ(textChanges().size(), 1u);
    EXPECT_EQ(replayed(text), expected);
    expectOffsetsMatch(view, expected, 4999);

    // Asked while the edit goes on, before each insertion after the first:
    // the count is that of the text as it is at that moment.
    int insertions = 0;
    std::vector<int> counts;
    std::vector<int> textCounts;
    // SCN_MODIFIED with SC_MOD_BEFOREINSERT fires before each insertion, while the document still
    // lacks it, which is the middle of the bulk edit.
    const QMetaObject::Connection connection = QObject::connect(
        &view, &QsciScintillaBase::SCN_MODIFIED, &view,
        [&](int, int type, const char *, int, int, int, int, int, int, int) {
            // From the second insertion on, the accessible count is recorded next to the UTF-16
            // count of the document's bytes at that same moment.
            if ((type & QsciScintillaBase::SC_MOD_BEFOREINSERT) && ++insertions >= 2) {
                counts.push_back(accessible->characterCount());
                textCounts.push_back(int(QString::fromUtf8(view.documentBytes()).size()));
            }
        });
    // The reverse replace turns each three-unit "€€€" back into the six-unit "inline", which moves
    // later offsets during the edit.
    view.ReplaceAll(QString::fromUtf8("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"), QStringLiteral("inline"), true);
    QObject::disconnect(connection);
    // At least two questions must have been asked during the edit for the comparison to mean
    // anything.
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts, textCounts);
    EXPECT_EQ(view.Text(), text);
    // Two events since the clear, one for each Replace All.
    ASSERT_EQ(textChanges().size(), 2u);
    EXPECT_EQ(replayed(text), text);
    expectOffsetsMatch(view, text, 4999);
}

} // namespace

namespace {

// A bulk edit over more than a megabyte is told by its place and its lengths
// only; the view itself then reads as the document, and an assistive
// technology applying the event keeps the text around the change and its length.
TEST_F(SourceViewAccessibleTest, AHugeReplaceAllIsToldByItsPlaceAndLengths)
{
    // "INLINE" keeps the text's length, while "€😀" is 3 units in place of 6, so the two cases move
    // later offsets differently.
    const QString replacements[] = {QStringLiteral("INLINE"), QString::fromUtf8("\xe2\x82\xac\xf0\x9f\x98\x80")};
    for (const QString &replacement : replacements) {
        SCOPED_TRACE(replacement.toStdString());
        SourceView view;
        view.show();
        QString text = QString::fromUtf8("caf\xc3\xa9 head\n");
        // Lines are added until the text passes 1.2 million units, well over a megabyte, with one
        // "inline" on each line.
        for (int i = 0; text.size() < 1200000; ++i)
            text += QString::fromUtf8("%1 static inline int f(void) \xf0\x9f\x98\x80 caf\xc3\xa9\n").arg(i);
        text += QStringLiteral("tail\n");
        view.SetText(text);
        ASSERT_TRUE(view.SetSelection(0, 0, 0, 0));
        m_recorder->clear();
        QString expected = text;
        expected.replace(QStringLiteral("inline"), replacement);
        EXPECT_GT(view.ReplaceAll(QStringLiteral("inline"), replacement, true), 20000);
        ASSERT_EQ(view.Text(), expected);
        QAccessibleTextInterface *accessible = textOf(view);
        ASSERT_EQ(accessible->characterCount(), expected.size());
        EXPECT_EQ(accessible->text(0, accessible->characterCount()), expected);

        ASSERT_EQ(textChanges().size(), 1u);
        const AccessibleEventRecorder::Seen change = textChanges().front();
        EXPECT_EQ(change.type, QAccessible::TextUpdated);
        // The change spans from the start of the first match to the end of the last; "inline" is 6
        // units long.
        const int first = int(text.indexOf(QStringLiteral("inline")));
        const int last = int(text.lastIndexOf(QStringLiteral("inline")));
        EXPECT_EQ(change.position, first);
        EXPECT_EQ(change.removed.size(), last + 6 - first);
        // The inserted length is the removed length plus the change in the text's length. With
        // "€😀", each match shrinks the text by 3 units.
        EXPECT_EQ(change.inserted.size(), change.removed.size() + (expected.size() - text.size()));
        const QString replayedText = replayed(text);
        // Because the change is told only by its place and lengths, the replay must match the
        // expected text exactly outside the changed span, and in its length.
        ASSERT_EQ(replayedText.size(), expected.size());
        EXPECT_EQ(replayedText.left(first), expected.left(first));
        EXPECT_EQ(replayedText.right(text.size() - last - 6), expected.right(text.size() - last - 6));
        // What a screen reader reads of the change is the view's own text.
        EXPECT_EQ(accessible->text(first, first + 40), expected.mid(first, 40));
    }
}

} // namespace

namespace {

// Opening a file is one change, whatever the view held: its text as the
// change's when short, only its length (blanks, not a copy of the file) when
// long; afterwards the view reads as the file.
TEST_F(SourceViewAccessibleTest, OpeningAFileIsOneChangeOfItsLength)
{
    // About 1.1 million units, which is long enough to be told by length only.
    const QString longText = numberedLines("%1 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 line\n", 1100000);
    const QString shortText = QString::fromUtf8("first caf\xc3\xa9\n\xf0\x9f\x98\x80 second\n");
    // A long file that turns out not to be UTF-8 near its end is read again.
    const QByteArray longWindows1252 = numberedLines("%1 plain line\n", 1100000).toLatin1() + "caf\xe9 \x80 end\n";
    struct Case {
        const char *name;
        QString before;
        QByteArray bytes;
        QString text;
        bool toldByLength;
    };
    const Case cases[] = {
        {"short into an empty view", {}, shortText.toUtf8(), shortText, false},
        {"short over a text", QStringLiteral("old\ntext"), shortText.toUtf8(), shortText, false},
        {"long into an empty view", {}, longText.toUtf8(), longText, true},
        {"long Windows-1252 over a text", QStringLiteral("old\ntext"), longWindows1252,
         TextCodec::fromWindows1252(longWindows1252), true},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is reused by each case, and Truncate drops the previous case's bytes.
        const QString path = folder.filePath(QStringLiteral("opened.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const QString &text = c.text;
        SourceView view;
        view.show();
        // An empty `before` leaves a new view empty, which makes the change an insertion rather
        // than an update.
        if (!c.before.isEmpty())
            view.SetText(c.before);
        m_recorder->clear();
        ASSERT_TRUE(view.OpenFile(path));
        ASSERT_EQ(view.Text(), text);

        ASSERT_EQ(textChanges().size(), 1u);
        const AccessibleEventRecorder::Seen change = textChanges().front();
        // An open into an empty view is told as an insertion, and an open over existing text as an
        // update at offset 0.
        EXPECT_EQ(change.type, c.before.isEmpty() ? QAccessible::TextInserted : QAccessible::TextUpdated);
        EXPECT_EQ(change.position, 0);
        EXPECT_EQ(change.removed, c.before);
        ASSERT_EQ(change.inserted.size(), text.size());
        if (c.toldByLength) {
            // A long file is told as blanks of the file's length, not as its characters.
            EXPECT_EQ(change.inserted, QString(text.size(), QLatin1Char(' ')));
        } else {
            EXPECT_EQ(change.inserted, text);
        }
        QAccessibleTextInterface *accessible = textOf(view);
        ASSERT_EQ(accessible->characterCount(), text.size());
        // Reading both ends of the text checks that the view itself, not the event, holds the
        // file.
        EXPECT_EQ(accessible->text(0, 40), text.left(40));
        EXPECT_EQ(accessible->text(text.size() - 40, text.size()), text.right(40));
    }
}

// Characters counted eight bytes at a time match the text's own count, for
// every start and end on a character boundary, across the counter's batches.
TEST_F(SourceViewAccessibleTest, CharacterUnitsOfAnyStretchMatchTheText)
{
    QString text;
    const char *const pieces[] = {"a", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "plain ascii run ", "\n"};
    // The index (i * 7 + i / 5) mod 6 mixes the pieces in a shifting order until the UTF-8 passes
    // 2600 bytes.
    for (int i = 0; text.toUtf8().size() < 2600; ++i)
        text += QString::fromUtf8(pieces[(i * 7 + i / 5) % std::size(pieces)]);
    const QByteArray bytes = text.toUtf8();
    std::vector<int> boundaries;
    // A byte starts a character unless its top two bits are 10, which marks a UTF-8 continuation
    // byte. The end of the bytes counts as a boundary too.
    for (int at = 0; at <= bytes.size(); ++at)
        if (at == bytes.size() || (static_cast<unsigned char>(bytes.at(at)) & 0xC0) != 0x80)
            boundaries.push_back(at);
    // Starts are the first 24 boundaries and ends are every boundary from there on, so stretches
    // of every length meet the counter's eight-byte batches and their leftovers.
    for (size_t first = 0; first < 24; ++first) {
        for (size_t last = first; last < boundaries.size(); ++last) {
            const int start = boundaries[first];
            const int end = boundaries[last];
            // unitsOf must give QString's UTF-16 count: an emoji's 4 bytes count as 2 units, and
            // é's 2 bytes as 1.
            ASSERT_EQ(SourceViewCharacterIndex::unitsOf(bytes.constData() + start, end - start),
                      QString::fromUtf8(bytes.constData() + start, end - start).size())
                << start << ".." << end;
        }
    }
}

// Questions in any order, far apart and close together, before and after an
// edit, get the text's own offsets and positions.
TEST_F(SourceViewAccessibleTest, OffsetsAskedBackwardsAndCloseTogetherMatch)
{
    SourceView view;
    view.show();
    // About 160000 units, so offsets far from the start lie many stretches in.
    QString text = numberedLines("row %1 \xf0\x9f\x98\x80 na\xc3\xafve \xe2\x82\xac\n", 160000);
    view.SetText(text);
    // Here positionFirst defaults to false, the reverse of expectConverts' own default.
    auto expectAt = [&](int offset, bool positionFirst = false) { expectConverts(view, text, offset, positionFirst); };
    // Offsets are checked from the end back to the start in steps of 6007, and odd offsets ask for
    // the position first.
    for (int offset = int(text.size()); offset >= 0; offset -= 6007)
        expectAt(offset, offset % 2);
    const int middle = int(text.size()) / 2;
    // The offsets go middle, +1, -2, +3, -4 and so on, closing in around the middle, and the order
    // of the two questions switches every two steps.
    for (int step = 0; step < 120; ++step)
        expectAt(middle + (step % 2 ? step : -step), step % 4 < 2);
    // Typed in the middle: the questions of a key come close to it.
    auto *editable = QAccessible::queryAccessibleInterface(&view)->editableTextInterface();
    // If the middle falls on the second half of a pair, the start moves back one unit so that no
    // insertion goes between two halves.
    int at = middle - (text.at(middle).isLowSurrogate() ? 1 : 0);
    for (int key = 0; key < 20; ++key) {
        // Every third key types the emoji, which is two units; the others type "x".
        const QString typed = key % 3 ? QStringLiteral("x") : QString::fromUtf8("\xf0\x9f\x98\x80");
        editable->insertText(at, typed);
        text.insert(at, typed);
        at += int(typed.size());
        // After each key, the caret offset and a point 3 units before it are checked, which are
        // close to the edit.
        expectAt(at);
        expectAt(at - 3);
    }
    // After 20 insertions the view's text must equal the local copy.
    EXPECT_EQ(view.Text(), text);
    for (int offset = 0; offset <= text.size(); offset += 9001)
        expectAt(offset);
}

} // namespace
