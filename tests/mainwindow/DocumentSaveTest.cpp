/*
 * Tests saving through the main window's commands: plain Save and Save As, untitled documents, the
 * overwrite question, files that cannot be written, full or size-limited disks, design copies and
 * FTP uploads. For each test, SaveDocuments wraps the installed dialog provider in a
 * RecordingProvider and puts the old provider back on teardown. Every box still reaches the
 * scripted answerer, while save-dialog requests are kept for inspection. Each test scripts the
 * answers it expects with TestSupport::dialogs().expect before it runs a command. It then checks
 * the file on disk, the tab's change mark, the document's state and its autosave copy.
 */
#include "DocumentFixture.h"

#include "core/AppState.h"
#include "core/CommonDialog.h"
#include "documents/DocumentSave.h"
#include "ftp/FtpAccounts.h"
#include "platform/sourceview/SourceViewBackgroundSave.h"

#include "FtpTestServer.h"
#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

using namespace Dalvex;

namespace {

// Passes every box on to the scripted answerer and keeps the save dialogs'
// requests, filter index included.
class RecordingProvider : public Dialogs::Provider
{
public:
    // Holds the inner provider by reference; the fixture keeps that provider alive in m_inner
    // while this wrapper is installed.
    explicit RecordingProvider(Dialogs::Provider &inner) : m_inner(inner) {}
    // Every save-dialog request in call order. A test that saves a titled document expects this
    // empty, because no dialog was shown.
    std::vector<Dialogs::FileDialogRequest> saves;

    int messageBox(const Dialogs::MessageBoxRequest &r) override { return m_inner.messageBox(r); }
    std::optional<QString> inputBox(const Dialogs::InputBoxRequest &r) override { return m_inner.inputBox(r); }
    std::optional<QStringList> openFile(const Dialogs::FileDialogRequest &r) override { return m_inner.openFile(r); }
    // The request is kept before the inner answer is asked for, so even a cancelled dialog leaves
    // its request here.
    std::optional<QString> saveFile(const Dialogs::FileDialogRequest &r) override
    {
        saves.push_back(r);
        return m_inner.saveFile(r);
    }
    std::optional<QString> chooseFolder(const QString &t, const QString &d) override
    {
        return m_inner.chooseFolder(t, d);
    }
    std::optional<int> chooseColor(Dialogs::ColorRequest &r) override { return m_inner.chooseColor(r); }
    std::optional<Dialogs::FontChoice> chooseFont(const Dialogs::FontChoice &f, const QString &t) override
    {
        return m_inner.chooseFont(f, t);
    }
    bool print(QPrinter &p, const QString &t, bool pageChoices) override { return m_inner.print(p, t, pageChoices); }

private:
    Dialogs::Provider &m_inner;
};

// A file nobody may write, root included (the immutable attribute).
class ReadOnlyFile
{
public:
    // Takes write permission off and tries chattr +i. The immutable flag is only counted as set
    // when chattr exits with 0; elsewhere the permission bits alone block writing.
    explicit ReadOnlyFile(const QString &path) : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    // Clears the immutable flag first, because the mode of an immutable file cannot be changed,
    // and then gives the owner write permission back.
    ~ReadOnlyFile()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // True when the flag was set, or when not running as root, since a non-root process cannot
    // write past the missing permission bits. As root without chattr the file stays writable, and
    // a test asserting this stops.
    bool locked() const { return m_immutable || geteuid() != 0; }

private:
    QString m_path;
    bool m_immutable = false;
};

// Fixture for the save tests. The dialog provider is swapped for a recorder around each test, and
// two source extensions are declared; they feed the save dialog's filter list.
class SaveDocuments : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Takes the provider now in place out of the dialogs layer; the recorder forwards to it
        // and TearDown installs it again.
        m_inner = Dialogs::install(nullptr);
        auto recording = std::make_unique<RecordingProvider>(*m_inner);
        // A raw pointer is kept for the tests, while ownership of the recorder moves into the
        // dialogs layer on the next line.
        recorder = recording.get();
        Dialogs::install(std::move(recording));
        // Each pair gives an extension and a name. They become the "htm - Web Source File" and
        // "css - Style Source File" entries of the filter checked below.
        extensions({{"htm", "Web"}, {"css", "Style"}});
    }
    void TearDown() override
    {
        // Installing the inner provider again replaces the recorder set up in SetUp.
        Dialogs::install(std::move(m_inner));
        DocumentsTest::TearDown();
    }

    // Writes the document's autosave copy; its path.
    static QString autosaveCopy(frmDoc &document)
    {
        // EXPECT rather than ASSERT, so a missing copy is reported while the caller still gets the
        // path to check later.
        EXPECT_TRUE(document.AutoSave());
        const QString copy = document.GetAutosaveFile().toString();
        EXPECT_TRUE(QFile::exists(copy)) << copy.toStdString();
        return copy;
    }

    RecordingProvider *recorder = nullptr;

