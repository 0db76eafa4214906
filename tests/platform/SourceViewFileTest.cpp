/*
 * Loads files into a SourceView and saves them back. It checks the encoding found (UTF-8, UTF-8
 * with its mark, or Windows-1252 when the bytes are not valid UTF-8) and byte-for-byte round trips
 * of unedited files, including files spanning several kFileBlock blocks or many lines. It also
 * checks zero bytes, the line ends that new lines take, the switch to UTF-8 when typed text leaves
 * the code page, and failed opens and saves. Further cases cover saving through a link, printing
 * to a PDF file, and the codes carried by mouse and focus signals.
 */
#include "SourceViewFixtures.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QFileInfo>
#include <QSignalSpy>

using namespace SourceViewFixtures;

namespace {

// One file to load: its raw bytes, the encoding OpenFile should detect, and a prefix of the text
// the view then holds.
struct RoundTripCase {
    const char *name;
    QByteArray bytes;
    TextCodec::Encoding encoding;
    const char *textStart; // what the view shows first
};

std::ostream &operator<<(std::ostream &out, const RoundTripCase &c)
{
    return out << c.name;
}

// Lines as the control counts them: CR LF, LF and a lone CR each end one.
int lineCount(const QByteArray &bytes)
{
    // Lines are ends + 1, so an empty file has one line and a final line end adds an empty last
    // line. For "a\r\nb\nc\rd", the CR LF counts once at its LF, the lone LF counts once and the
    // CR before 'd' counts once: 3 ends, so 4 lines.
    int ends = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A CR counts only when it is the last byte or is not followed by LF, so a CR LF pair is
        // counted once.
        if (bytes.at(i) == '\n' || (bytes.at(i) == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n')))
            ++ends;
    }
    return ends + 1;
}

class RoundTripTest : public SourceViewTest, public testing::WithParamInterface<RoundTripCase>
{};

TEST_P(RoundTripTest, AnUneditedFileIsSavedBackByteForByte)
{
    const RoundTripCase &c = GetParam();
    const QString path = TestSupport::writeFile(QStringLiteral("doc.txt"), c.bytes);
    SourceView view;
    // Spies on Change; loading a file must emit it exactly once.
    QSignalSpy changes(&view, &SourceView::Change);
    ASSERT_TRUE(view.OpenFile(path)) << view.LastError().toStdString();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(view.fileEncoding(), c.encoding);
    EXPECT_TRUE(view.Text().startsWith(QString::fromUtf8(c.textStart)));
    // Every line is there, the caret at the start, nothing to undo.
    EXPECT_EQ(view.lines(), lineCount(c.bytes));
    int line = -1, index = -1;
    view.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(view.isUndoAvailable());
    // Saving the unedited text back to its own file must give the original bytes, with the
    // encoding, the mark and the line ends unchanged.
    ASSERT_TRUE(view.SaveFile(path, true)) << view.LastError().toStdString();
    EXPECT_EQ(TestSupport::readFile(path), c.bytes);
    const QString copy = TestSupport::path(QStringLiteral("copy.auto"));
    // The copy is checked against the view's text, not against the original bytes.
    ASSERT_TRUE(view.SaveFile(copy, false));
    EXPECT_TRUE(SourceViewFixtures::copyHoldsTextOf(copy, view));
}

// Several cases place a sequence across a block boundary. After kFileBlock - 1 'a' bytes, a
// two-byte sequence has one byte in each block. After kFileBlock - 2 bytes, a four-byte sequence
// spans bytes kFileBlock - 2 to kFileBlock + 1. One bad byte in the third block, or an unfinished
// sequence at the very end, makes the whole file Windows-1252, and the mark's bytes then stay in
// the text. The mark's 3 bytes plus kFileBlock - 3 'x' bytes make the final sequence start exactly
// at the second block.
const RoundTripCase kRoundTrips[] = {
    {"Windows1252CrLf", QByteArray("caf\xe9 na\xefve \x80\r\nline two\r\n"), TextCodec::Encoding::Windows1252,
     "café naïve €\r\n"},
    {"Utf8CrLf", QByteArray("caf\xc3\xa9\r\nzwei\r\n\r\n"), TextCodec::Encoding::Utf8, "café\r\n"},
    {"Utf8WithBom", QByteArray("\xef\xbb\xbfx = 1\ny = 2\n"), TextCodec::Encoding::Utf8WithBom, "x = 1\n"},
    {"MixedLineEnds", QByteArray("a\r\nb\nc\rd"), TextCodec::Encoding::Utf8, "a\r\nb\nc\rd"},
    {"NulBytes", QByteArray("a\0b\nc", 5), TextCodec::Encoding::Utf8, "a"},
    {"Empty", QByteArray(), TextCodec::Encoding::Utf8, ""},
    // Files of more than one block: the check and the fallback see the whole file.
    {"Utf8SplitBetweenBlocks", QByteArray(SourceView::kFileBlock - 1, 'a') + "\xc3\xa9\r\n" + QByteArray(99, 'b'),
     TextCodec::Encoding::Utf8, "aaaa"},
    {"FourBytesAtTheBlockEnd", QByteArray(SourceView::kFileBlock - 2, 'a') + "\xf0\x9f\x98\x80\n",
     TextCodec::Encoding::Utf8, "aaaa"},
    {"Windows1252InTheLastBlock", QByteArray(2 * SourceView::kFileBlock + 5, 'a') + "caf\xe9\r\n",
     TextCodec::Encoding::Windows1252, "aaaa"},
    {"OpenSequenceAtTheEnd", QByteArray(SourceView::kFileBlock, 'a') + "\xe2\x82", TextCodec::Encoding::Windows1252,
     "aaaa"},
    {"BomThenWindows1252", "\xef\xbb\xbf" + QByteArray(SourceView::kFileBlock, 'x') + "\xe9",
     TextCodec::Encoding::Windows1252, "\xc3\xaf\xc2\xbb\xc2\xbfxxx"},
    {"BomAndWholeBlocks", "\xef\xbb\xbf" + QByteArray(SourceView::kFileBlock - 3, 'x') + "\xc3\xa9",
     TextCodec::Encoding::Utf8WithBom, "xxx"},
    // Files of many lines, whose table of lines is made ready before the text comes.
    {"ManyLines", QByteArray("x = 1;\n").repeated(70000), TextCodec::Encoding::Utf8, "x = 1;\n"},
    {"ManyCrLfLinesWithoutAFinalEnd", QByteArray("ab\r\n").repeated(70000) + "end", TextCodec::Encoding::Utf8,
     "ab\r\nab"},
    {"ManyCrLinesInWindows1252", QByteArray("caf\xe9\r").repeated(70000), TextCodec::Encoding::Windows1252,
     "café\rcafé"},
    {"ManyLinesWithBomAndNulBytes", "\xef\xbb\xbf" + QByteArray("a\0\n", 3).repeated(70000),
     TextCodec::Encoding::Utf8WithBom, "a"},
    {"ManyLinesThenWindows1252", QByteArray(2 * SourceView::kFileBlock, '\n') + "\x80",
     TextCodec::Encoding::Windows1252, "\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

// The text and the file's bytes that a save or an upload takes hold every
// zero byte, in the file's encoding; an empty text gives none.
TEST_F(SourceViewTest, TheTextAndTheFilesBytesKeepZeroBytes)
{
    // For each file, fileBytes() must equal the file's bytes, mark included, and documentBytes()
    // must equal the text's UTF-8.
    const struct {
        const char *name;
        QByteArray bytes;
        TextCodec::Encoding encoding;
        QString text;
    } cases[] = {
        {"utf-8", QByteArray("head\0t\xC3\xA9il", 10), TextCodec::Encoding::Utf8,
         QStringLiteral("head") + QChar(0) + QStringLiteral("t\u00e9il")},
        {"utf-8 with its mark", QByteArray("\xEF\xBB\xBF\0\0two\0", 9), TextCodec::Encoding::Utf8WithBom,
         QString(QChar(0)) + QChar(0) + QStringLiteral("two") + QChar(0)},
        {"windows-1252", QByteArray("caf\xE9\0end\0", 9), TextCodec::Encoding::Windows1252,
         QStringLiteral("caf\u00e9") + QChar(0) + QStringLiteral("end") + QChar(0)},
        {"empty", QByteArray(), TextCodec::Encoding::Utf8, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestSupport::writeFile(QStringLiteral("zeros.txt"), c.bytes);
        SourceView view;
        ASSERT_TRUE(view.OpenFile(path)) << view.LastError().toStdString();
        // ASSERT ends this pass, because the expected text depends on the encoding.
        ASSERT_EQ(view.fileEncoding(), c.encoding);
        EXPECT_EQ(view.Text(), c.text);
        EXPECT_EQ(view.fileBytes(), c.bytes);
        EXPECT_EQ(view.documentBytes(), c.text.toUtf8());
    }
}

TEST_F(SourceViewTest, NewLinesFollowTheLineEndsOfTheLoadedFile)
{
    const QString path = TestSupport::writeFile(QStringLiteral("dos.txt"), "a\r\nb\r\n");
    SourceView view;
    // The view starts in LF mode, so only the loaded file's CR LF lines can make the new line CR
    // LF.
    view.SetCrLf(false);
    ASSERT_TRUE(view.OpenFile(path));
    view.SetCaretPos(0, 1);
    // The new line after "a" must be written as CR LF, giving "a\r\n\r\nb\r\n".
    view.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    ASSERT_TRUE(view.SaveFile(path, true));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("a\r\n\r\nb\r\n"));
}

TEST_F(SourceViewTest, SavingABigFileLeavesTheEditingPlaceWhereTheLastKeyWent)
{
    // Three blocks of text, typed into near the top: saving (UTF-8, and a
    // Windows-1252 file) writes every byte and leaves the control's editing
    // gap near the key, so the next key moves no block of text.
    constexpr qsizetype kBlock = qsizetype(1) << 20;
    for (const QByteArray &line : {QByteArray("line\n"), QByteArray("caf\xe9\n")}) {
        QByteArray text;
        // Stops at the first whole line past 3 MiB, so the file spans at least three blocks.
        while (text.size() < 3 * kBlock)
            text += line;
        const QString path = TestSupport::writeFile(QStringLiteral("big.txt"), text);
        SourceView view;
        ASSERT_TRUE(view.OpenFile(path));
        view.SetCaretPos(0, 0);
        view.SetSelText(QStringLiteral("x"));
        ASSERT_TRUE(view.SaveFile(path, true));
        // EXPECT_TRUE with == prints only the streamed line on failure, not the two multi-megabyte
        // arrays that EXPECT_EQ would show.
        EXPECT_TRUE(TestSupport::readFile(path) == "x" + text) << line.toStdString();
        // The gap must stay within the first 1 MiB, near where "x" was typed.
        EXPECT_LE(view.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), kBlock) << line.toStdString();
    }
}

TEST_F(SourceViewTest, AWindows1252FileGainingOtherCharactersIsSavedAsUtf8)
{
    const QString path = TestSupport::writeFile(QStringLiteral("old.txt"), "caf\xe9");
    SourceView view;
    ASSERT_TRUE(view.OpenFile(path));
    view.SetCaretPos(0, 4);
    // The inserted text holds a character that Windows-1252 lacks, so the save must write UTF-8
    // and the view's encoding must follow.
    view.SetSelText(QStringLiteral(" \u4e2d"));
    ASSERT_TRUE(view.SaveFile(path, true));
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(path)), QStringLiteral("café \u4e2d"));
    EXPECT_EQ(view.fileEncoding(), TextCodec::Encoding::Utf8);
}

// What a Windows-1252 file's text holds beyond its code page is found
// wherever it stands, a character across two blocks of the buffer included;
// the code page's own characters (the euro sign, curly quotes) are in it.
TEST_F(SourceViewTest, TheFirstCharacterOutsideAWindows1252FilesCodePageIsFound)
{
    // Two fillers and two 0xE9 bytes make the file exactly 2 × kFileBlock bytes, with each 0xE9 as
    // the last byte of its block.
    const QByteArray filler(SourceView::kFileBlock - 1, 'a');
    struct Case {
        const char *what;
        QString inserted;
        qint64 at; // where it goes in the file's text
        std::optional<QString> outside;
    } cases[] = {
        {"nothing typed", QString(), 0, std::nullopt},
        {"euro and quotes", QStringLiteral("\u20ac \u201cq\u201d \u0178"), 0, std::nullopt},
        {"a CJK character", QStringLiteral("x\u4e2dy\u00e9"), 3, QStringLiteral("\u4e2d")},
        {"across the block boundary", QStringLiteral("\u4e2d"), SourceView::kFileBlock - 2, QStringLiteral("\u4e2d")},
        {"outside the basic plane", QStringLiteral("\U0001F600"), SourceView::kFileBlock - 1,
         QStringLiteral("\U0001F600")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestSupport::writeFile(QStringLiteral("w1252.txt"), filler + "\xe9" + filler + "\xe9");
        SourceView view;
        ASSERT_TRUE(view.OpenFile(path));
        ASSERT_EQ(view.fileEncoding(), TextCodec::Encoding::Windows1252);
        // Text loaded from the file itself holds nothing outside the code page.
        EXPECT_EQ(view.firstCharacterOutsideEncoding(), std::nullopt);
        if (!c.inserted.isEmpty())
            view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(c.at),
                               c.inserted.toUtf8().constData());
        EXPECT_EQ(view.firstCharacterOutsideEncoding(), c.outside);
    }
    // A UTF-8 file holds every character.
    SourceView utf8;
    utf8.SetText(QStringLiteral("\u4e2d"));
    EXPECT_EQ(utf8.firstCharacterOutsideEncoding(), std::nullopt);
}

TEST_F(SourceViewTest, FailedOpensAndSavesReportAndKeepTheFile)
{
    SourceView view;
    view.SetText(QStringLiteral("kept"));
    for (const QString &unreadable : {TestSupport::path(QStringLiteral("missing.c")), TestSupport::home()}) {
        EXPECT_FALSE(view.OpenFile(unreadable));
        EXPECT_FALSE(view.LastError().isEmpty());
        EXPECT_EQ(view.Text(), QStringLiteral("kept"));
    }

    view.SetText(QStringLiteral("new text"));
    const QString readOnly = TestSupport::writeFile(QStringLiteral("ro.txt"), "old text");
    // Removes every write permission from the file.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    struct Case {
        QString path;
        const char *why;
    };
    const Case cases[] = {
        {readOnly, "read-only"},
        {TestSupport::path(QStringLiteral("no/such/folder/x.txt")), "missing folder"},
        {TestSupport::home(), "a folder"},
        {QString(), "no name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(view.SaveFile(c.path, true));
        EXPECT_FALSE(view.LastError().isEmpty());
    }
    EXPECT_EQ(TestSupport::readFile(readOnly), QByteArray("old text"));
    // The failed saves leave the view modified.
    EXPECT_TRUE(view.IsModified());
}

TEST_F(SourceViewTest, SavingKeepsPermissionsAndWritesThroughALink)
{
    const QString target = TestSupport::writeFile(QStringLiteral("real.txt"), "one");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QString link = TestSupport::path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    SourceView view;
    ASSERT_TRUE(view.OpenFile(link));
    view.SetText(QStringLiteral("two"));
    ASSERT_TRUE(view.SaveFile(link, true));
    // The path is still a link after the save, so the save wrote through it instead of putting a
    // new file in its place.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestSupport::readFile(target), QByteArray("two"));
    EXPECT_EQ(QFileInfo(target).permissions() & 0xF0FF,
              QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & 0xF0FF);
    // A successful save with true clears the modified state.
    EXPECT_FALSE(view.IsModified());
}

TEST_F(SourceViewTest, PrintingAtOnceOrAfterThePrintDialog)
{
    SourceView view;
    view.SetText(QStringLiteral("int main() { return 0; }\n"));
    const QString pdf = TestSupport::path(QStringLiteral("out.pdf"));
    // Printed output goes to this PDF file.
    view.setPrintOutputFile(pdf);

    TestSupport::dialogs().expect(QStringLiteral("print"), QStringLiteral("Cancel"));
    // Cancelling the print dialog prints nothing: the call returns false and no file is made.
    EXPECT_FALSE(view.PrintContents(0, 12));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    TestSupport::dialogs().expect(QStringLiteral("print"), QStringLiteral("OK"));
    EXPECT_TRUE(view.PrintContents(0, 12));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QFile::remove(pdf);

    EXPECT_TRUE(view.PrintContents(0, 13)); // no dialog
    EXPECT_TRUE(TestSupport::readFile(pdf).startsWith("%PDF"));
}

TEST_F(SourceViewTest, MouseAndFocusEventsCarryTheSystemCodes)
{
    SourceView view;
    view.resize(300, 200);
    // The view is shown and sized so that its viewport has a point (50, 20) to receive the clicks.
    view.show();
    struct Seen {
        int button, shift;
    };
    std::vector<Seen> ups;
    // Records the button and shift codes of each MouseUp, and sets *handled to false.
    QObject::connect(&view, &SourceView::MouseUp, [&](int button, int shift, int, int, bool *handled) {
        ups.push_back({button, shift});
        *handled = false;
    });
    QSignalSpy focus(&view, &SourceView::GotFocus);
    // Each click gives the Qt button and modifiers to send, and the SourceView button and shift
    // codes that MouseUp must carry; Ctrl with Shift gives both shift codes or-ed together.
    const std::tuple<Qt::MouseButton, Qt::KeyboardModifiers, int, int> clicks[] = {
        {Qt::RightButton, Qt::ShiftModifier, SourceView::RightButton, SourceView::ShiftKey},
        {Qt::LeftButton, Qt::NoModifier, SourceView::LeftButton, 0},
        {Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, SourceView::RightButton,
         SourceView::ShiftKey | SourceView::CtrlKey},
    };
    for (const auto &[button, modifiers, code, shift] : clicks) {
        const QPoint at(50, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), button, button, modifiers);
        // The release event names the released button but lists no buttons still held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), button, Qt::NoButton,
                            modifiers);
        QApplication::sendEvent(view.viewport(), &press);
        QApplication::sendEvent(view.viewport(), &release);
        ASSERT_FALSE(ups.empty());
        EXPECT_EQ(ups.back().button, code);
        EXPECT_EQ(ups.back().shift, shift);
    }
    // One MouseUp per click, three in all.
    EXPECT_EQ(ups.size(), 3u);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&view, &in);
    EXPECT_EQ(focus.count(), 1);
}

} // namespace
