// The built editor killed while a document holds a change, and started
// again: its autosave copy is offered and then removed whatever the
// document's name holds (a line break, a carriage return), and a file of
// the person's that took the copy's name after the crash is never offered,
// written over or deleted, whatever opened its document first at the start.
// A kill while a tick wrote a copy leaves its new file beside the document:
// the next start removes it. And a clean exit leaves no copy behind, also
// one written before a new document's type changed.
#include "EditorOnDesktop.h"
#include "OrdinaryUser.h"

#include "documents/AutosavePlaces.h"
#include "documents/AutosaveState.h"
#include "documents/LeftBehindFiles.h"
#include "platform/InPlaceSaveMarks.h"
#include "platform/ListedFileName.h"
#include "platform/NativeFileName.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace {

class DesktopCrashCopies : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        m_programFolder = qgetenv("DALVEX_HOME");
    }
    void TearDown() override
    {
        stop();
        qputenv("DALVEX_HOME", m_programFolder);
    }

    // Each round has a program folder of its own, shared by the editor and
    // the test: what a round leaves there is no other round's.
    static void useProgramFolder(int round)
    {
        qputenv("DALVEX_HOME", QFile::encodeName(TestSupport::path(QStringLiteral("program-%1").arg(round))));
    }

    // The editor with `arguments`, its message boxes answered by `script`
    // and logged.
    void start(const QString &name, const QStringList &arguments, const QByteArray &script, bool ordinaryUser = false)
    {
        stop();
        m_log = TestSupport::path(name + QStringLiteral(".log"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
                   TestSupport::writeFile(name + QStringLiteral(".script"), script));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), m_log);
        env.insert(QStringLiteral("DALVEX_HOME"), ProgramFolder::path());
        std::optional<std::pair<uid_t, gid_t>> runAs;
        QStringList unset;
        if (ordinaryUser) {
            EXPECT_TRUE(OrdinaryUser::handOverHome());
            unset << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");
            if (const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo())
                runAs = std::pair{ids->user, ids->group};
        }
        editor.emplace(QStringLiteral("Dalvex"), arguments, env, unset, runAs);
    }

    // Ends the editor as a crash would: a program of the desktop that still
    // runs when it goes is killed (SIGKILL), and waited for.
    void stop() { editor.reset(); }

    QString shown() const { return QString::fromUtf8(TestSupport::readFile(m_log)); }

    // Types "typed " at the start of the document the editor shows, its main
    // window brought to the front first.
    void typeAtTheStart()
    {
        const QString main = window(QStringLiteral("^Quorbel Editor Professional"), *editor);
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
        ASSERT_TRUE(key(QStringLiteral("ctrl+Home")));
        ASSERT_TRUE(type(QStringLiteral("typed ")));
        ASSERT_TRUE(editor->running());
    }

    // Types into the document the editor shows and waits until its autosave
    // copy holds the typed text; then kills the editor as a crash would.
    void typeThenCrash(const QString &document, const QByteArray &copied)
    {
        ASSERT_NO_FATAL_FAILURE(typeAtTheStart());
        const QString copy = document + QStringLiteral(".auto");
        EXPECT_TRUE(TestSupport::waitUntil([&] { return readBytes(copy) == copied; }, TestSupport::kProgramCeilingMs))
            << readBytes(copy).toStdString();
        ASSERT_TRUE(editor->running());
        stop();
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file;
        return NativeFileName::open(file, path, QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The names the list of files beside documents holds.
    static QStringList listed(const QString &listPath)
    {
        QStringList names;
        for (QByteArray line : TestSupport::readFile(listPath).split('\n')) {
            line.replace('\r', QByteArray());
            if (const std::optional<QString> name = ListedFileName::path(line))
                names << *name;
        }
        return names;
    }

    static mode_t modeOf(const QString &path)
    {
        struct stat status {};
        if (::stat(NativeFileName::encode(path).constData(), &status) != 0)
            return 0;
        return status.st_mode & 07777;
    }

    std::optional<DesktopProgram> editor;

private:
    QString m_log;
    QByteArray m_programFolder;
};

// After a kill the next start offers the copy of a document whose name holds
// a line break or a carriage return, takes its text (Yes), and removes it: the
// document, changed again, then writes a copy of its own.
TEST_F(DesktopCrashCopies, ACopyOfANameWithALineBreakIsOfferedAndRemovedAfterAKill)
{
    const struct {
        const char *name;
        bool ordinaryUser; // else root's editor (when the tests run as root)
    } cases[] = {{"line\nbreak.txt", false}, {"line\nbreak.txt", true}, {"carriage\rreturn.txt", false}};
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.name).toStdString() + (c.ordinaryUser ? " as an ordinary user" : ""));
        if (c.ordinaryUser && !OrdinaryUser::available())
            continue;
        const char *const name = c.name;
        useProgramFolder(++round);
        const QString document = TestSupport::writeFile(
            QStringLiteral("round-%1/").arg(round) + QString::fromUtf8(name), "saved text\n");
        const QString copy = document + QStringLiteral(".auto");
        start(QStringLiteral("typist-%1").arg(round), {document}, QByteArray(), c.ordinaryUser);
        typeThenCrash(document, "typed saved text\n");
        const QByteArray crashCopy = Dalvex::AutosaveState::identityOf(copy);
        ASSERT_FALSE(crashCopy.isEmpty());

        start(QStringLiteral("after-%1").arg(round), {QStringLiteral("/nointro")},
              "msgbox | Yes | retreive your latest changes\n", c.ordinaryUser);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().contains(QStringLiteral("Autosave Feature")); },
                                           TestSupport::kProgramCeilingMs))
            << shown().toStdString();
        ASSERT_TRUE(editor->running());
        // The copy the crash left goes; the text it gave the document comes
        // back in the document's next copy.
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                return Dalvex::AutosaveState::identityOf(copy) != crashCopy
                       && readBytes(copy) == QByteArray("typed saved text\n");
            },
            TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(editor->running());
        EXPECT_FALSE(shown().contains(QStringLiteral("UNEXPECTED"))) << shown().toStdString();
        EXPECT_EQ(readBytes(document), QByteArray("saved text\n"));
        stop();
    }
}