private:
    std::unique_ptr<Dialogs::Provider> m_inner;
};

TEST_F(SaveDocuments, APlainSaveWritesTheFileAndClearsTheMark)
{
    const QString path = file(QStringLiteral("notes.txt"), "old\r\n");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("new text\r\n"));
    // The copy is written before saving so the test can show that a successful save removes it.
    const QString copy = autosaveCopy(*document);
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt *"));
    // An empty string back from ExecM is what a command that ran returns here. A titled document
    // is saved without any dialog, which the empty recorder confirms below.
    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("new text\r\n"));
    EXPECT_EQ(tabText(document), QStringLiteral("notes.txt"));
    EXPECT_FALSE(document->Changed);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(recorder->saves.empty());
}

TEST_F(SaveDocuments, AFileThatCannotBeWrittenKeepsItsMarkAndTheOldText)
{
    const QString path = file(QStringLiteral("locked.txt"), "old\r\n");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("new"));
    const QString copy = autosaveCopy(*document);
    // The lock is taken after the document was opened and its copy written, so only the save
    // itself meets the unwritable file.
    ReadOnlyFile readOnly(path);
    // Without a lock a root process could still write the file and the test would prove nothing,
    // so it stops here.
    ASSERT_TRUE(readOnly.locked());
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to save the file. Path/File access error"));
    main->ExecM(QStringLiteral("save_document"));
    // The last log entry is the error box; it must carry the application title and this icon
    // value.
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("title=") + AppTitle
                                                             + QStringLiteral(" | icon=16")));
    EXPECT_EQ(tabText(document), QStringLiteral("locked.txt *"));
    EXPECT_TRUE(document->Changed);
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("old\r\n"));
    // A failed save leaves the autosave copy in place, unlike the plain save above.
    EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(SaveDocuments, SavingAnUntitledDocumentAsksForANameAndMakesItTheIdentity)
{
    // Set to a value other than the request's, so the checks below show the save dialog neither
    // takes nor writes back the shared index.
    SharedFileDialog().filterIndex = 5;
    CreateNewDocument(main, QStringLiteral("css"));
    frmDoc *document = activeDocument();
    document->rt()->SetText(QStringLiteral("p {}"));
    const QString copy = autosaveCopy(*document);
    const QString target = TestSupport::path(QStringLiteral("style.css"));
    // Answers the save dialog with target. The third argument is the title the prompt must show,
    // and it includes the untitled document's caption.
    TestSupport::dialogs().expect(QStringLiteral("save"), target, QStringLiteral("Save File - > New Document (css) 1"));
    main->ExecM(QStringLiteral("&Save Document"));

    ASSERT_EQ(recorder->saves.size(), 1u);
    const Dialogs::FileDialogRequest &request = recorder->saves.front();
    EXPECT_EQ(request.title, QStringLiteral("Save File - > New Document (css) 1"));
    EXPECT_EQ(request.fileName, QStringLiteral("newfile"));
    // With no file behind an untitled document, the dialog starts in the process's current
    // directory and offers newfile as the name.
    EXPECT_EQ(request.initialDir, QDir::currentPath());
    // The filter lists Text Document, htm and css in that order. The css document's entry is
    // therefore the third, and index 3 counts from one.
    EXPECT_EQ(request.filterIndex, 3);
    EXPECT_EQ(request.filter,
              QStringLiteral("Text Document|*.txt|htm - Web Source File|*.htm|css - Style Source File|*.css"));
    EXPECT_EQ(SharedFileDialog().filterIndex, 5);

    EXPECT_EQ(TestSupport::readFile(target), QByteArray("p {}"));
    EXPECT_EQ(document->Caption(), target);
    EXPECT_EQ(document->Filename, target);
    // The extension the untitled document was made with is cleared once the document has a file.
    EXPECT_EQ(document->NewExt, QString());
    EXPECT_FALSE(IsUntitledDocument(document));
    EXPECT_FALSE(document->Changed);
    EXPECT_EQ(tabText(document), QStringLiteral("style.css"));
    EXPECT_NE(document->tabImageKey(), QStringLiteral("Base"));
    // The copy of the old identity went, before the new one took its place.
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(SaveDocuments, ACancelledSaveOfAnUntitledDocumentKeepsItsMark)
{
    CreateNewDocument(main, QStringLiteral("Txt"));
    frmDoc *document = activeDocument();
    document->rt()->SetText(QStringLiteral("unsaved"));
    TestSupport::dialogs().expect(QStringLiteral("save"), QStringLiteral("<cancel>"), QStringLiteral("Save File - "));
    // Cancelling the dialog makes the save report false, and nothing about the document changes.
    EXPECT_FALSE(SaveDocumentByIndex(main, document->slot()));
    EXPECT_TRUE(document->Changed);
    // The untitled caption keeps its star, the change mark, since nothing was written.
    EXPECT_EQ(tabText(document), QStringLiteral("> New Document (Txt) 1 *"));
    EXPECT_TRUE(IsUntitledDocument(document));
}

TEST_F(SaveDocuments, NoToTheOverwriteQuestionAsksAgainAndCancelChangesNothing)
{
    const QString existing = file(QStringLiteral("exists.txt"), "keep me");
    const QString other = TestSupport::path(QStringLiteral("other.txt"));
    CreateNewDocument(main, QStringLiteral("Txt"));
    frmDoc *document = activeDocument();
    document->rt()->SetText(QStringLiteral("fresh"));

    // A first Save As is cancelled: the document stays untitled and keeps the extension it was
    // made with.
    TestSupport::dialogs().expect(QStringLiteral("save"), QStringLiteral("<cancel>"));
    main->ExecM(QStringLiteral("Save Document &As"));
    EXPECT_TRUE(IsUntitledDocument(document));
    EXPECT_TRUE(document->Changed);
    EXPECT_EQ(document->NewExt, QStringLiteral("Txt"));

    // Three dialogs are scripted in order: existing is chosen, No is given to the overwrite
    // question, and the dialog that opens again gets other.
    TestSupport::dialogs().expect(QStringLiteral("save"), existing);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  existing + QStringLiteral(" already exists. Would you like to replace it?"));
    TestSupport::dialogs().expect(QStringLiteral("save"), other);
    main->ExecM(QStringLiteral("Save Document &As"));
    EXPECT_EQ(TestSupport::readFile(existing), QByteArray("keep me"));
    EXPECT_EQ(TestSupport::readFile(other), QByteArray("fresh"));
    EXPECT_EQ(document->Filename, other);
    // Log entries count every dialog of the test: 0 is the cancelled Save As, 1 the choice of
    // existing, 2 the overwrite question and 3 the choice of other.
    EXPECT_TRUE(
        TestSupport::dialogs().log().at(2).contains(QStringLiteral("title=Overwrite File? | icon=32 | buttons=4")));

    // Yes replaces; Save As onto its own file asks as for any other.
    TestSupport::dialogs().expect(QStringLiteral("save"), other);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QStringLiteral("already exists"));
    // New text, so the replaced file's content shows that the second write happened.
    document->rt()->SetText(QStringLiteral("fresher"));
    main->ExecM(QStringLiteral("save_document_as"));
    EXPECT_EQ(TestSupport::readFile(other), QByteArray("fresher"));
}

