/*
 * Tests the tips feature in two steps: TipsFile turns the file's bytes into a list of tips and
 * draws one with a given random source, and frmTipOfDay reads the tips file from state.AppDir and
 * reports its startup checkbox back into the shared BinaryEditorState.
 */
#include "support/TestSupport.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/TipsFile.h"
#include "binaryeditor/frmTipOfDay.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Tarvik;

TEST(Tips, EntriesOfTheTipsFile)
{
    struct Case {
        QByteArray bytes;
        QStringList tips;
    };
    // The cases cover breaks of CR LF or lone LF, a last line without a break, and blank or
    // whitespace-only lines, which are dropped; lone CRs leave no tip.
    const Case cases[] = {
        {QByteArray("A\r\nB\r\n"), {QStringLiteral("A"), QStringLiteral("B")}},
        {QByteArray("A\r\nB"), {QStringLiteral("A"), QStringLiteral("B")}},
        {QByteArray("A"), {QStringLiteral("A")}},
        {QByteArray("A\r\n\r\n\r\nB\r\n"), {QStringLiteral("A"), QStringLiteral("B")}},
        {QByteArray("  \r\n\t\r\n"), {}},
        {QByteArray("\r\r\r"), {}},
        {QByteArray(""), {}},
        {QByteArray("one\ntwo\n"), {QStringLiteral("one"), QStringLiteral("two")}},
        {QByteArray("caf\xE9 \x80\r\n"), {QStringLiteral("caf\u00E9 \u20AC")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TipsFile::entries(c.bytes), c.tips) << c.bytes.toStdString();
}

TEST(Tips, DrawingShowsATipAfterALineBreak)
{
    const QStringList tips = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The picks fit an index of the random value times the count, rounded down: 0.5 × 3 = 1.5
    // gives B, and 0.9999 × 3 = 2.9997 gives C.
    EXPECT_EQ(TipsFile::draw(tips, [] { return 0.0; }), QStringLiteral("\nA"));
    EXPECT_EQ(TipsFile::draw(tips, [] { return 0.5; }), QStringLiteral("\nB"));
    EXPECT_EQ(TipsFile::draw(tips, [] { return 0.9999; }), QStringLiteral("\nC"));
    // An empty list draws an empty string, with no line break.
    EXPECT_EQ(TipsFile::draw({}, [] { return 0.3; }), QString());
}

TEST(Tips, MissingFileIsCreatedEmptyAndShowsNoTip)
{
    BinaryEditorState state;
    state.AppDir = BinEditor::programFolderWithSlash();
    QDir().mkpath(state.AppDir);
    const QString path = state.AppDir + QStringLiteral("Tarvik_tips.txt");
    // The file is removed first, so only the dialog's constructor can have made it.
    QFile::remove(path);
    frmTipOfDay dialog(state, nullptr);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(dialog.tips().isEmpty());
    EXPECT_EQ(dialog.shownTip(), QString());
    // Asking for the next tip with no tips keeps the text empty.
    dialog.cmdNextTip_Click();
    EXPECT_EQ(dialog.shownTip(), QString());
}

TEST(Tips, DialogShowsATipAndKeepsTheStartupOption)
{
    BinaryEditorState state;
    state.AppDir = BinEditor::programFolderWithSlash();
    TestSupport::writeFile(state.AppDir + QStringLiteral("Tarvik_tips.txt"), QByteArray("Only tip\r\n"));
    state.ShowTips = true;
    frmTipOfDay dialog(state, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorbel BinEditor - Your Tip of the Day"));
    EXPECT_EQ(dialog.shownTip(), QStringLiteral("\nOnly tip"));
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("chkShowOnStartup"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    // Even closing with reject writes the unticked box back into ShowTips.
    dialog.reject();
    EXPECT_FALSE(state.ShowTips);
}
