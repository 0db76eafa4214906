// The start after a crash acts only on the files the list of files beside
// documents names as the ones the editor wrote (their device, inode and birth
// time): a list that was damaged, or kept by an older version without them,
// makes it remove or offer nothing that the editor did not write.
#include "DocumentFixture.h"
#include "NativeNames.h"

#include "documents/AutosaveState.h"
#include "documents/LeftBehindFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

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