// The copy the editor wrote beside x.txt is replaced by the person's own
// x.txt.auto after the crash. At the next start x.txt is opened before the
// list's line of that copy is reached: by the mark of a save of x.txt cut
// short, or by the editor's own copy of x.txt in the program folder, listed
// before it. The person's file is neither offered nor deleted nor written
// over; the editor's copy in the program folder is offered and removed.
TEST_F(DesktopCrashCopies, APersonsFileInThePlaceOfACopyIsLeftAloneWhateverOpensItsDocumentFirst)
{
    const struct {
        const char *what;
        bool markedSave;   // else the editor's copy in the program folder, listed first
        QByteArray script; // the boxes of the start after
    } cases[] = {
        {"a save cut short", true, "msgbox | OK | The last save of this file was interrupted\n"},
        {"the editor's copy in the program folder", false, "msgbox | Yes | retreive your latest changes\n"},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        useProgramFolder(++round);
        const QString document = TestSupport::writeFile(QStringLiteral("case-%1/x.txt").arg(round), "saved text\n");
        const QString copy = document + QStringLiteral(".auto");
        start(QStringLiteral("typist-%1").arg(round), {document}, QByteArray());
        typeThenCrash(document, "typed saved text\n");

        // The person puts a file of their own in the copy's place.
        const QString persons = TestSupport::writeFile(QStringLiteral("case-%1/own").arg(round), "the person's own\n");
        ASSERT_EQ(::chmod(QFile::encodeName(persons).constData(), 0644), 0);
        ASSERT_EQ(::rename(QFile::encodeName(persons).constData(), QFile::encodeName(copy).constData()), 0);
        const QByteArray personsFile = Dalvex::AutosaveState::identityOf(copy);

        const QString listPath = Dalvex::LeftBehindFiles::listPath();
        QString elsewhere;
        QByteArray elsewhereFile;
        if (c.markedSave) {
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(document).constData(), &status), 0);
            InPlaceSaveMarks marks(QStringLiteral("Dalvex"), false);
            InPlaceSaveMarks::Found written;
            ASSERT_TRUE(marks.write(document, status, written));
        } else {
            // The editor's copy in the program folder, on the list before the
            // other (a line as every version reads it: the name as it is).
            elsewhere = Dalvex::AutosavePlaces::copyInProgramFolder(document);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
            TestSupport::writeFile(elsewhere, "from the program folder\n");
            ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
            elsewhereFile = Dalvex::AutosaveState::identityOf(elsewhere);
            const QByteArray list = QFile::encodeName(elsewhere) + "\r\n=" + elsewhereFile + "\r\n"
                                    + TestSupport::readFile(listPath);
            TestSupport::writeFile(listPath, list);
        }

        start(QStringLiteral("after-%1").arg(round), {QStringLiteral("/nointro")}, c.script);
        const QString told = c.markedSave ? QStringLiteral("The last save of this file was interrupted")
                                          : QStringLiteral("Autosave Feature");
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().contains(told); }, TestSupport::kProgramCeilingMs))
            << shown().toStdString();
        ASSERT_TRUE(editor->running());
        // The start has gone past the list's line of the copy's place.
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return !listed(listPath).contains(copy); }, TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(listPath).toStdString();
        if (!c.markedSave) {
            // The editor's own copy was offered: its text is the document's
            // again, and the copy the crash left is gone (the document's next
            // copy, written there, is another file).
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] {
                    return Dalvex::AutosaveState::identityOf(elsewhere) != elsewhereFile
                           && readBytes(elsewhere) == QByteArray("from the program folder\n");
                },
                TestSupport::kProgramCeilingMs));
        }
        ASSERT_TRUE(editor->running());
        const QString log = shown();
        EXPECT_EQ(log.count(QStringLiteral("Autosave Feature")), c.markedSave ? 0 : 1) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("UNEXPECTED"))) << log.toStdString();
        EXPECT_EQ(readBytes(copy), QByteArray("the person's own\n"));
        EXPECT_EQ(Dalvex::AutosaveState::identityOf(copy), personsFile);
        EXPECT_EQ(modeOf(copy), mode_t(0644));
        EXPECT_EQ(readBytes(document), QByteArray("saved text\n"));
        stop();
    }
}

