// Ctrl+S in the built editor on files whose names come near the file
// system's limit (255 bytes), where a new file beside the file with six
// letters more ("<name>.XXXXXX") would pass that limit: the file is saved
// all the same, its crash copy is written on the way (beside it where its
// name fits, else in the program folder), and nothing is left beside it.
#include "EditorRun.h"
#include "LongNames.h"
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "documents/AutosavePlaces.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kText("text\n");
const QByteArray kTyped("typed text\n");

using LongName = LongNames::Case;

// Root's cases first: the ordinary user's take over the test's home.
const LongName kLongNames[] = {
    {"248 bytes, whose new file fits", "long-a-", "a", 248, false},
    {"249 bytes", "long-b-", "b", 249, false},
    {"255 bytes", "long-c-", "c", 255, false},
    // The new file's name is cut at byte 248, inside a character.
    {"254 bytes of three-byte characters", "long-d-", "\xe4\xb8\xad", 254, false},
    {"249 bytes, the ordinary user", "long-e-", "e", 249, true},
    {"250 bytes, whose copy's name has 255", "long-f-", "f", 250, true},
    {"251 bytes, whose copy's name would pass the limit", "long-g-", "g", 251, true},
    {"255 bytes, the ordinary user", "long-h-", "h", 255, true},
    {"253 bytes of three-byte characters", "long-i-", "\xe4\xb8\xad", 253, true},
};

QByteArray nameOf(const LongName &c)
{
    return LongNames::filled(c.start, c.fill, c.bytes, ".txt");
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    return TestSupport::waitUntil([&] { return TestSupport::readFile(path) == bytes; }, TestSupport::kProgramCeilingMs);
}

QStringList savingMarks()
{
    return QDir(ProgramFolder::path()).entryList({QStringLiteral("Dalvex.saving-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(DesktopLongNames, ANameNearTheLimitIsSavedAndLeavesNothingBesideIt)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    int n = 0;
    for (const LongName &c : kLongNames) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the editor as";
        const QByteArray name = nameOf(c);
        ASSERT_EQ(name.size(), c.bytes);
        const QString folder = TestSupport::path(QStringLiteral("case%1").arg(n));
        const QString file = TestSupport::writeFile(QStringLiteral("case%1/").arg(n) + QFile::decodeName(name), kText);
        ASSERT_EQ(TestSupport::readFile(file), kText) << "the file system takes no name of " << c.bytes << " bytes";
        if (c.ordinary) {
            ASSERT_TRUE(OrdinaryUser::handOverHome());
        }
        // Beside the file where "<name>.auto" fits the limit, else in the
        // program folder.
        const QString beside = file + QStringLiteral(".auto");
        const QString copy = name.size() + 5 <= 255 ? beside : Dalvex::AutosavePlaces::copyInProgramFolder(file);

        EditorRun run(QStringLiteral("case%1").arg(n), file, c.ordinary, QByteArray());
        const QString window = run.desktop.waitForWindow(QRegularExpression::escape(QString::fromUtf8(c.start)),
                                                         TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("typed ")));
        ASSERT_TRUE(run.editor->running());
        // The autosave tick comes within ten seconds.
        EXPECT_TRUE(fileHolds(copy, kTyped)) << TestSupport::readFile(copy).toStdString() << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running()) << run.shown().toStdString();

        ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, kTyped)) << TestSupport::readFile(file).toStdString() << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running()) << run.shown().toStdString();
        // The copy goes with the save; nothing else stands beside the file.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(copy); }, TestSupport::kProgramCeilingMs));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFile::decodeName(name)});
        EXPECT_EQ(savingMarks(), QStringList());
        EXPECT_FALSE(run.shown().contains(QStringLiteral("msgbox"))) << run.shown().toStdString();
        // A second save over the first, with its copy on the way.
        const QByteArray again("typed again text\n");
        ASSERT_TRUE(run.type(window, QStringLiteral("again ")));
        EXPECT_TRUE(fileHolds(copy, again)) << TestSupport::readFile(copy).toStdString() << run.shown().toStdString();
        ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, again)) << TestSupport::readFile(file).toStdString() << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running()) << run.shown().toStdString();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(copy); }, TestSupport::kProgramCeilingMs));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFile::decodeName(name)});
        EXPECT_FALSE(run.shown().contains(QStringLiteral("msgbox"))) << run.shown().toStdString();
    }
}
