// Copies, moves and deletions of the file-system object, run by the real
// script runner on real files, hard links, symbolic links and FIFOs.
#include "ScriptRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One case: a statement run in a fresh folder, the exact output the script prints, and a check on
// the files afterwards.
struct FileOperationCase {
    const char *name;
    // Pasted as lines of Sub Main after "On Error Resume Next", so it may span several lines, each
    // indented to match; a failing statement sets Err instead of ending the script.
    const char *statement; // run with its error number echoed
    // Compared whole: the last line is the script's own "error N"; earlier lines come from echoes
    // inside the statement.
    const char *expected;  // the error numbers the script echoes
    std::function<void(const QString &folder)> check;
};

// Shows the case by its name in googletest messages instead of its bytes.
void PrintTo(const FileOperationCase &c, std::ostream *out)
{
    *out << c.name;
}

class FileOperations : public testing::TestWithParam<FileOperationCase>
{};

// "(missing)" instead of empty, so a missing file never matches expected contents and shows
// plainly in the failure.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// lstat does not follow the last link, so this sees the link itself.
bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Unlike QFileInfo::exists, a dangling link or a FIFO counts as there, since the link is not
// followed.
bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

int modeOf(const QString &path)
{
    struct stat st;
    // stat follows links; only the permission bits (07777) are kept, -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void writeWithMode(const QString &path, const QByteArray &bytes, int mode)
{
    // A failed ASSERT here leaves only this helper; the caller goes on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    // Set after writing, so the mode does not depend on the umask: private.txt is 0600 whatever
    // the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// The folder every case starts from.
void makeFolder(const QString &w)
{
    writeWithMode(w + QStringLiteral("/a.txt"), "top", 0644);
    writeWithMode(w + QStringLiteral("/sub/a.txt"), "keep me", 0644);
    writeWithMode(w + QStringLiteral("/outside/x.txt"), "outside x", 0644);
    writeWithMode(w + QStringLiteral("/outside/inner/y.txt"), "outside y", 0644);
    writeWithMode(w + QStringLiteral("/tree/f.txt"), "f", 0644);
    writeWithMode(w + QStringLiteral("/tree/deep/g.txt"), "g", 0644);
    writeWithMode(w + QStringLiteral("/private.txt"), "private", 0600);
    const auto name = [&](const char *relative) { return QFile::encodeName(w + u'/' + QLatin1String(relative)); };
    // Absolute targets: "link" and "tree/out" both lead into "outside".
    ASSERT_EQ(::symlink(name("outside").constData(), name("link").constData()), 0);
    ASSERT_EQ(::symlink(name("outside").constData(), name("tree/out").constData()), 0);
    // A relative target, resolved from the link's own folder tree/deep.
    ASSERT_EQ(::symlink("../outside", name("tree/deep/up").constData()), 0);
    // Resolved from "sub", this leads to the top a.txt.
    ASSERT_EQ(::symlink("../a.txt", name("sub/alias").constData()), 0);
    // One file under two names in "sub": copying one onto the other copies a file onto itself.
    ASSERT_EQ(::link(name("sub/a.txt").constData(), name("sub/hard.txt").constData()), 0);
    // A FIFO has no contents; opening it to read would wait for a writer.
    ASSERT_EQ(::mkfifo(name("pipe").constData(), 0644), 0);
    // "walk/link/.." names "walk", though the link leads into "outside".
    ASSERT_TRUE(QDir().mkpath(w + QStringLiteral("/walk")));
    writeWithMode(w + QStringLiteral("/walk/w.txt"), "walk", 0644);
    // Through the kernel, "walk/link/../x.txt" would reach outside/x.txt; read by its names it is
    // walk/x.txt.
    ASSERT_EQ(::symlink("../outside/inner", name("walk/link").constData()), 0);
}

// Checked after each case to show nothing went through a link into "outside".
void expectOutsideWhole(const QString &w)
{
    EXPECT_EQ(contentsOf(w + QStringLiteral("/outside/x.txt")), "outside x");
    EXPECT_EQ(contentsOf(w + QStringLiteral("/outside/inner/y.txt")), "outside y");
}

TEST_P(FileOperations, LeaveEveryFileTheScriptDidNotAskToChange)
{
    const FileOperationCase &c = GetParam();
    // The case's folder sits inside the test's work folder, one level below.
    const QString w = TestSupport::path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(w));
    makeFolder(w);
    const QByteArray script = QByteArray("' vbsrun-timeout: 20000\n"
                                         "Sub Main()\n"
                                         "    Dim fso\n"
                                         "    Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                         "    On Error Resume Next\n")
                              + c.statement
                              + "\n"
                                "    WScript.Echo \"error \" & Err.Number\n"
                                "End Sub\n";
    // Written in the test's work folder, outside `w`, so the script is not among the files the
    // cases inspect.
    const QString file = TestSupport::writeFile(QStringLiteral("operation.vbs"), script);

    const ScriptRun run = runWithVbsrun(file, w);
    ASSERT_TRUE(run.ended) << "the script runner did not end";
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.output, QString::fromUtf8(c.expected));
    // The check runs even when the output differed, so both failures show.
    c.check(w);
}

// Each case is its own test and so gets its own fresh home; the names come from the cases, so each
// must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(
    OnRealFiles, FileOperations,
    testing::Values(
        // A copy onto its own source, however the target is written.
        FileOperationCase{"CopyIntoTheSourcesOwnFolder", "fso.CopyFile \"sub/a.txt\", \"sub/\"", "error 70",
                          [](const QString &w) {
                              // "sub/" makes the target sub/a.txt, the source itself; both names
                              // of the file must keep the text.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/a.txt")), "keep me");
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/hard.txt")), "keep me");
                          }},
        FileOperationCase{"CopyOntoTheSameName", "fso.CopyFile \"a.txt\", \"a.txt\"", "error 70",
                          [](const QString &w) { EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top"); }},
        FileOperationCase{"CopyOntoTheSameNameWithoutOverwriting", "fso.CopyFile \"a.txt\", \"a.txt\", False",
                          "error 58",
                          [](const QString &w) { EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top"); }},
        FileOperationCase{"CopyOntoAnotherSpellingOfTheSource", "fso.CopyFile \"sub/../a.txt\", \"./sub/../a.txt\"",
                          "error 70",
                          [](const QString &w) { EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top"); }},
        FileOperationCase{"CopyOntoAHardLinkOfTheSource", "fso.CopyFile \"sub/a.txt\", \"sub/hard.txt\"", "error 70",
                          [](const QString &w) {
                              // The two names are one file, so writing the target would truncate
                              // the source.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/a.txt")), "keep me");
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/hard.txt")), "keep me");
                          }},
        FileOperationCase{"CopyOntoALinkToTheSource", "fso.CopyFile \"a.txt\", \"sub/alias\"", "error 70",
                          [](const QString &w) {
                              // The alias leads to a.txt; it must stay a link, not be replaced by
                              // a regular file.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top");
                              EXPECT_TRUE(isLink(w + QStringLiteral("/sub/alias")));
                          }},
        FileOperationCase{"MoveOntoItself",
                          "fso.MoveFile \"a.txt\", \"a.txt\"\n"
                          "    WScript.Echo \"error \" & Err.Number\n"
                          "    Err.Clear\n"
                          "    fso.MoveFile \"sub/a.txt\", \"sub/\"",
                          "error 58\nerror 58",
                          [](const QString &w) {
                              // Both spellings of a move onto itself give 58, the second counted
                              // afresh after Err.Clear.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top");
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/a.txt")), "keep me");
                          }},
        // Ordinary copies and moves still work, and a copy gets the mode of a new file.
        FileOperationCase{"CopyToANewFileAndOverAnother",
                          "fso.CopyFile \"sub/a.txt\", \"new.txt\"\n"
                          "    fso.CopyFile \"private.txt\", \"sub/\"\n"
                          "    fso.CopyFile \"a.txt\", \"sub/a.txt\"",
                          "error 0",
                          [](const QString &w) {
                              // new.txt is a copy of sub/a.txt; private.txt, 0600, lands in "sub"
                              // as 0644, what a new file gets under a umask of 022.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/new.txt")), "keep me");
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/a.txt")), "top");
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/private.txt")), "private");
                              EXPECT_EQ(modeOf(w + QStringLiteral("/sub/private.txt")), 0644);
                              // Still "keep me" though sub/a.txt became "top": the copy replaced
                              // that name with a new file rather than writing into the file shared
                              // with hard.txt.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/hard.txt")), "keep me");
                              // No copy in the making is left behind.
                              EXPECT_TRUE(QDir(w + QStringLiteral("/sub"))
                                              .entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden)
                                              .isEmpty());
                          }},
        FileOperationCase{"MoveToANewName", "fso.MoveFile \"a.txt\", \"sub/moved.txt\"", "error 0",
                          [](const QString &w) {
                              // The source name is gone after the move.
                              EXPECT_FALSE(exists(w + QStringLiteral("/a.txt")));
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/sub/moved.txt")), "top");
                          }},
        // Devices and FIFOs have no contents to copy.
        FileOperationCase{"CopyADevice", "fso.CopyFile \"/dev/zero\", \"zero\"", "error 75",
                          [](const QString &w) { EXPECT_FALSE(exists(w + QStringLiteral("/zero"))); }},
        FileOperationCase{"CopyAFifo", "fso.CopyFile \"pipe\", \"piped\"", "error 75",
                          [](const QString &w) { EXPECT_FALSE(exists(w + QStringLiteral("/piped"))); }},
        // Deleting a link removes the link only.
        FileOperationCase{"DeleteFolderOnALink", "fso.DeleteFolder \"link\"", "error 0",
                          [](const QString &w) {
                              // Only the link goes; the files it led to stay.
                              EXPECT_FALSE(exists(w + QStringLiteral("/link")));
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"DeleteFolderOnALinkWrittenAsAFolder", "fso.DeleteFolder \"link/\"", "error 0",
                          [](const QString &w) {
                              // A trailing slash would make the system follow the link; still only
                              // the link goes.
                              EXPECT_FALSE(exists(w + QStringLiteral("/link")));
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"DeleteOfTheFolderObjectOfALink", "fso.GetFolder(\"link\").Delete", "error 0",
                          [](const QString &w) {
                              EXPECT_FALSE(exists(w + QStringLiteral("/link")));
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"DeleteFolderHoldingLinks", "fso.DeleteFolder \"tree\"", "error 0",
                          [](const QString &w) {
                              // "tree" holds one absolute and one relative link; removing it
                              // removes the links without descending into them, and the top-level
                              // "link" is untouched.
                              EXPECT_FALSE(exists(w + QStringLiteral("/tree")));
                              expectOutsideWhole(w);
                              EXPECT_TRUE(isLink(w + QStringLiteral("/link")));
                          }},
        FileOperationCase{"DeleteFolderThatIsNoFolder", "fso.DeleteFolder \"a.txt\"", "error 76",
                          [](const QString &w) { EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top"); }},
        // A name that goes up ("..") after a link means what it says, as
        // GetAbsolutePathName gives it: the folder holding the link, never
        // the folder above where the link leads.
        FileOperationCase{"DeleteFolderUpFromALink",
                          "WScript.Echo fso.GetAbsolutePathName(\"walk/link/..\") = fso.GetAbsolutePathName(\"walk\")\n"
                          "    fso.DeleteFolder \"walk/link/..\"",
                          "True\nerror 0",
                          [](const QString &w) {
                              // The echo prints "True" because "walk/link/.." reads as "walk"; the
                              // delete then removes walk with its file and link, but not
                              // outside/inner.
                              EXPECT_FALSE(exists(w + QStringLiteral("/walk")));
                              expectOutsideWhole(w);
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/a.txt")), "top");
                          }},
        FileOperationCase{"DeleteFileUpFromALink", "fso.DeleteFile \"walk/link/../x.txt\"", "error 53",
                          [](const QString &w) {
                              // Read by its names the file is walk/x.txt, which is not there,
                              // hence 53; outside/x.txt, where the kernel would lead, stays.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/walk/w.txt")), "walk");
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"MoveFileUpFromALink", "fso.MoveFile \"walk/link/../x.txt\", \"moved.txt\"", "error 53",
                          [](const QString &w) {
                              // The same reading for a move: nothing is moved, so no moved.txt
                              // appears.
                              EXPECT_FALSE(exists(w + QStringLiteral("/moved.txt")));
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"CopyFileUpFromALink", "fso.CopyFile \"a.txt\", \"walk/link/../x.txt\"", "error 0",
                          [](const QString &w) {
                              // The copy creates walk/x.txt instead of overwriting outside/x.txt.
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/walk/x.txt")), "top");
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"WriteTextFileUpFromALink",
                          "fso.CreateTextFile(\"walk/link/../x.txt\").Write \"new\"\n"
                          "    fso.OpenTextFile(\"walk/link/../x.txt\", 8).Write \" more\"",
                          "error 0",
                          [](const QString &w) {
                              // Both opens reach walk/x.txt; the second adds to the first's text,
                              // giving "new more".
                              EXPECT_EQ(contentsOf(w + QStringLiteral("/walk/x.txt")), "new more");
                              expectOutsideWhole(w);
                          }},
        FileOperationCase{"DeleteOfTheFolderObjectUpFromALink", "fso.GetFolder(\"walk/link/..\").Delete", "error 0",
                          [](const QString &w) {
                              // A folder object made from a path going up after a link deletes
                              // "walk" too.
                              EXPECT_FALSE(exists(w + QStringLiteral("/walk")));
                              expectOutsideWhole(w);
                          }}),
    [](const testing::TestParamInfo<FileOperationCase> &info) { return std::string(info.param.name); });

} // namespace