// A kill (SIGKILL) while the tick writes a big document's copy: the new file
// that was to take the copy's name ("doc.txt.auto" and six letters) stays
// beside the document. The next start removes it, and nothing else: a file
// of the person's with such a name stays.
TEST_F(DesktopCrashCopies, TheNewFileOfACopyCutShortByAKillGoesAtTheNextStart)
{
    const struct {
        const char *what;
        bool ordinaryUser;
    } cases[] = {{"root's editor", false}, {"an ordinary user's editor", true}};
    int round = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ordinaryUser && !OrdinaryUser::available())
            continue;
        useProgramFolder(++round);
        const QString folder = TestSupport::path(QStringLiteral("big-%1").arg(round));
        const QByteArray text = QByteArray("a line of the person's text, long enough to take a while\n")
                                    .repeated(280000);
        const QString document = TestSupport::writeFile(folder + QStringLiteral("/doc.txt"), text);
        const auto newFiles = [&] {
            return QDir(folder).entryList({QStringLiteral("doc.txt.auto.??????")}, QDir::Files | QDir::Hidden);
        };
        // A new file with the first bytes of the copy in it: the copy is
        // being written (its new file is on the list from before its first
        // slice).
        const auto beingWritten = [&] {
            const QStringList found = newFiles();
            return !found.isEmpty() && QFileInfo(folder + QLatin1Char('/') + found.constFirst()).size() > 0;
        };
        // The kill comes as soon as the tick's new file shows; a copy that
        // took its name before the kill landed is tried again.
        QString halfWritten;
        for (int attempt = 0; attempt < 3 && halfWritten.isEmpty(); ++attempt) {
            start(QStringLiteral("typist-%1-%2").arg(round).arg(attempt), {document}, QByteArray(), c.ordinaryUser);
            ASSERT_NO_FATAL_FAILURE(typeAtTheStart());
            ASSERT_TRUE(TestSupport::waitUntil([&] { return beingWritten() || !editor->running(); },
                                               TestSupport::kProgramCeilingMs));
            ASSERT_TRUE(editor->running());
            ::kill(pid_t(editor->processId()), SIGKILL);
            ASSERT_TRUE(editor->process().waitForFinished(TestSupport::kProgramCeilingMs));
            stop();
            if (!newFiles().isEmpty())
                halfWritten = folder + QLatin1Char('/') + newFiles().constFirst();
            else
                QFile::remove(document + QStringLiteral(".auto"));
        }
        ASSERT_FALSE(halfWritten.isEmpty()) << "every copy took its name before the kill";
        const qint64 size = QFileInfo(halfWritten).size();
        std::printf("left by the kill: %s, %lld bytes\n", qPrintable(halfWritten), static_cast<long long>(size));
        EXPECT_EQ(modeOf(halfWritten), mode_t(0600));
        const QString persons = TestSupport::writeFile(folder + QStringLiteral("/doc.txt.auto.Zz9Yy8"),
                                                       "the person's own\n");

        start(QStringLiteral("after-%1").arg(round), {QStringLiteral("/nointro")}, QByteArray(), c.ordinaryUser);
        ASSERT_FALSE(window(QStringLiteral("^Quorbel Editor Professional"), *editor).isEmpty());
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(halfWritten) || !editor->running(); },
                                           TestSupport::kProgramCeilingMs))
            << halfWritten.toStdString();
        ASSERT_TRUE(editor->running());
        EXPECT_EQ(readBytes(persons), QByteArray("the person's own\n"));
        EXPECT_EQ(newFiles(), QStringList{QStringLiteral("doc.txt.auto.Zz9Yy8")});
        EXPECT_EQ(readBytes(document), text);
        EXPECT_FALSE(shown().contains(QStringLiteral("UNEXPECTED"))) << shown().toStdString();
        ASSERT_TRUE(editor->running());
        stop();
    }
}

