/*
 * Checks the editor's search commands: hex and character search, the find dialog and Go To. Each
 * test opens an OpenEditor fixture on bytes built in memory, calls frmMain's handlers directly and
 * reads back LastFoundPos, pageStart and the highlight of the last drawn page. A message or input
 * box is queued with dialogs().expect before the call that shows it, and a pendingCount() of 0
 * afterwards shows that every queued box came up with that text. Editor positions count from 1, so
 * array index 519 is byte 520.
 */
#include "EditorFixture.h"

#include "binaryeditor/ByteCells.h"
#include "binaryeditor/ByteSearch.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/frmFind.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// Tail of the message shown when a search reaches the end of the file without a hit; the expected
// messages are the search text, hex texts in their cleaned form, followed by this.
const QString kEnd = QStringLiteral("\r\n\r\nSearched to end.");

// The file: 600 bytes of 0x11 with "MZ" at bytes 520 and 521 (page 2 of 16 x 32).
QByteArray withMZ()
{
    QByteArray bytes(600, char(0x11));
    // Indexes 519 and 520 are bytes 520 and 521 when counting from 1; with 512 bytes a page the
    // second page starts at 512 + 1 = 513, the pageStart the hit cases expect.
    bytes[519] = 'M';
    bytes[520] = 'Z';
    return bytes;
}

// Sets the text, the hex mode and the case sensitivity on every call, so no setting from an
// earlier call carries over; exact defaults to true, a case-sensitive search.
void search(OpenEditor &e, const QString &text, bool hex, bool exact = true)
{
    e.window.setSearchText(text);
    e.window.setSearchHex(hex);
    e.window.setSearchCaseSensitive(exact);
    e.window.cmdSearchOrFindNext_Click();
}

} // namespace

TEST(HexSearch, TextsAndTheirResults)
{
    // A hit of 0 expects a message box instead, and then the view must stay on page 1 with nothing
    // highlighted. "4D 5A 00" cleans to three bytes that are not in the file, "4D5" and "4D 5A 1"
    // leave an odd count of digits, and "   " is empty once its blanks are dropped.
    struct Case {
        const char *text;
        int hit; // 0: a message instead
        const char *message;
    } cases[] = {
        {"4D5A", 520, nullptr},
        {"4d5a", 520, nullptr},
        {"4D5", 0, "Incorrect hex value entered"},
        {"4D 5A", 520, nullptr}, // blanks are dropped from every hex text
        {" 4d\t5a ", 520, nullptr},
        {"4D 5A 1", 0, "Incorrect hex value entered"},
        {"4D 5A 00", 0, "4D5A00\r\n\r\nSearched to end."},
        {"   ", 0, "No search text entered yet"},
        {"4G", 0, "Incorrect hex value entered"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh editor for each case, so no earlier hit moves the start of the search.
        OpenEditor e(withMZ());
        ASSERT_TRUE(e.started);
        e.window.setSearchHex(true); // chosen before the text is typed
        if (c.message)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QLatin1String(c.message));
        search(e, QLatin1String(c.text), true);
        EXPECT_EQ(dialogs().pendingCount(), 0);
        if (c.hit) {
            // The two bytes of "MZ" give a highlight from 520 to 521, so hiliteEnd is the last
            // highlighted byte, not one past it.
            EXPECT_EQ(e.s().LastFoundPos, c.hit);
            EXPECT_EQ(e.s().pageStart, 513);
            EXPECT_EQ(e.window.lastPage().hiliteStart, c.hit);
            EXPECT_EQ(e.window.lastPage().hiliteEnd, c.hit + 1);
        } else {
            EXPECT_EQ(e.s().pageStart, 1);
            EXPECT_FALSE(e.window.lastPage().hilit);
        }
    }
}

TEST(HexSearch, SwitchingToHexCleansTheText)
{
    OpenEditor e(withMZ());
    ASSERT_TRUE(e.started);
    // Typed in lowercase with a blank while character mode is on; choosing hex afterwards rewrites
    // the stored text in upper case without the blank.
    e.window.setSearchText(QStringLiteral("4d 5a"));
    e.window.setSearchHex(true);
    EXPECT_EQ(e.window.searchText(), QStringLiteral("4D5A"));
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(e.s().LastFoundPos, 520);
}