// After every Save As the status bar names the document by its new file.
TEST_F(SaveDocuments, TheStatusBarNamesTheNewFileAfterSaveAs)
{
    struct Case {
        const char *name;
        bool untitled;
        const char *command;
    } cases[] = {
        {"a file saved under a new name", false, "save_document_as"},
        {"an untitled document saved", true, "save_document"},
        {"an untitled document saved as", true, "save_document_as"},
    };
    // round gives each case its own file names. An earlier case's renamed file is therefore never
    // chosen again, and no overwrite question appears.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        frmDoc *document = nullptr;
        if (c.untitled) {
            CreateNewDocument(main, QStringLiteral("Txt"));
            document = activeDocument();
        } else {
            document = open(file(QStringLiteral("hello%1.c").arg(round), "int x;\n"));
        }
        ASSERT_NE(document, nullptr);
        document->rt()->SetText(QStringLiteral("int y;\n"));
        // Events are let through so the edit reaches the status bar before it is read.
        QApplication::processEvents();
        // ASSERT, because the later check only means something if the bar named the document
        // before the save.
        ASSERT_EQ(main->statusText(1), QStringLiteral("Editing ") + document->shortName());
        const QString target = TestSupport::path(QStringLiteral("renamed%1.c").arg(round));
        TestSupport::dialogs().expect(QStringLiteral("save"), target);
        main->ExecM(QString::fromLatin1(c.command));
        ASSERT_EQ(document->Filename, target);
        EXPECT_EQ(main->statusText(1), QStringLiteral("Editing renamed%1.c").arg(round));
        // No scripted answer is left over, so the save dialog was shown once for each case.
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    }
}

