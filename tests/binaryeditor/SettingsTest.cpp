/*
 * Checks how the editor's settings are read from and written to Tarvik.ini in the program folder:
 * the first-start defaults chosen from the screen width, a full round trip, pruning of the recent
 * file list, and fallback or clamping of bad values. Each test loads into a fresh
 * BinaryEditorState with LoadHexSettings(state, screenWidth) and checks fields, or saves with
 * SaveHexSettings and reads the file's text. All tests share the one ini file, so each either
 * removes or writes it first or sets every value it checks before saving.
 */
#include "support/TestSupport.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/HexSettings.h"
#include "binaryeditor/SharedOps.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <limits>

using namespace Tarvik;

namespace {

BinaryEditorState freshState()
{
    BinaryEditorState s;
    // Load and save work with the ini in AppDir, so the folder is created first.
    s.AppDir = BinEditor::programFolderWithSlash();
    QDir().mkpath(s.AppDir);
    return s;
}

QString iniPath()
{
    return BinEditor::programFolderWithSlash() + QStringLiteral("Tarvik.ini");
}

} // namespace

TEST(Settings, FirstStartChoosesByScreenWidth)
{
    struct Case {
        int width, columns, rows;
        const char *font;
    };
    const Case cases[] = {
        {1024, 16, 32, "Courier New, 8, -1, 0"},
        {1920, 32, 32, "Courier New, 12, -1, 0"},
        {640, 16, 16, "Courier New, 6, -1, 0"},
    };
    for (const Case &c : cases) {
        // Without the file the load takes the first-start path and writes the file itself.
        QFile::remove(iniPath());
        BinaryEditorState s = freshState();
        HexSettings::LoadHexSettings(s, c.width);
        EXPECT_TRUE(QFileInfo::exists(iniPath()));
        EXPECT_EQ(s.CharsInRow, c.columns);
        EXPECT_EQ(s.CharsInCol, c.rows);
        EXPECT_EQ(s.mPageSize, c.columns * c.rows);
        EXPECT_TRUE(s.MakeBackup && s.AutoSaveEnabled && s.LoadLastFile && s.ShowTips && s.ShowReadme);
        EXPECT_EQ(s.AutoSaveInterval, 60);
        ASSERT_TRUE(HexSettings::SaveHexSettings(s));
        const QString text = QString::fromUtf8(TestSupport::readFile(iniPath()));
        // The font line holds family, size, then bold and italic as -1 for true and 0 for false,
        // the form fontValue builds.
        EXPECT_TRUE(text.contains(QStringLiteral("Font =") + QString::fromLatin1(c.font))) << text.toStdString();
    }
}

TEST(Settings, EverySettingRoundTrips)
{
    const QString a = TestSupport::writeFile(QStringLiteral("a.bin"), "a");
    const QString b = TestSupport::writeFile(QStringLiteral("b.bin"), "b");
    BinaryEditorState s = freshState();
    HexSettings::LoadHexSettings(s, 1024);
    s.MakeBackup = false;
    s.AutoSaveEnabled = false;
    s.AutoSaveInterval = 90;
    s.LoadLastFile = false;
    s.ShowTips = false;
    s.ShowReadme = false;
    // setPageShape sets both counts; the load must rebuild mPageSize from them, 8 x 20 = 160.
    s.setPageShape(8, 20);
    s.HexForeColor = BinEditor::rgbValue(1, 2, 3);
    s.HexBackColor = BinEditor::rgbValue(200, 210, 220);
    s.ChrForeColor = BinEditor::kRed;
    s.ChrBackColor = BinEditor::kCyan;
    QFont font(QStringLiteral("Terminal"));
    font.setPointSize(9);
    font.setBold(false);
    font.setItalic(true);
    s.ViewFont = font;
    s.RecentFiles[1] = a;
    s.RecentFiles[2] = b;
    ASSERT_TRUE(HexSettings::SaveHexSettings(s));
    const QString text = QString::fromUtf8(TestSupport::readFile(iniPath()));
    // Bold false and italic true show as 0 and -1.
    EXPECT_TRUE(text.contains(QStringLiteral("\nFont =Terminal, 9, 0, -1"))) << text.toStdString();
    // The empty third recent entry is still written, as "3.=" with LF or CRLF line ends.
    EXPECT_TRUE(text.contains(QStringLiteral("\n3.=\n")) || text.contains(QStringLiteral("\n3.=\r\n")));

    BinaryEditorState r = freshState();
    // Loading with screen width 1920 shows that saved values win over the 32 x 32 default for that
    // width.
    HexSettings::LoadHexSettings(r, 1920);
    EXPECT_FALSE(r.MakeBackup);
    EXPECT_FALSE(r.AutoSaveEnabled);
    EXPECT_EQ(r.AutoSaveInterval, 90);
    EXPECT_FALSE(r.LoadLastFile);
    EXPECT_FALSE(r.ShowTips);
    EXPECT_FALSE(r.ShowReadme);
    EXPECT_EQ(r.CharsInRow, 8);
    EXPECT_EQ(r.CharsInCol, 20);
    EXPECT_EQ(r.mPageSize, 160);
    EXPECT_EQ(r.HexForeColor, s.HexForeColor);
    EXPECT_EQ(r.HexBackColor, s.HexBackColor);
    EXPECT_EQ(r.ChrForeColor, s.ChrForeColor);
    EXPECT_EQ(r.ChrBackColor, s.ChrBackColor);
    EXPECT_EQ(r.ViewFont.family(), QStringLiteral("Terminal"));
    EXPECT_EQ(r.ViewFont.pointSize(), 9);
    EXPECT_FALSE(r.ViewFont.bold());
    EXPECT_TRUE(r.ViewFont.italic());
    EXPECT_EQ(r.RecentFiles[1], a);
    EXPECT_EQ(r.RecentFiles[2], b);
    EXPECT_TRUE(r.RecentFiles[3].isEmpty());
}