// A new document, a word typed and kept in its copy ("New Document (Txt) 1"
// in the program folder), its language changed to CPP (which renames it),
// more typed and kept, Save As, File > Exit: no copy is left, and the next
// start restores nothing.
TEST_F(DesktopCrashCopies, ACleanExitAfterANewDocumentsTypeChangedLeavesNoCopy)
{
    useProgramFolder(20);
    const QString autosave = ProgramFolder::path() + QStringLiteral("/temp/autosave");
    const auto copies = [&] {
        return QDir(autosave).entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    const QString saved = TestSupport::path(QStringLiteral("saved.c"));
    start(QStringLiteral("writer"), {QStringLiteral("/nointro")}, "save | " + QFile::encodeName(saved) + "\n");
    const QString main = window(QStringLiteral("^Quorbel Editor Professional"), *editor);
    ASSERT_FALSE(main.isEmpty());
    // The toolbar's New button (a button with a menu of the other types).
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            for (const QString &role : {QStringLiteral("push button menu"), QStringLiteral("push button")}) {
                for (const QString &name : {QStringLiteral("New Document"), QStringLiteral("New")}) {
                    if (desktop.click(editor->processId(), role, name))
                        return true;
                }
            }
            return false;
        },
        TestSupport::kProgramCeilingMs))
        << desktop.accessibleTree(editor->processId())
               .filter(QStringLiteral("New"))
               .join(QLatin1Char('\n'))
               .toStdString();
    ASSERT_TRUE(treeHas(*editor, QStringLiteral("New Document (Txt) 1")));
    ASSERT_TRUE(editor->running());
    ASSERT_TRUE(type(QStringLiteral("first words ")));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return readBytes(autosave + QStringLiteral("/ New Document (Txt) 1.auto")) == "first words "; },
        TestSupport::kProgramCeilingMs))
        << copies().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor->running());

    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("Language")));
    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("CPP")));
    // Renamed for its new type.
    ASSERT_TRUE(treeLacks(*editor, QStringLiteral("New Document (Txt) 1")));
    ASSERT_TRUE(editor->running());
    ASSERT_TRUE(type(QStringLiteral("more words")));
    const auto renamedCopy = [&] {
        for (const QString &name : copies()) {
            if (name != QStringLiteral(" New Document (Txt) 1.auto")
                && readBytes(autosave + QLatin1Char('/') + name) == "first words more words")
                return name;
        }
        return QString();
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !renamedCopy().isEmpty(); }, TestSupport::kProgramCeilingMs))
        << copies().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor->running());

    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("File")));
    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("Save Document As")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return readBytes(saved) == "first words more words"; },
                                       TestSupport::kProgramCeilingMs))
        << shown().toStdString();
    ASSERT_TRUE(editor->running());
    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("File")));
    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("Exit")));
    EXPECT_TRUE(editor->endsCleanly());
    EXPECT_FALSE(shown().contains(QStringLiteral("UNEXPECTED"))) << shown().toStdString();
    EXPECT_EQ(copies(), QStringList());

    // The next start has nothing to restore.
    start(QStringLiteral("next"), {QStringLiteral("/nointro")}, QByteArray());
    ASSERT_FALSE(window(QStringLiteral("^Quorbel Editor Professional"), *editor).isEmpty());
    ASSERT_TRUE(editor->running());
    EXPECT_FALSE(treeHoldsNow(*editor, QStringLiteral("Recovered")));
    EXPECT_EQ(copies(), QStringList());
    EXPECT_EQ(readBytes(saved), QByteArray("first words more words"));
    ASSERT_TRUE(editor->running());
    stop();
}

} // namespace