// Texts with blanks typed one after another while "Hex" stays chosen, as a
// person uses the find dialog: each is found.
TEST(HexSearch, EveryTextWithBlanksIsFoundWhileHexStaysChosen)
{
    // 0xFF 0xFE at bytes 100 and 101, and 0x6C 0x6C at bytes 550 and 551.
    QByteArray bytes(600, char(0x11));
    bytes[99] = char(0xFF);
    bytes[100] = char(0xFE);
    bytes[549] = char(0x6C);
    bytes[550] = char(0x6C);
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);
    e.window.cmdFind_Click();
    frmFind *find = e.window.findDialog();
    ASSERT_NE(find, nullptr);
    // Hex is chosen once and the loop changes only the text, so each text, with one, two or no
    // blanks, must be cleaned while hex stays chosen. The third step is found at 100 although the
    // hit before it was at 550.
    find->hexOption()->setChecked(true);
    struct Step {
        const char *text;
        int hit;
    } steps[] = {{"FF FE", 100}, {"6C 6C", 550}, {"ff  fe", 100}, {"6c6c", 550}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.text);
        find->strFindText()->setText(QLatin1String(step.text));
        find->cmdFind_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_EQ(e.s().LastFoundPos, step.hit);
        EXPECT_EQ(e.window.lastPage().hiliteStart, step.hit);
        EXPECT_EQ(e.window.lastPage().hiliteEnd, step.hit + 1);
    }
    find->cmdOK_Click();
}

TEST(HexSearch, EdgesOfTheFileAndThePage)
{
    // 1,030 bytes with 16 x 32 pages (P = 512).
    QByteArray bytes(1030, char(0x11));
    bytes[1022] = char(0xAA); // byte 1023 .. 1025: runs past pageEnd 1024
    bytes[1023] = char(0xBB);
    bytes[1024] = char(0xCC);
    bytes[511] = char(0x77);  // byte 512 = 1 x P
    bytes[1029] = char(0x99); // the file's last byte
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);

    // Byte 512 is the last of the first page, so the hit leaves the view on page 1.
    search(e, QStringLiteral("77"), true);
    EXPECT_EQ(e.s().pageStart, 1);
    EXPECT_EQ(e.window.lastPage().hiliteStart, 512);

    search(e, QStringLiteral("AABBCC"), true);
    // The hit starts at 1023 on the page 513 to 1024; its third byte, 1025, lies on the next page,
    // so the highlight is cut at 1024.
    EXPECT_EQ(e.s().pageStart, 513);
    EXPECT_EQ(e.window.lastPage().hiliteStart, 1023);
    EXPECT_EQ(e.window.lastPage().hiliteEnd, 1024); // up to pageEnd
    auto *hex = e.child<PaneWidget>("picHexDisp");
    // Cyan box under the hit's first byte (row 31, column 14).
    const BinaryEditorState &s = e.s();
    // Byte 1023 is number 510 of its page counting from 0 (1023 - 513); 510 / 16 gives row 31 and
    // 510 % 16 gives column 14, which set the pixel read here.
    EXPECT_EQ(hex->picture().pixelColor(1 + 14 * s.HexCellW, 1 + 31 * s.HexRowH), QColor(0, 255, 255));

    // Byte 1029 is 0x11 and byte 1030, the file's last, is 0x99, so a hit ending on the last byte
    // is found.
    search(e, QStringLiteral("1199"), true);
    EXPECT_EQ(e.s().LastFoundPos, 1029);

    // A pattern longer than the file: the message at once.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString(2000, QLatin1Char('A')) + kEnd);
    e.window.cmdSearchFromStart_Click();
    e.window.setSearchText(QString(2000, QLatin1Char('A')));
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    // 0 here means no hit is recorded after the failed search.
    EXPECT_EQ(e.s().LastFoundPos, 0);

    // After "Searched to end." the next search finds the first hit again.
    e.window.setSearchText(QStringLiteral("77"));
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(e.s().LastFoundPos, 512);
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("77") + kEnd);
    // The first of these clicks finds no later "77" and shows the end message; the second starts
    // over and finds byte 512 again.
    e.window.cmdSearchOrFindNext_Click();
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(e.s().LastFoundPos, 512);
}

