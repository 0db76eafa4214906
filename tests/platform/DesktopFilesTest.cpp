/*
 * Tests the helpers that publish desktop integration files: quoting of Exec arguments, escaping of
 * string values, writing a file only when its bytes differ, and publishing a MIME package and
 * desktop entries while running the cache tools found on PATH. Shell scripts placed first on PATH
 * take the tools' names and append their names and arguments to a log. Each test then reads that
 * log back to see which tools ran, and on which folders. The fixture saves PATH before each test
 * and puts it back afterwards, because several tests prepend their own script folders to it.
 */
#include "TestSupport.h"

#include "platform/DesktopFiles.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

// Returns the file's inode number, or 0 when stat fails; the write test compares inodes to tell
// whether an Unchanged call left the very same file in place.
quint64 inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Puts stand-ins for the desktop's cache tools first on PATH; each logs its
// arguments, one per line, and the MIME tool leaves a cache behind.
QString installCacheToolStandIns()
{
    const QString bin = TestSupport::home() + QStringLiteral("/bin");
    const QString log = TestSupport::home() + QStringLiteral("/tools.log");
    for (const QString &tool : {QStringLiteral("update-mime-database"), QStringLiteral("update-desktop-database")}) {
        // Each script appends its own name to the log, then each argument on a line of its own;
        // the log path sits in single quotes so blanks in it stay one word for the shell.
        QByteArray script = "#!/bin/sh\necho " + tool.toUtf8() + " >> '" + log.toUtf8()
                            + "'\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                            + log.toUtf8() + "'; done\n";
        // Only the MIME script creates mime.cache, in the folder given as its first argument, so a
        // later step can remove the cache and watch whether the tool runs again.
        if (tool == QLatin1String("update-mime-database"))
            script += ": > \"$1/mime.cache\"\n";
        const QString path = TestSupport::writeFile(bin + QStringLiteral("/") + tool, script);
        // Owner read, write and execute; without the execute bit the script could not be started
        // through PATH.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Prepending puts these scripts ahead of any installed tool with the same name; TearDown
    // restores the saved PATH.
    qputenv("PATH", (bin + QStringLiteral(":") + qEnvironmentVariable("PATH")).toLocal8Bit());
    return log;
}

class DesktopFilesTest : public testing::Test
{
protected:
    // Saves PATH so TearDown can restore it; XDG_DATA_HOME, which some tests also set, is not
    // saved or restored by the fixture.
    void SetUp() override { path = qEnvironmentVariable("PATH"); }
    void TearDown() override { qputenv("PATH", path.toLocal8Bit()); }
    QString path;
};

TEST_F(DesktopFilesTest, ExecArgumentsAreQuotedAsTheDesktopEntryRulesSay)
{
    // Each row gives the raw argument, whether quotes are forced, and the exact text wanted. For
    // example, 100% stays unquoted but its percent sign is doubled to 100%%, and with a blank it
    // is also wrapped in double quotes. Inside quotes, a double quote, $, a backtick and a
    // backslash each gain a leading backslash, while a single quote is left alone.
    struct Case {
        const char *argument;
        bool always;
        const char *expected;
    } cases[] = {
        {"/opt/q/opener", true, "\"/opt/q/opener\""},
        {"/opt/q/opener", false, "/opt/q/opener"},
        {"/home/a b/opener", false, "\"/home/a b/opener\""},
        {"/x/it's", false, "\"/x/it's\""},
        {"/x/\"q\"", false, "\"/x/\\\"q\\\"\""},
        {"/x/$HOME/`id`", false, "\"/x/\\$HOME/\\`id\\`\""},
        {"/x/back\\slash", false, "\"/x/back\\\\slash\""},
        {"/x/100%", false, "/x/100%%"},
        {"/x/100% done", false, "\"/x/100%% done\""},
        {"", false, "\"\""},
    };
    // The raw argument is streamed after a failure so the failing row can be found.
    for (const Case &c : cases)
        EXPECT_EQ(DesktopFiles::execArgument(QString::fromUtf8(c.argument), c.always), QString::fromUtf8(c.expected))
            << c.argument;
}

TEST_F(DesktopFilesTest, StringValuesAreEscaped)
{
    EXPECT_EQ(DesktopFiles::escapeValue(QStringLiteral("a\\b")), QStringLiteral("a\\\\b"));
    // Newline, tab and carriage return each become a backslash followed by a letter.
    EXPECT_EQ(DesktopFiles::escapeValue(QStringLiteral("line\nnext\tcol\r")), QStringLiteral("line\\nnext\\tcol\\r"));
    // Only the leading blank becomes \s; inner and trailing blanks are kept as they are.
    EXPECT_EQ(DesktopFiles::escapeValue(QStringLiteral(" lead and inner ")), QStringLiteral("\\slead and inner "));
    // A backslash inside a quoted argument ends as four in the file.
    EXPECT_EQ(DesktopFiles::escapeValue(DesktopFiles::execArgument(QStringLiteral("/a\\b"))),
              QStringLiteral("\"/a\\\\\\\\b\""));
}

TEST_F(DesktopFilesTest, FilesAreRewrittenOnlyWhenTheirBytesChange)
{
    // Writing the same bytes again must report Unchanged and keep the inode, while different bytes
    // report Written and replace the content.
    const QString file = TestSupport::path(QStringLiteral("deep/folder/entry.desktop"));
    EXPECT_EQ(DesktopFiles::writeIfChanged(file, "one\n"), DesktopFiles::WriteResult::Written);
    const quint64 first = inodeOf(file);
    EXPECT_EQ(DesktopFiles::writeIfChanged(file, "one\n"), DesktopFiles::WriteResult::Unchanged);
    EXPECT_EQ(inodeOf(file), first);
    EXPECT_EQ(DesktopFiles::writeIfChanged(file, "two\n"), DesktopFiles::WriteResult::Written);
    EXPECT_EQ(TestSupport::readFile(file), QByteArray("two\n"));

    // With the folder locked, the write must report Failed and the old content must survive; where
    // no lock is possible, the rest of the test is skipped rather than failed.
    TestSupport::LockedFolder locked(TestSupport::path(QStringLiteral("deep/folder")));
    if (!locked.locked())
        GTEST_SKIP() << "no way to lock a folder here";
    EXPECT_EQ(DesktopFiles::writeIfChanged(file, "three\n"), DesktopFiles::WriteResult::Failed);
    EXPECT_EQ(TestSupport::readFile(file), QByteArray("two\n"));
}

TEST_F(DesktopFilesTest, CacheToolsRunOnOurFoldersOnlyWhenSomethingChanged)
{
    const QString log = installCacheToolStandIns();
    // The data folder name holds blanks, so the one-argument-per-line log proves each tool gets
    // its folder as a single argument.
    qputenv("XDG_DATA_HOME", TestSupport::path(QStringLiteral("data with blanks")).toLocal8Bit());
    const QString data = TestSupport::path(QStringLiteral("data with blanks"));
    const QList<DesktopFiles::MimeTypeDefinition> types = {{QStringLiteral("application/x-test"),
                                                            QStringLiteral("Test"),
                                                            {QStringLiteral("*.tst")},
                                                            QStringLiteral("text/plain"),
                                                            QString()}};
    DesktopFiles::DesktopEntry entry;
    entry.fileName = QStringLiteral("vendor-test.desktop");
    entry.name = QStringLiteral("Test");
    entry.program = QStringLiteral("/opt/test/program");
    entry.mimeTypes = {QStringLiteral("application/x-test")};

    ASSERT_TRUE(DesktopFiles::publishMimePackage(QStringLiteral("vendor-test"), types));
    ASSERT_TRUE(DesktopFiles::publishDesktopEntries({entry}));
    // The log expected after the first publish: each tool ran once, the MIME tool on <data>/mime
    // and then the desktop tool on <data>/applications.
    const QString once = QStringLiteral("update-mime-database\n") + data
                         + QStringLiteral("/mime\nupdate-desktop-database\n") + data
                         + QStringLiteral("/applications\n");
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(log)), once);
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/mime/packages/vendor-test.xml")));

    // Publishing the same package and entries again must run neither tool, so the log stays equal
    // to once.
    ASSERT_TRUE(DesktopFiles::publishMimePackage(QStringLiteral("vendor-test"), types));
    ASSERT_TRUE(DesktopFiles::publishDesktopEntries({entry}));
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(log)), once);

    // A lost cache is made again, also when the package did not change.
    QFile::remove(data + QStringLiteral("/mime/mime.cache"));
    ASSERT_TRUE(DesktopFiles::publishMimePackage(QStringLiteral("vendor-test"), types));
    // Only the MIME tool runs again; the desktop entries were not published in this round.
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(log)),
              once + QStringLiteral("update-mime-database\n") + data + QStringLiteral("/mime\n"));
}