TEST(Settings, RemovedRecentEntriesStayRemoved)
{
    QStringList paths;
    for (int i = 1; i <= 6; ++i)
        paths << TestSupport::writeFile(QStringLiteral("r%1.bin").arg(i), "x");
    BinaryEditorState s = freshState();
    HexSettings::LoadHexSettings(s, 1024);
    for (int i = 1; i <= 6; ++i)
        s.RecentFiles[i] = paths.at(i - 1);
    ASSERT_TRUE(HexSettings::SaveHexSettings(s));

    // paths.at(3) is recent entry 4; the load drops it and moves entries 5 and 6 up to 4 and 5,
    // leaving 6 empty.
    QFile::remove(paths.at(3)); // entry 4 is gone at the next start
    BinaryEditorState second = freshState();
    HexSettings::LoadHexSettings(second, 1024);
    EXPECT_EQ(second.RecentFiles[4], paths.at(4));
    EXPECT_EQ(second.RecentFiles[5], paths.at(5));
    EXPECT_TRUE(second.RecentFiles[6].isEmpty());
    ASSERT_TRUE(HexSettings::SaveHexSettings(second));

    BinaryEditorState third = freshState();
    HexSettings::LoadHexSettings(third, 1024);
    EXPECT_TRUE(third.RecentFiles[6].isEmpty()); // the old sixth line is not read again
    EXPECT_EQ(third.RecentFiles[5], paths.at(5));
}

TEST(Settings, MissingAndBadValuesFallBack)
{
    struct Case {
        const char *file;
        int columns, rows, fontSize, interval;
        bool backup;
        std::int32_t hexBack;
    };
    // An empty existing file gives first-start values. In the second case 100 columns become 32, 2
    // rows become 4, -5 seconds become 0, "maybe" keeps the default true, size 0 becomes 8 and
    // "abc" reads as 0. In the third, "12.6abc" becomes 13, size 300 becomes 72, "0" means false
    // and a color past the 32-bit range falls back to white. The fourth shows that section and key
    // names are read without regard to case, and "Font=" without a blank is read too.
    const Case cases[] = {
        // an existing empty file: the counts and size of a first start
        {"", 16, 32, 8, 60, true, BinEditor::kWhite},
        {"[Misc Settings]\nChars In Row=100\nNum of Rows=2\nAuto Save Interval=-5\n"
         "Make Backup Files=maybe\n[Font Settings]\nFont =Courier New, 0, -1, 0\n"
         "[Color Settings]\nHex BackColor=abc\n",
         32, 4, 8, 0, true, 0},
        {"[Misc Settings]\nChars In Row=12.6abc\nNum of Rows=16\nAuto Save Interval=0\n"
         "Make Backup Files=0\n[Font Settings]\nFont =Courier New, 300, 0, 0\n"
         "[Color Settings]\nHex BackColor=99999999999\n",
         13, 16, 72, 0, false, BinEditor::kWhite},
        {"[misc settings]\nchars in row=16\nNUM OF ROWS=32\nMake Backup Files=false\n"
         "[Font Settings]\nFont=Courier New, 10, 0, 0\n",
         16, 32, 10, 60, false, BinEditor::kWhite},
    };
    for (const Case &c : cases) {
        TestSupport::writeFile(iniPath(), QByteArray(c.file));
        BinaryEditorState s = freshState();
        HexSettings::LoadHexSettings(s, 1024);
        EXPECT_EQ(s.CharsInRow, c.columns) << c.file;
        EXPECT_EQ(s.CharsInCol, c.rows) << c.file;
        EXPECT_EQ(s.ViewFont.pointSize(), c.fontSize) << c.file;
        EXPECT_EQ(s.AutoSaveInterval, c.interval) << c.file;
        EXPECT_EQ(s.MakeBackup, c.backup) << c.file;
        EXPECT_EQ(s.HexBackColor, c.hexBack) << c.file;
    }
}