TEST(CharacterSearch, CaseAndSuccessiveHits)
{
    {
        // Case-sensitive "mz" misses the uppercase "MZ" and ends with the message; the same text
        // without case sensitivity then finds 520 and highlights up to 521.
        OpenEditor e(withMZ());
        ASSERT_TRUE(e.started);
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("mz") + kEnd);
        search(e, QStringLiteral("mz"), false, true);
        EXPECT_EQ(dialogs().pendingCount(), 0);
        search(e, QStringLiteral("mz"), false, false);
        EXPECT_EQ(e.s().LastFoundPos, 520);
        EXPECT_EQ(e.window.lastPage().hiliteEnd, 521);
    }
    // "ab", 0, "ab", CR, LF, "ab": bytes 1, 4 and 8, then the end, then byte 1.
    OpenEditor e(QByteArray("ab\0ab\r\nab", 9), 16, 32, QStringLiteral("ab.bin"));
    ASSERT_TRUE(e.started);
    e.window.setSearchText(QStringLiteral("ab"));
    for (int expected : {1, 4, 8}) {
        e.window.cmdSearchOrFindNext_Click();
        EXPECT_EQ(e.s().LastFoundPos, expected);
        EXPECT_EQ(e.window.lastPage().hiliteStart, expected);
    }
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("ab") + kEnd);
    // No fourth "ab" follows byte 8, so this click shows the end message; the next click starts at
    // the front again.
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(e.s().LastFoundPos, 1);
}

TEST(CharacterSearch, ReadsTheBytesAsTheyAreNow)
{
    OpenEditor e(QByteArray("xxxxHELLOxxxx"), 16, 32, QStringLiteral("now.bin"));
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    e.type(QStringLiteral("51")); // 'Q' over byte 1
    e.window.cmdRight_Click();
    // A hit in edit mode first stores a typed value.
    e.type(QStringLiteral("52")); // 'R' over byte 2, not yet stored
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("QR") + kEnd);
    // The search reads bytes 1 and 2 as 'Q' and 'x': the typed "52" is not in the bytes yet, so
    // "QR" is not found and LastFoundPos stays 0.
    search(e, QStringLiteral("QR"), false);
    EXPECT_EQ(e.s().LastFoundPos, 0);
    // The "HELLO" hit stores the pending "52" first, so byte 2 reads 'R' afterwards.
    search(e, QStringLiteral("HELLO"), false);
    EXPECT_EQ(e.byteAt(2), 'R'); // stored before the hit was shown
    EXPECT_EQ(e.s().LastFoundPos, 5);
    // Text overwritten since the open is not found; the new bytes are.
    e.window.cmdSearchFromStart_Click();
    e.window.setSearchText(QStringLiteral("QR"));
    // From the start, "QR" is now found at byte 1, although the last hit was at 5.
    e.window.cmdSearchFromStart_Click();
    EXPECT_EQ(e.s().LastFoundPos, 1);
    // Bytes 1 and 2 were overwritten, so "xxxxH" from the opened file no longer occurs.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("xxxxH") + kEnd);
    e.window.setSearchText(QStringLiteral("xxxxH"));
    e.window.cmdSearchFromStart_Click();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    // Closing asks about the changed bytes; the queued "No" answer lets close() return true.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed"));
    EXPECT_TRUE(e.window.close());
}

TEST(CharacterSearch, Windows1252Text)
{
    // Byte 4 is 0xC9, which Windows-1252 maps to É.
    QByteArray bytes("abc");
    bytes.append(char(0xC9));
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);
    // Without case sensitivity, é (U+00E9) matches the byte of É.
    search(e, QString(QChar(0xE9)), false, false); // é finds É
    EXPECT_EQ(e.s().LastFoundPos, 4);
    // The expected message carries no text before kEnd.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kEnd);
    e.window.cmdSearchFromStart_Click();
    search(e, QString(QChar(0x4E2D)), false, false); // no byte in the table
    EXPECT_EQ(dialogs().pendingCount(), 0);
    // foldCase maps lowercase Windows-1252 bytes above ASCII to their uppercase ones (ÿ to Ÿ, š to
    // Š) and leaves 0xF7, which has no case, as it is.
    EXPECT_EQ(BinEditor::foldCase(0xFF), 0x9F);
    EXPECT_EQ(BinEditor::foldCase(0xF7), 0xF7);
    EXPECT_EQ(BinEditor::foldCase(0x9A), 0x8A);
}

TEST(CharacterSearch, AnOpenStartsTheSearchAgain)
{
    // "ab" sits at bytes 3 and 7; the second press reaches 7.
    OpenEditor e(QByteArray("..ab..ab"), 16, 32, QStringLiteral("one.bin"));
    ASSERT_TRUE(e.started);
    search(e, QStringLiteral("ab"), false);
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(e.s().LastFoundPos, 7);
    // Opening another file through CmdFile resets the search position: the next press finds "ab"
    // at byte 1 of the new file instead of looking past 7, and the search text is kept.
    e.s().CmdFile = TestSupport::writeFile(QStringLiteral("two.bin"), QByteArray("ab......"));
    e.window.cmdFileOpen_Click();
    e.window.cmdSearchOrFindNext_Click();
    EXPECT_EQ(e.s().LastFoundPos, 1);
    EXPECT_EQ(e.window.searchText(), QStringLiteral("ab"));
}