// A save on a full disk keeps the file as it was, says so with the system's
// reason after the message's own text, and leaves the document changed.
TEST_F(SaveDocuments, ASaveOnAFullDiskKeepsTheFileAndNamesTheFullDisk)
{
    FullDisk disk(TestSupport::path(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    // The documents live in the disk's folder, so their saves go to the file system filled below.
    const QString folder = TestSupport::path(QStringLiteral("disk"));
    struct Case {
        const char *name;
        int textBytes;
        bool saveAs;
    } cases[] = {
        {"a short text", 12, false},
        {"a long text", 300 * 1024, false},
        {"Save As under a new name", 12, true},
    };
    const QByteArray old = "the old text\n";
    // QPointer, so a window that has gone reads as null instead of dangling; copiesSettled and the
    // ASSERTs rely on that.
    QList<QPointer<frmDoc>> documents;
    // All documents are opened and changed before the disk is filled, so their autosave copies can
    // still be written.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString path = TestSupport::writeFile(folder + QStringLiteral("/doc%1.txt").arg(i), old);
        documents << open(path);
        ASSERT_TRUE(documents.last());
        // Text of textBytes characters, here 12 or 300 * 1024 = 307200: a short and a long text
        // meeting the same failure.
        documents.last()->rt()->SetText(QString(cases[i].textBytes, QLatin1Char('n')));
    }
    // Leaving a changed document writes its autosave copy in the background,
    // beside it: the folder is compared once no copy is being written.
    const auto copiesSettled = [&documents] {
        return std::all_of(documents.cbegin(), documents.cend(), [](const QPointer<frmDoc> &document) {
            return !document || !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning();
        });
    };
    ASSERT_TRUE(TestSupport::waitUntil(copiesSettled));
    // Filled only once every copy is written, so before lists the copies too and a later
    // comparison catches only what a save leaves.
    disk.fill();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        frmDoc *document = documents.at(i);
        ASSERT_TRUE(document);
        const QString path = document->Filename;
        // The save commands act on the active window, so each case makes its document active
        // first.
        main->mdiArea()->setActiveSubWindow(document);
        if (c.saveAs)
            TestSupport::dialogs().expect(QStringLiteral("save"), folder + QStringLiteral("/renamed.txt"));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Unable to save the file. Path/File access error"));
        main->ExecM(QString::fromLatin1(c.saveAs ? "save_document_as" : "save_document"));
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        // value gives an empty string on an empty log instead of failing, so a missing box shows
        // up as a failed contains below.
        const QString told = TestSupport::dialogs().log().value(TestSupport::dialogs().log().size() - 1);
        // The log writes the line break as the escapes \r\n; the system's reason must follow the
        // message's own text after it.
        EXPECT_TRUE(told.contains(QStringLiteral("text=Unable to save the file. Path/File access error\\r\\n")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("The disk is full"))) << told.toStdString();
        EXPECT_EQ(TestSupport::readFile(path), old);
        // After a failed Save As the document keeps its old name and file.
        EXPECT_EQ(document->Filename, path);
        EXPECT_TRUE(document->Changed);
        EXPECT_EQ(tabText(document), QFileInfo(path).fileName() + QStringLiteral(" *"));
        // No half-written file is left beside it.
        ASSERT_TRUE(TestSupport::waitUntil(copiesSettled));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        // Clearing the log and expectations makes the next case's last entry and pending count its
        // own.
        TestSupport::dialogs().clear();
    }
}