TEST(Settings, ValueReaders)
{
    // TRUE, false, -1 and 0 are read as such; any other text returns the given default.
    EXPECT_TRUE(HexSettings::readBoolean(QStringLiteral("TRUE"), false));
    EXPECT_FALSE(HexSettings::readBoolean(QStringLiteral("false"), true));
    EXPECT_TRUE(HexSettings::readBoolean(QStringLiteral("-1"), false));
    EXPECT_FALSE(HexSettings::readBoolean(QStringLiteral("0"), true));
    EXPECT_TRUE(HexSettings::readBoolean(QStringLiteral("yes?"), true));
    // readNumber takes the leading number, skipping blanks before it, drops anything after it,
    // truncates a fraction and gives 0 when no number starts the text.
    EXPECT_EQ(HexSettings::readNumber(QStringLiteral("90")), 90);
    EXPECT_EQ(HexSettings::readNumber(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(HexSettings::readNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(HexSettings::readNumber(QStringLiteral("2.5")), 2);
    EXPECT_EQ(HexSettings::fontValue(QStringLiteral("Courier New"), 10, true, false),
              QStringLiteral("Courier New, 10, -1, 0"));
}

// A number out of range in the settings file is held at the nearer end of
// what the setting takes, as the Preferences dialog holds a typed one: the
// auto-save interval at its largest (or 0), never read as 0 and written
// back so.
TEST(Settings, NumbersOutOfRangeAreHeldAtTheNearerEnd)
{
    struct Case {
        const char *value;
        std::int32_t interval;
    } cases[] = {
        {"1e308", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999", std::numeric_limits<std::int32_t>::max()},
        {"1e999", std::numeric_limits<std::int32_t>::max()},
        {"+1e999x", std::numeric_limits<std::int32_t>::max()},
        {"-1e308", 0},
        {" -1e999", 0},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The same value feeds the interval and the column count, so both clamping ranges are
        // checked on one file.
        TestSupport::writeFile(iniPath(), QByteArray("[Misc Settings]\nAuto Save Interval=") + c.value
                                              + "\nChars In Row=" + c.value + "\n");
        BinaryEditorState s = freshState();
        HexSettings::LoadHexSettings(s, 1024);
        EXPECT_EQ(s.AutoSaveInterval, c.interval);
        // A huge value holds the columns at kMaxCells and a negative one at kMinCells.
        EXPECT_EQ(s.CharsInRow, c.interval > 0 ? HexSettings::kMaxCells : HexSettings::kMinCells);
        ASSERT_TRUE(HexSettings::SaveHexSettings(s));
        // The held interval is what is written back.
        EXPECT_TRUE(TestSupport::readFile(iniPath()).contains("Auto Save Interval=" + QByteArray::number(c.interval)));
    }
    // readNumber holds its own result at plus or minus 9,000,000,000,000,000; the interval is then
    // held to the 32-bit range when loaded.
    EXPECT_EQ(HexSettings::readNumber(QStringLiteral("1e308")), 9'000'000'000'000'000LL);
    EXPECT_EQ(HexSettings::readNumber(QStringLiteral("-1e999")), -9'000'000'000'000'000LL);
}
