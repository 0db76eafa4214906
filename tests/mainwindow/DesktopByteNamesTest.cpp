// Files whose names are not UTF-8 (a Latin-1 "café.txt") in the built editor
// on a desktop: started with such a name, or handed one by the launcher, the
// editor shows the file's text, and Ctrl+S writes into that very file; no
// file under another name appears beside it.
#include "EditorOnDesktop.h"
#include "NativeNames.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/ListFiles.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

const QByteArray kFolder("work/latin");
const QByteArray kName("caf\xE9.txt");

class ByteNamesOnDesktop : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(NativeNames::home() + '/' + kFolder)));
        path = NativeNames::writeFile(kFolder + '/' + kName, "latin text\n");
        ASSERT_FALSE(path.isEmpty());
    }

    bool fileHolds(const QByteArray &bytes)
    {
        return TestSupport::waitUntil([&] { return NativeNames::readFile(kFolder + '/' + kName) == bytes; },
                                      TestSupport::kProgramCeilingMs);
    }

    // Only the file itself is in its folder, once the editor's copies of it
    // (autosave) are gone.
    bool folderHoldsTheFileAlone()
    {
        return TestSupport::waitUntil([&] { return NativeNames::entries(kFolder) == QList<QByteArray>{kName}; },
                                      TestSupport::kProgramCeilingMs);
    }

    // Types, saves with Ctrl+S, and checks that the file itself took it.
    void typeAndSave(DesktopProgram &editor)
    {
        ASSERT_TRUE(type(QStringLiteral("typed ")));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(treeHas(editor, QStringLiteral("typed latin text")));
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(fileHolds("typed latin text\n")) << NativeNames::readFile(kFolder + '/' + kName).constData();
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(folderHoldsTheFileAlone()) << NativeNames::entries(kFolder).join(' ').toStdString();
    }

    const NativeNames::Cleanup cleanup;
    QString path;
};

TEST_F(ByteNamesOnDesktop, StartedWithTheNameTheEditorShowsTheFileAndSavesIntoIt)
{
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("caf.*\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("latin text")));
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Unable To Open$")));
    typeAndSave(editor);
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_EQ(NativeNames::readFile(kFolder + '/' + kName), QByteArray("typed latin text\n"));
}

TEST_F(ByteNamesOnDesktop, TheLauncherHandsTheNameToTheRunningEditor)
{
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "notes\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {notes});
    const QString main = window(QStringLiteral("notes\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());

    DesktopProgram opener(QStringLiteral("opener"), {path});
    EXPECT_TRUE(opener.endsCleanly());
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("latin text")));
    EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab | caf")));
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Unable To Open$")));
    typeAndSave(editor);
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor.endsCleanly());
}

// Two names that differ only in a byte that is not UTF-8, opened together:
// the Recent list keeps both, each with its own bytes, through the exit and
// the next run (which checks at its start that each file is still there).
TEST_F(ByteNamesOnDesktop, TheRecentListKeepsTwoNamesThatDifferOnlyInAByteThatIsNotUtf8)
{
    const QString grave = NativeNames::writeFile(kFolder + "/caf\xE8.txt", "grave text\n");
    ASSERT_FALSE(grave.isEmpty());
    const QString recent = frmOutput::recentFile(ProgramFolders::below(ProgramFolder::path()));
    // The exact names the list file holds, the latest first.
    auto listedFiles = [&recent] {
        ListView list;
        list.setColumns({QStringLiteral("Filename"), QStringLiteral("Folder"), QStringLiteral("Last Changes")});
        QStringList files;
        if (LoadListViewFromFile(recent, &list, false)) {
            for (int row = 0; row < list.topLevelItemCount(); ++row)
                files << ListView::itemFileName(list.topLevelItem(row));
        }
        return files;
    };
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "notes\n");
    const QStringList runs[] = {{path, grave}, {notes}};
    for (const QStringList &files : runs) {
        DesktopProgram editor(QStringLiteral("Dalvex"), files);
        const QString main = window(files.size() == 1 ? QStringLiteral("notes\\.txt") : QStringLiteral("caf.*\\.txt"),
                                    editor);
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeHas(editor, files.size() == 1 ? QStringLiteral("notes") : QStringLiteral("grave text")));
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Unable To Open$")));
        ASSERT_TRUE(close(main));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_EQ(listedFiles().mid(files.size() == 1 ? 1 : 0), (QStringList{grave, path}));
    }
}

} // namespace