// The same without the right to mount: the file size limit stands for a disk
// with 4 KB of room. A save whose text does not fit keeps the file, names the
// reason after the message's own text and leaves the document changed.
TEST_F(SaveDocuments, ASaveThatDoesNotFitKeepsTheFileAndSaysWhy)
{
    struct Case {
        const char *name;
        int textBytes;
        bool saveAs;
    } cases[] = {
        {"a text cut short in its first block", 20 * 1024, false},
        {"a text of many blocks", 3 * 1024 * 1024, false},
        {"Save As under a new name", 20 * 1024, true},
    };
    const QByteArray old = "the old text\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder named after the case, with spaces turned into dashes (such
        // as a-text-of-many-blocks), so the listings of different cases never mix.
        const QString folder = TestSupport::path(
            QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QString path = TestSupport::writeFile(folder + QStringLiteral("/doc.txt"), old);
        QPointer<frmDoc> document = open(path);
        ASSERT_TRUE(document);
        document->rt()->SetText(QString(c.textBytes, QLatin1Char('n')));
        // Any autosave copy still being written in the background is allowed to finish, so before
        // holds what is there once writing stops.
        ASSERT_TRUE(TestSupport::waitUntil([&document] {
            return !document || !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning();
        }));
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        main->mdiArea()->setActiveSubWindow(document);
        if (c.saveAs)
            TestSupport::dialogs().expect(QStringLiteral("save"), folder + QStringLiteral("/renamed.txt"));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Unable to save the file. Path/File access error"));
        {
            // The limit holds only inside this block, so reading the file and waiting afterwards
            // run without it. 4096 bytes is less than every case's text of 20 KB or 3 MB.
            FileSizeLimit room(4096);
            // If the limit cannot be set, the save would succeed and the case would mean nothing.
            ASSERT_TRUE(room.set());
            main->ExecM(QString::fromLatin1(c.saveAs ? "save_document_as" : "save_document"));
        }
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        const QString told = TestSupport::dialogs().log().value(TestSupport::dialogs().log().size() - 1);
        // File too large is the system's text for a write past the file size limit.
        EXPECT_TRUE(told.contains(QStringLiteral("File too large"))) << told.toStdString();
        EXPECT_EQ(TestSupport::readFile(path), old);
        // The window is checked again, because the failure must not have closed it.
        ASSERT_TRUE(document);
        EXPECT_EQ(document->Filename, path);
        EXPECT_TRUE(document->Changed);
        // No half-written file is left beside it.
        ASSERT_TRUE(TestSupport::waitUntil([&document] {
            return !document || !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning();
        }));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        TestSupport::dialogs().clear();
    }
}