TEST_F(DesktopFilesTest, AMissingCacheToolIsNoFailure)
{
    // PATH names only a folder where no tool was put, so both tools are missing, yet publishing
    // must still succeed and write the package.
    qputenv("PATH", (TestSupport::home() + QStringLiteral("/empty")).toLocal8Bit());
    const QList<DesktopFiles::MimeTypeDefinition> types = {
        {QStringLiteral("application/x-test"), QStringLiteral("Test"), {QStringLiteral("*.tst")}, {}, {}}};
    EXPECT_TRUE(DesktopFiles::publishMimePackage(QStringLiteral("vendor-test"), types));
    // The exact bytes show that a type whose last two fields are empty gets only a comment and a
    // glob element.
    EXPECT_EQ(TestSupport::readFile(TestSupport::home() + QStringLiteral("/data/mime/packages/vendor-test.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                         "  <mime-type type=\"application/x-test\">\n"
                         "    <comment>Test</comment>\n"
                         "    <glob pattern=\"*.tst\"/>\n"
                         "  </mime-type>\n"
                         "</mime-info>\n"));
}

} // namespace

namespace {

// Publishing from inside a running event loop must return before the MIME tool finishes.
TEST_F(DesktopFilesTest, FromARunningEventLoopTheCacheToolRunsWithoutBeingWaitedFor)
{
    // A MIME tool that works until the test lets it end.
    const QString bin = TestSupport::home() + QStringLiteral("/slow-bin");
    const QString go = TestSupport::home() + QStringLiteral("/go");
    // The script polls for the go file every 0.05 s, up to 1200 times (about 60 s), and only then
    // writes mime.cache.
    const QString script = TestSupport::writeFile(bin + QStringLiteral("/update-mime-database"),
                                                  "#!/bin/sh\nn=0\nwhile [ ! -f '" + go.toUtf8()
                                                      + "' ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done\n"
                                                        ": > \"$1/mime.cache\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (bin + QStringLiteral(":") + qEnvironmentVariable("PATH")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", TestSupport::path(QStringLiteral("data")).toLocal8Bit());
    const QString cache = TestSupport::path(QStringLiteral("data/mime/mime.cache"));
    const QList<DesktopFiles::MimeTypeDefinition> types = {
        {QStringLiteral("application/x-test"), QStringLiteral("Test"), {QStringLiteral("*.tst")}, {}, {}}};

    // published stays empty unless the queued call ran, so has_value proves publish returned
    // inside the loop.
    std::optional<bool> published;
    QEventLoop loop;
    // A zero timer queues the call, so it runs only after loop.exec has started; that is the
    // situation under test.
    QTimer::singleShot(0, &loop, [&] {
        published = DesktopFiles::publishMimePackage(QStringLiteral("vendor-test"), types);
        loop.quit();
    });
    loop.exec();
    ASSERT_TRUE(published.has_value());
    EXPECT_TRUE(*published);
    // Back while the tool still works; it finishes on its own.
    EXPECT_FALSE(QFileInfo::exists(cache));
    // Creating the go file lets the script end; waitUntil then polls for the cache, up to the
    // program ceiling.
    TestSupport::writeFile(go, "");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(cache); }, TestSupport::kProgramCeilingMs));
}

} // namespace