TEST(FindDialog, LoadsKeepsAndSearches)
{
    OpenEditor e(withMZ());
    ASSERT_TRUE(e.started);
    // F3 before the dialog was ever confirmed: the empty start text.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("No search text entered yet"));
    // F3 through the menu action creates the dialog object but leaves it hidden, as the two checks
    // after it show.
    e.window.action(QStringLiteral("mnuSearchFindNext"))->trigger();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    ASSERT_NE(e.window.findDialog(), nullptr);
    EXPECT_FALSE(e.window.findDialog()->isVisible());

    e.window.cmdFind_Click();
    frmFind *find = e.window.findDialog();
    ASSERT_TRUE(find->isVisible());
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Quorbel BinEditor - Find"));
    // Character mode is the default, and match case is enabled only while character mode is
    // chosen.
    EXPECT_TRUE(find->characterOption()->isChecked());
    EXPECT_TRUE(find->matchCase()->isEnabled());
    find->hexOption()->setChecked(true);
    EXPECT_FALSE(find->matchCase()->isEnabled());
    find->characterOption()->setChecked(true);
    EXPECT_TRUE(find->matchCase()->isEnabled());

    find->hexOption()->setChecked(true);
    find->strFindText()->setText(QStringLiteral("4D5A"));
    // The dialog's Find searches and leaves the dialog open.
    find->cmdFind_Click();
    EXPECT_EQ(e.s().LastFoundPos, 520);
    EXPECT_TRUE(find->isVisible());
    // Enter in the text box moves on and presses nothing.
    find->strFindText()->setFocus();
    QTest::keyClick(find->strFindText(), Qt::Key_Return);
    EXPECT_EQ(e.s().LastFoundPos, 520);

    // "&OK" keeps the settings and searches nothing.
    find->strFindText()->setText(QStringLiteral("11"));
    // OK stores the text and the mode in the state, with FindHex 1 for hex.
    find->cmdOK_Click();
    EXPECT_EQ(e.s().LastFoundPos, 520);
    EXPECT_EQ(e.s().FindText, QStringLiteral("11"));
    EXPECT_EQ(e.s().FindHex, 1);
    // Runs the deferred deletion posted when the dialog closed; only after it does findDialog()
    // return nullptr.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e.window.findDialog(), nullptr);
    e.window.cmdFind_Click();
    // A new dialog loads the kept text and mode.
    EXPECT_EQ(e.window.findDialog()->strFindText()->text(), QStringLiteral("11"));
    EXPECT_TRUE(e.window.findDialog()->hexOption()->isChecked());
}