TEST_F(SaveDocuments, SaveAsDeletesOnlyTheDesignCopyThisWindowWrote)
{
    const QString path = file(QStringLiteral("page.htm"), "<p>");
    // A file with the name a design copy would have, but not one this window wrote.
    const QString userFile = file(QStringLiteral("page.htm.tmp"), "the user's own");
    frmDoc *document = open(path);
    // First Save As: the window wrote no design copy, so the user's page.htm.tmp must survive.
    TestSupport::dialogs().expect(QStringLiteral("save"), TestSupport::path(QStringLiteral("one.htm")));
    main->ExecM(QStringLiteral("save_document_as"));
    EXPECT_TRUE(QFile::exists(userFile));

    const QString designCopy = file(QStringLiteral("one.htm.tmp"), "design");
    // Now the window is marked as having written one.htm.tmp, the copy named after its current
    // file, and the Save As to two.htm must delete it.
    document->setWroteDesignCopy(true);
    TestSupport::dialogs().expect(QStringLiteral("save"), TestSupport::path(QStringLiteral("two.htm")));
    main->ExecM(QStringLiteral("save_document_as"));
    EXPECT_FALSE(QFile::exists(designCopy));
    EXPECT_EQ(document->Filename, TestSupport::path(QStringLiteral("two.htm")));
}

TEST_F(SaveDocuments, AnFtpDocumentIsSavedOnlyWhenItsUploadWentThrough)
{
    QString folder = QStringLiteral("/");
    ASSERT_TRUE(
        OpenFtpDownloadedText(main, "remote", true, QStringLiteral("index.htm"), folder, QStringLiteral("site")));
    frmDoc *document = activeDocument();
    // For this FTP document Filename is the local file holding the download, and its content shows
    // whether a save went through.
    const QString copy = document->Filename;
    document->rt()->SetText(QStringLiteral("edited"));
    const QString autosaved = autosaveCopy(*document);
    // Checks the mark, the tab and the local file together. Saved means edited is written and the
    // mark is off; otherwise the file still holds remote.
    auto expectSaved = [&](bool saved) {
        EXPECT_EQ(document->Changed, !saved);
        EXPECT_EQ(tabText(document).endsWith(QLatin1String(" *")), !saved);
        EXPECT_EQ(TestSupport::readFile(copy), saved ? QByteArray("edited") : QByteArray("remote"));
    };

    // No account of that name: the upload fails, the document stays changed.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("There was an error reading the FTP file."));
    // The save reports false and the local file keeps the downloaded text, so a failed upload
    // writes nothing locally either.
    EXPECT_FALSE(SaveDocumentByIndex(main, document->slot()));
    expectSaved(false);
    EXPECT_TRUE(QFile::exists(autosaved));

    // From here the test needs a running FTP server. Without one it is skipped, after the failure
    // case above has already run.
    TestSupport::FtpTestServer server;
    if (!server.running())
        GTEST_SKIP() << server.why().toStdString();
    // An account named site that points to the local server lets the same save upload.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("site"), QStringLiteral("127.0.0.1"), server.user(),
                                   server.password(), false, server.port()));
    EXPECT_TRUE(SaveDocumentByIndex(main, document->slot()));
    expectSaved(true);
    EXPECT_EQ(server.readFile(QStringLiteral("index.htm")), QByteArray("edited"));
    // The autosave copy of an FTP document stays until its window closes.
    EXPECT_TRUE(QFile::exists(autosaved));
}

} // namespace
