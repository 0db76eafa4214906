// The start after a crash acts only on the files the list of files beside
// documents names as the ones the editor wrote (their device, inode and birth
// time): a list that was damaged, or kept by an older version without them,
// makes it remove or offer nothing that the editor did not write. The new
// file of a copy that a run ended before it took the copy's name goes, by
// the identity the list gave it, and nothing that looks like one.
#include "DocumentFixture.h"
#include "NativeNames.h"

#include "documents/AutosaveState.h"
#include "documents/LeftBehindFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

#include <unistd.h>

using namespace Dalvex;

namespace {

class LeftBehindIdentity : public DocumentsTest
{
protected:
    // The list is read once for its program folder: the one of the start
    // after a crash is another, whose list the test writes first.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        m_programFolder = qgetenv("DALVEX_HOME");
        qputenv("DALVEX_HOME", QFile::encodeName(TestSupport::path(QStringLiteral("next-start"))));
    }
    void TearDown() override
    {
        qputenv("DALVEX_HOME", m_programFolder);
        DocumentsTest::TearDown();
    }

private:
    QByteArray m_programFolder;
};

TEST_F(LeftBehindIdentity, TheStartRemovesAndOffersOnlyTheFilesTheEditorWrote)
{
    const QString other = TestSupport::writeFile(QStringLiteral("elsewhere/other.txt"), "another file\n");
    struct Case {
        const char *name;
        // The line after the name in the list ("" for none, as an older
        // version wrote it).
        QByteArray identities;
        bool theEditorsOwn;
    };
    const QByteArray elsewhere = "=" + AutosaveState::identityOf(other);
    const Case cases[] = {
        {"notes.txt.tmp", "", false},
        {"plan.txt.tmp", elsewhere, false},
        {"page.htm.tmp", "=1:2:3:4.5", false},
        {".report.txt.auto.deleting-1", "", false},
        {".draft.txt.auto.deleting-2", elsewhere, false},
        {"letter.txt.auto", "", false},
        {"memo.txt.auto", elsewhere, false},
        {"written.htm.tmp", "", true},
        {".written.txt.auto.deleting-3", "", true},
    };
    QByteArray list;
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Each copy's document is there: a copy would be offered with it.
        if (name.endsWith(QStringLiteral(".auto")))
            file(QStringLiteral("work/") + name.chopped(5), "the document\n");
        const QString path = TestSupport::writeFile(QStringLiteral("work/") + name, "the person's own\n");
        list += QFile::encodeName(path) + "\r\n";
        if (c.theEditorsOwn)
            list += "=" + AutosaveState::identityOf(path) + "\r\n";
        else if (!c.identities.isEmpty())
            list += c.identities + "\r\n";
    }
    QDir().mkpath(QFileInfo(LeftBehindFiles::listPath()).absolutePath());
    QFile listFile(LeftBehindFiles::listPath());
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(listFile.write(list), list.size());
    listFile.close();
    ASSERT_EQ(LeftBehindFiles::noted().size(), qsizetype(std::size(cases)));

    EXPECT_EQ(LeftBehindFiles::recover(main), 0);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    for (const Case &c : cases) {
        const QString path = TestSupport::path(QStringLiteral("work/") + QString::fromLatin1(c.name));
        EXPECT_EQ(QFileInfo::exists(path), !c.theEditorsOwn) << c.name;
        if (!c.theEditorsOwn) {
            EXPECT_EQ(TestSupport::readFile(path), QByteArray("the person's own\n")) << c.name;
        }
    }
    EXPECT_EQ(LeftBehindFiles::noted(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(LeftBehindFiles::listPath()));
    EXPECT_EQ(TestSupport::readFile(other), QByteArray("another file\n"));
}