// Esc and the window's close button close the dialog as "&OK" does: the
// settings are kept and nothing is searched.
TEST(FindDialog, EscAndTheCloseButtonCloseItAsOkDoes)
{
    struct Case {
        const char *how;
        bool escape; // else the close button (a close event)
        bool modal;  // opened by the menu's "&Find..."
    } cases[] = {{"Esc, modeless", true, false},
                 {"close button, modeless", false, false},
                 {"Esc, modal", true, true},
                 {"close button, modal", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        OpenEditor e(withMZ());
        ASSERT_TRUE(e.started);
        e.window.show();
        // closed starts false and searched starts true, so a lambda that never runs fails both
        // checks.
        bool closed = false;
        bool searched = true;
        QString kept;
        const auto act = [&] {
            frmFind *find = e.window.findDialog();
            ASSERT_NE(find, nullptr);
            ASSERT_TRUE(find->isVisible());
            EXPECT_TRUE(find->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            find->hexOption()->setChecked(true);
            find->strFindText()->setText(QStringLiteral("5A"));
            if (c.escape)
                QTest::keyClick(find->strFindText(), Qt::Key_Escape);
            else
                find->close();
            closed = !find->isVisible();
            searched = e.s().LastFoundPos != 0;
        };
        if (c.modal) {
            // The zero-delay timer fires inside the event loop that mnuSearchFind_Click runs while
            // the dialog is modal, so act can work the dialog before that call returns.
            QTimer::singleShot(0, &e.window, act);
            e.window.mnuSearchFind_Click(); // returns once it closed
        } else {
            e.window.cmdFind_Click();
            act();
        }
        EXPECT_TRUE(closed);
        EXPECT_FALSE(searched);
        EXPECT_EQ(e.s().FindText, QStringLiteral("5A"));
        EXPECT_EQ(e.s().FindHex, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(e.window.findDialog(), nullptr);
        // F3 then searches with the kept settings.
        e.window.mnuSearchFindNext_Click();
        // Byte 521 is 'Z', 0x5A, so F3 with the kept hex text "5A" finds it.
        EXPECT_EQ(e.s().LastFoundPos, 521);
    }
}

TEST(GoTo, EntriesAndResults)
{
    // An entry is an offset from 0, and the highlighted byte is that offset plus 1: "0" marks byte
    // 1, "1999" byte 2000 on page 1537 (3 x 512 + 1). Blanks around the number and leading zeros
    // are accepted. "2000" and larger exceed the 2000-byte file, and an empty entry or Cancel
    // changes nothing, leaving the page at 513.
    struct Case {
        const char *entry; // nullptr: Cancel
        int pageStart;     // expected
        int marked;        // 0: nothing highlighted
        bool tooLarge;
    } cases[] = {
        {"0", 1, 1, false},     {"1999", 1537, 2000, false}, {" 12 ", 1, 13, false},
        {"0012", 1, 13, false}, {"2000", 513, 0, true},      {"99999999999999999999999", 513, 0, true},
        {"", 513, 0, false},    {nullptr, 513, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "cancel");
        OpenEditor e(countingBytes(2000));
        ASSERT_TRUE(e.started);
        // Moves to page 513 first, so an entry that is refused or cancelled shows by the view
        // staying there.
        e.window.ShowNextPage();
        dialogs().expect(QStringLiteral("input"), c.entry ? QLatin1String(c.entry) : QStringLiteral("<cancel>"),
                         QStringLiteral("Byte Number"));
        if (c.tooLarge)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Entry exceeds file size"));
        e.window.mnuSearchGoTo_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_EQ(e.s().pageStart, c.pageStart);
        EXPECT_EQ(e.window.lastPage().hilit, c.marked != 0);
        if (c.marked) {
            EXPECT_EQ(e.window.lastPage().hiliteStart, c.marked);
        }
    }
    // Whatever is not a whole decimal offset is refused with what is
    // accepted, and the view stays where it was.
    for (const char *entry : {"1F40", "FF", "0x10", "12abc", "abc", "-5", "+5", "12.5", "1e3", "1 2"}) {
        SCOPED_TRACE(entry);
        OpenEditor e(countingBytes(2000));
        ASSERT_TRUE(e.started);
        e.window.ShowNextPage();
        dialogs().expect(QStringLiteral("input"), QLatin1String(entry), QStringLiteral("Byte Number"));
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                         QStringLiteral("Enter the offset as a whole decimal number from 0 to 1999."));
        e.window.mnuSearchGoTo_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_EQ(e.s().pageStart, 513);
        EXPECT_FALSE(e.window.lastPage().hilit);
    }
    // A window with no file loaded; no input box is queued for it, so the Go To command must show
    // none.
    frmMain empty;
    empty.mnuSearchGoTo_Click(); // no box while no file is loaded
    // FilterNumericKey passes digits and backspace (8) and returns 0 for each other key code
    // tried, Enter (13) included.
    for (int code = '0'; code <= '9'; ++code)
        EXPECT_EQ(empty.FilterNumericKey(code), code);
    EXPECT_EQ(empty.FilterNumericKey(8), 8);
    for (int code : {int('a'), int('-'), int('.'), int(' '), 13})
        EXPECT_EQ(empty.FilterNumericKey(code), 0);
}

TEST(GoTo, EditModeStoresFirstAndKeepsTheCell)
{
    OpenEditor e(countingBytes(2000));
    ASSERT_TRUE(e.started);
    e.enterEditMode();
    e.window.cmdRight_Click();
    e.type(QStringLiteral("EE"));
    dialogs().expect(QStringLiteral("input"), QStringLiteral("600"), QStringLiteral("Byte Number"));
    // Go To first stores the "EE" typed over byte 2, then moves to page 513, which holds byte 600;
    // the cell keeps row 0, column 1, which on that page is byte 514, array index 513, so it shows
    // the hex of 513 & 0xFF.
    e.window.mnuSearchGoTo_Click();
    EXPECT_EQ(e.byteAt(2), 0xEE);
    EXPECT_EQ(e.s().pageStart, 513);
    EXPECT_EQ(e.window.cellRow(), 0);
    EXPECT_EQ(e.window.cellColumn(), 1);
    EXPECT_EQ(e.cell()->text(), BinEditor::hexText(static_cast<unsigned char>(513 & 0xFF)));
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), QStringLiteral("Byte(s) changed"));
    EXPECT_TRUE(e.window.close());
}