// A run ended (a kill) while it wrote a copy: the new file beside the
// document ("doc.txt.auto" and six letters or digits) never took the copy's
// name. The list named it by its identity before a byte was in it: the next
// start removes it. A file of such a name that the list does not name, a
// file of another name with the same identity, a link and a folder stay.
TEST_F(LeftBehindIdentity, TheStartRemovesTheNewFileOfACopyThatNeverTookItsName)
{
    const QString document = TestSupport::writeFile(QStringLiteral("work/doc.txt"), "the document\n");
    const QString copy = document + QStringLiteral(".auto");
    const QString nextStart = QString::fromLocal8Bit(qgetenv("DALVEX_HOME"));
    qputenv("DALVEX_HOME", QFile::encodeName(TestSupport::path(QStringLiteral("run-before"))));
    const QString halfWritten = TestSupport::writeFile(QStringLiteral("work/doc.txt.auto.Ab12Cd"), "the docu");
    ASSERT_TRUE(LeftBehindFiles::noteWritten(copy, halfWritten));
    const QByteArray list = TestSupport::readFile(LeftBehindFiles::listPath());
    ASSERT_TRUE(list.contains(AutosaveState::identityOf(halfWritten))) << list.toStdString();
    qputenv("DALVEX_HOME", QFile::encodeName(nextStart));

    QStringList staying;
    for (const QString &name : {QStringLiteral("doc.txt.auto.Zz9Yy8"), QStringLiteral("doc.txt.auto.Ab12C"),
                                QStringLiteral("doc.txt.auto.Ab12Cde"), QStringLiteral("doc.txt.auto.Ab-2Cd"),
                                QStringLiteral("doc.txt.Ab12Cd")})
        staying << TestSupport::writeFile(QStringLiteral("work/") + name, "the person's own\n");
    // The same file under another name: not a new file of the copy.
    const QString sameFile = TestSupport::path(QStringLiteral("work/kept.Ab12Cd"));
    ASSERT_EQ(::link(QFile::encodeName(halfWritten).constData(), QFile::encodeName(sameFile).constData()), 0);
    const QString link = TestSupport::path(QStringLiteral("work/doc.txt.auto.Qw12Er"));
    ASSERT_EQ(::symlink(QFile::encodeName(halfWritten).constData(), QFile::encodeName(link).constData()), 0);
    const QString folder = TestSupport::path(QStringLiteral("work/doc.txt.auto.Fo12Ld"));
    ASSERT_TRUE(QDir().mkpath(folder));

    QDir().mkpath(QFileInfo(LeftBehindFiles::listPath()).absolutePath());
    TestSupport::writeFile(LeftBehindFiles::listPath(), list);
    ASSERT_EQ(LeftBehindFiles::noted(), QStringList{copy});

    EXPECT_EQ(LeftBehindFiles::recover(main), 0);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(halfWritten));
    for (const QString &path : staying)
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("the person's own\n")) << path.toStdString();
    EXPECT_EQ(TestSupport::readFile(sameFile), QByteArray("the docu"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(TestSupport::readFile(document), QByteArray("the document\n"));
    EXPECT_EQ(LeftBehindFiles::noted(), QStringList());
}

// Every byte a name may hold comes back from the list: the start after a
// crash finds each working file the run before noted (a line break, a
// carriage return, "%", a byte that is not UTF-8 in its name) and removes it,
// and reads a line of an older list that holds its name as it is.
TEST_F(LeftBehindIdentity, TheNextStartFindsEveryNameTheListHolds)
{
    const NativeNames::Cleanup cleanup;
    ASSERT_TRUE(QDir().mkpath(TestSupport::path(QStringLiteral("left"))));
    const QByteArray names[] = {"line\nbreak.htm.tmp", "carriage\rreturn.htm.tmp", "crlf\r\n.htm.tmp",
                                "100%25 %.htm.tmp",    "caf\xE9.htm.tmp",          "plain.htm.tmp"};
    // The run before writes its list in its own program folder.
    const QByteArray nextStart = qgetenv("DALVEX_HOME");
    qputenv("DALVEX_HOME", QFile::encodeName(TestSupport::path(QStringLiteral("run-before"))));
    QStringList paths;
    for (const QByteArray &name : names) {
        paths << NativeNames::writeFile("work/left/" + name, "a working copy\n");
        ASSERT_FALSE(paths.last().isEmpty()) << name.toStdString();
        ASSERT_TRUE(LeftBehindFiles::noteWritten(paths.last())) << name.toStdString();
    }
    QByteArray list = TestSupport::readFile(LeftBehindFiles::listPath());
    // A line as an older version wrote it: the name as it is.
    const QString older = TestSupport::writeFile(QStringLiteral("left/older 100%41.htm.tmp"), "a working copy\n");
    list += QFile::encodeName(older) + "\r\n=" + AutosaveState::identityOf(older) + "\r\n";
    paths << older;
    const QString persons = TestSupport::writeFile(QStringLiteral("left/line"), "the person's own\n");
    qputenv("DALVEX_HOME", nextStart);

    QDir().mkpath(QFileInfo(LeftBehindFiles::listPath()).absolutePath());
    QFile listFile(LeftBehindFiles::listPath());
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(listFile.write(list), list.size());
    listFile.close();
    EXPECT_EQ(LeftBehindFiles::noted(), paths);

    EXPECT_EQ(LeftBehindFiles::recover(main), 0);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(NativeNames::entries("work/left"), QList<QByteArray>{"line"});
    EXPECT_EQ(TestSupport::readFile(persons), QByteArray("the person's own\n"));
    EXPECT_EQ(LeftBehindFiles::noted(), QStringList());
}

} // namespace
