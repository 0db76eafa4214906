// The welcome dialog's New Project pane: the template list, the boxes and
// the project made from them.
#include "FakePaneHost.h"
#include "TestSupport.h"
#include "ModalAnswer.h"
#include "NonRegularFiles.h"

#include "core/AppState.h"
#include "core/CommonDialog.h"
#include "core/Forms.h"
#include "core/SettingsKeys.h"
#include "panes/WelcomeLink.h"
#include "panes/frmDir.h"
#include "panes/frmWelcomeMain.h"
#include "panes/frmWork.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/explorer/FolderFileTree.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <chrono>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

// Fixture for the New Project pane. It builds two templates, "web Site" and "Basic", and registers
// a frmWork that the pane reaches through the ProjectFolder hook. TearDown unregisters the form
// before destroying it, so Forms never holds a freed pointer.
class NewProjectPane : public testing::Test
{
protected:
    void SetUp() override
    {
        workHost.State.Folders = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/index.htm"),
                               "<p>index</p>\n");
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/style.css"), "p {}\n");
        // An upper-case Info.TXT is still read as the template's description, and it is not copied
        // into the project.
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/Info.TXT"),
                               "A web site.\n");
        // An ICON.ico file is left out of the copy.
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/ICON.ico"), "");
        // Only exact special names are skipped: info.txt.bak is copied like any other file.
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/info.txt.bak"), "kept");
        // Hidden files and subfolders are not copied; the entry lists in the copy test include
        // hidden entries and folders to prove it.
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/.hidden"), "not copied");
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/web Site/sub/deeper.htm"),
                               "not copied");
        TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/Basic/main.txt"), "basic");
        // The work form must exist before the hook returns it, and it is registered with Forms so
        // the pane can find it.
        work = std::make_unique<frmWork>(workHost);
        workHost.ProjectFolder = [this] { return work.get(); };
        Forms::add(work.get());
        home = QDir::homePath();
    }
    void TearDown() override
    {
        Forms::remove(work.get());
        work.reset();
    }

    // Opens the pane, lets `act` work on the shown dialog, and returns when it closed.
    void withPane(const std::function<void(frmWelcomeMain &)> &act)
    {
        // The dialog is not deleted here. Posted deferred deletions are processed at the end, so a
        // dialog freed with deleteLater is gone before the next opening.
        auto *dialog = new frmWelcomeMain(workHost);
        bool acted = false;
        // The callback runs once the dialog is shown modally. If `act` left it open, Cancel closes
        // it so that ShowNewProj returns.
        whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &shown) {
            acted = true;
            act(shown);
            if (shown.isVisible())
                shown.cmdCancel_Click();
        });
        dialog->ShowNewProj(true);
        EXPECT_TRUE(acted);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakePaneHost workHost;
    std::unique_ptr<frmWork> work;
    QString home;
};

// Items are the folder name plus " Project", in the order Basic then "web Site", and each item
// keeps its folder path under UserRole. Clicking "web Site" shows its Info.TXT. The name box
// starts as "NewProject", focused and selected.
TEST_F(NewProjectPane, ListsTheTemplatesByNameWithTheirDescriptions)
{
    withPane([this](frmWelcomeMain &shown) {
        ASSERT_EQ(shown.lstNew()->count(), 2);
        EXPECT_EQ(shown.lstNew()->item(0)->text(), QStringLiteral("Basic Project"));
        EXPECT_EQ(shown.lstNew()->item(1)->text(), QStringLiteral("web Site Project"));
        EXPECT_EQ(shown.lstNew()->item(1)->data(Qt::UserRole).toString(),
                  workHost.State.Folders.Templates + QStringLiteral("/web Site"));
        EXPECT_EQ(shown.txtInfo()->toPlainText(), QString()) << "Basic has no info.txt";
        EXPECT_TRUE(shown.txtInfo()->isReadOnly());
        const QRect place = shown.lstNew()->visualItemRect(shown.lstNew()->item(1));
        QTest::mouseClick(shown.lstNew()->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_EQ(shown.txtInfo()->toPlainText(), QStringLiteral("A web site.\n"));
        EXPECT_EQ(shown.txtName()->text(), QStringLiteral("NewProject"));
        EXPECT_EQ(shown.txtFolder()->text(), QDir::homePath() + QStringLiteral("/Projects"));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown.txtName()->hasFocus(); }));
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return shown.txtName()->selectedText() == QLatin1String("NewProject"); }));
    });
    // A template added meanwhile shows at the next opening.
    TestSupport::writeFile(workHost.State.Folders.Templates + QStringLiteral("/added/a.txt"), "a");
    // The list is rebuilt at each opening, so the folder added between openings makes three items.
    withPane([](frmWelcomeMain &shown) { EXPECT_EQ(shown.lstNew()->count(), 3); });
}

// Covers each check the pane runs before it creates anything. Blank or blank-only boxes give one
// message. A project path that already exists, as a folder or as a file, is named in the message.
// A parent that cannot be made, here one below a file, is reported as critical with its own title.
// The successful cases show that trailing slashes are dropped, blanks around the name are kept,
// and missing parent folders are created.
TEST_F(NewProjectPane, CreateProjectChecksTheBoxesAndMakesTheProject)
{
    const QString blankMessage = QStringLiteral(
        "Invalid Project Name Or Project Folder\r\n\r\n"
        "Kindly specify a valid Project Name or Project Folder to create the project");
    TestSupport::writeFile(QStringLiteral("taken/file"), "x");
    TestSupport::writeFile(QStringLiteral("taken/dir/x"), "x");
    const QString work = TestSupport::home() + QStringLiteral("/work/");
    struct Case {
        const char *what;
        QString folder;
        QString name;
        QString message; // the box's text; "" when the project is made
        int icon;
        QString title;
        QString project; // the path made
    } cases[] = {
        {"blank name", work, QStringLiteral(""), blankMessage, vbInformation, QStringLiteral("Invalid Folder"),
         QStringLiteral("")},
        {"blank folder", QStringLiteral(""), QStringLiteral("p"), blankMessage, vbInformation,
         QStringLiteral("Invalid Folder"), QStringLiteral("")},
        {"blanks only", QStringLiteral("  "), QStringLiteral("   "), blankMessage, vbInformation,
         QStringLiteral("Invalid Folder"), QStringLiteral("")},
        {"an existing folder", work + QStringLiteral("taken"), QStringLiteral("dir"),
         work
             + QStringLiteral(
                 "taken/dir already exists..\r\n\r\nKindly specify a different Project Name or Project Folder to "
                 "create the project"),
         vbInformation, QStringLiteral("Invalid Folder"), QStringLiteral("")},
        {"an existing file", work + QStringLiteral("taken"), QStringLiteral("file"),
         work
             + QStringLiteral(
                 "taken/file already exists..\r\n\r\nKindly specify a different Project Name or Project Folder to "
                 "create the project"),
         vbInformation, QStringLiteral("Invalid Folder"), QStringLiteral("")},
        {"a folder that cannot be made", work + QStringLiteral("taken/file"), QStringLiteral("p"),
         QStringLiteral("Kindly specify a valid folder path to create the project"), vbCritical,
         QStringLiteral("Invalid Folder Path"), QStringLiteral("")},
        {"trailing separators", work + QStringLiteral("a/"), QStringLiteral("b/"), QStringLiteral(""), 0,
         QStringLiteral(""), work + QStringLiteral("a/b")},
        {"blanks around the name", work + QStringLiteral("a"), QStringLiteral(" c "), QStringLiteral(""), 0,
         QStringLiteral(""), work + QStringLiteral("a/ c ")},
        {"missing levels", work + QStringLiteral("x/y/z"), QStringLiteral("p"), QStringLiteral(""), 0,
         QStringLiteral(""), work + QStringLiteral("x/y/z/p")},
    };
    for (const Case &c : cases) {
        // A canned "OK" answer is queued for the message box, matched on the first 20 characters
        // of its text.
        if (!c.message.isEmpty())
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), c.message.left(20));
        // The log size before the case lets the test look only at entries written during this
        // case.
        const int logged = TestSupport::dialogs().log().size();
        bool stayedOpen = false;
        QString folderAfter;
        QString nameAfter;
        withPane([&](frmWelcomeMain &shown) {
            shown.txtFolder()->setText(c.folder);
            shown.txtName()->setText(c.name);
            QTest::keyClick(shown.txtName(), Qt::Key_Return);
            stayedOpen = shown.isVisible();
            folderAfter = shown.txtFolder()->text();
            nameAfter = shown.txtName()->text();
        });
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(stayedOpen) << c.what;
            const QString line = TestSupport::dialogs().log().value(logged + 1);
            EXPECT_TRUE(line.contains(QStringLiteral("title=%1 | icon=%2").arg(c.title).arg(c.icon)))
                << c.what << ": " << line.toStdString();
            // The failing cases must leave nothing behind, including the folder under
            // "taken/file".
            EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("taken/file/p"))) << c.what;
            continue;
        }
        EXPECT_FALSE(stayedOpen) << c.what;
        EXPECT_TRUE(QFileInfo(c.project).isDir()) << c.what;
        EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), c.project) << c.what;
        // The console's "cd" trims its folder: a name with blanks around it
        // leaves the current folder where it was.
        if (c.name == c.name.trimmed()) {
            // The name's blanks are kept in the path, so this check is skipped when they would
            // make the console's trimmed "cd" miss the folder.
            EXPECT_EQ(QDir::currentPath(), QFileInfo(c.project).canonicalFilePath()) << c.what;
        }
        // On success the shared file dialog and the work tree both point into the new project; the
        // tree's folder ends with "/". The saved folder-box setting equals the box as it was left,
        // and neither box ends with "/".
        EXPECT_EQ(SharedFileDialog().initialDir, c.project) << c.what;
        EXPECT_EQ(this->work->fftMain()->CurrentFolder(), c.project + QStringLiteral("/")) << c.what;
        EXPECT_EQ(ReadSetting(SettingsKeys::ProjectFolder()).toString(), folderAfter) << c.what;
        EXPECT_FALSE(folderAfter.endsWith(QLatin1Char('/'))) << c.what;
        EXPECT_FALSE(nameAfter.endsWith(QLatin1Char('/'))) << c.what;
    }
}

// A blank-only address writes no web.inf. Any other address is written to web.inf as typed, blanks
// included. "Basic" yields only main.txt.
TEST_F(NewProjectPane, CopiesTheTemplateFilesAndWritesTheBaseAddress)
{
    const QString folder = TestSupport::path(QStringLiteral("projects"));
    struct Case {
        const char *what;
        int templateRow; // -1: no template listed
        QString address;
        QStringList files;
        QByteArray webInf; // "-": none
    } cases[] = {
        {"web site, blank address",
         1,
         QStringLiteral("   "),
         {QStringLiteral("index.htm"), QStringLiteral("info.txt.bak"), QStringLiteral("style.css")},
         "-"},
        {"web site, address with blanks",
         1,
         QStringLiteral(" http://x/ "),
         {QStringLiteral("index.htm"), QStringLiteral("info.txt.bak"), QStringLiteral("style.css"),
          QStringLiteral("web.inf")},
         " http://x/ "},
        {"basic", 0, QStringLiteral(""), {QStringLiteral("main.txt")}, "-"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own name (p1, p2, p3), so the folders do not collide.
        const QString name = QStringLiteral("p%1").arg(++n);
        withPane([&](frmWelcomeMain &shown) {
            shown.lstNew()->setCurrentRow(c.templateRow);
            shown.txtFolder()->setText(folder);
            shown.txtName()->setText(name);
            shown.txtUrl()->setText(c.address);
            shown.cmdOK_Click();
        });
        const QString project = folder + QStringLiteral("/") + name;
        EXPECT_EQ(QDir(project).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                  c.files)
            << c.what;
        if (c.webInf != "-") {
            EXPECT_EQ(TestSupport::readFile(project + QStringLiteral("/web.inf")), c.webInf) << c.what;
        }
    }
    // Copied files keep their bytes unchanged.
    EXPECT_EQ(TestSupport::readFile(folder + QStringLiteral("/p1/index.htm")), QByteArray("<p>index</p>\n"));
}

// Copied files take the mode that new files get under the current umask, 0666 with the umask bits
// cleared. For example, umask 027 gives 0640. The templates copied here are the ones
// ProgramFolder::prepare puts in place.
TEST_F(NewProjectPane, TheShippedTemplatesFilesTakeTheUsualModeOfNewFiles)
{
    // The program folder as the start-up makes it: its copies of the shipped
    // files are private to the person.
    ASSERT_TRUE(ProgramFolder::prepare());
    workHost.State.Folders = ProgramFolders::below(ProgramFolder::path());
    const QString phpTemplate = workHost.State.Folders.Templates + QStringLiteral("/PHP Site/index.php");
    ASSERT_TRUE(QFileInfo::exists(phpTemplate));
    const QString folder = TestSupport::path(QStringLiteral("projects"));
    // umask can only be read by setting it, so it is set to 0 and the old value is put straight
    // back.
    const mode_t before = ::umask(0);
    ::umask(before);
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {002, 0664}, {027, 0640}, {077, 0600}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask);
        const QString name = QStringLiteral("Site%1").arg(++n);
        ::umask(c.umask);
        withPane([&](frmWelcomeMain &shown) {
            const QList<QListWidgetItem *> php = shown.lstNew()->findItems(QStringLiteral("PHP Site Project"),
                                                                           Qt::MatchExactly);
            ASSERT_EQ(php.size(), 1);
            shown.lstNew()->setCurrentItem(php.first());
            shown.txtFolder()->setText(folder);
            shown.txtName()->setText(name);
            shown.cmdOK_Click();
        });
        ::umask(before);
        const QString index = folder + QLatin1Char('/') + name + QStringLiteral("/index.php");
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(index).constData(), &made), 0);
        // Masking with 07777 keeps the permission bits along with setuid, setgid and sticky, so
        // any extra bit fails the check.
        EXPECT_EQ(made.st_mode & 07777, c.mode) << "0" << std::oct << (made.st_mode & 07777);
        EXPECT_EQ(TestSupport::readFile(index), TestSupport::readFile(phpTemplate));
    }
}

// With no templates folder the list is empty, and OK still makes a folder under the default name
// NewProject.
TEST_F(NewProjectPane, WithoutTemplatesTheProjectIsAnEmptyFolder)
{
    QDir(workHost.State.Folders.Templates).removeRecursively();
    withPane([](frmWelcomeMain &shown) {
        EXPECT_EQ(shown.lstNew()->count(), 0);
        shown.txtFolder()->setText(TestSupport::path(QStringLiteral("projects")));
        shown.cmdOK_Click();
    });
    EXPECT_TRUE(QDir(TestSupport::path(QStringLiteral("projects/NewProject")))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A dangling link in the template cannot be copied. The project is still made and registered, the
// dialog has already closed when cmdOK_Click returns, and a box titled "New Project" names the
// file.
TEST_F(NewProjectPane, AFileThatCannotBeCopiedIsNamedAfterTheDialogClosed)
{
    // A link that leads nowhere cannot be copied.
    QFile::link(TestSupport::path(QStringLiteral("nowhere")),
                workHost.State.Folders.Templates + QStringLiteral("/Basic/broken.txt"));
    TestSupport::dialogs().expect(
        QStringLiteral("msgbox"), QStringLiteral("OK"),
        QStringLiteral("The project was created, but these files could not be written:\r\nbroken.txt"));
    bool closedFirst = false;
    withPane([&](frmWelcomeMain &shown) {
        shown.lstNew()->setCurrentRow(0);
        shown.txtFolder()->setText(TestSupport::path(QStringLiteral("projects")));
        shown.cmdOK_Click();
        closedFirst = !shown.isVisible();
    });
    EXPECT_TRUE(closedFirst);
    const QString project = TestSupport::path(QStringLiteral("projects/NewProject"));
    EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/main.txt")));
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), project);
    EXPECT_EQ(work->fftMain()->CurrentFolder(), project + QStringLiteral("/"));
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("icon=64")))
        << TestSupport::dialogs().log().last().toStdString();
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("title=New Project")));
}

// A template that holds a FIFO, a link to an endless device or a file larger
// than a document may be: each is passed over at once and named with why;
// the regular files are copied and the project is made.
TEST_F(NewProjectPane, OnlyRegularFilesOfADocumentsSizeAreCopiedAndTheOthersAreNamed)
{
    // Four entries that must not be read: a FIFO, a link to an endless device, a link to a FIFO
    // elsewhere, and a sparse file one byte over the document limit.
    const QString basic = workHost.State.Folders.Templates + QStringLiteral("/Basic/");
    ASSERT_TRUE(NonRegularFiles::makeFifo(basic + QStringLiteral("pipe.txt")));
    ASSERT_TRUE(QFile::link(NonRegularFiles::endlessDevice(), basic + QStringLiteral("zero.txt")));
    ASSERT_TRUE(NonRegularFiles::makeFifo(TestSupport::path(QStringLiteral("far-pipe"))));
    ASSERT_TRUE(QFile::link(TestSupport::path(QStringLiteral("far-pipe")), basic + QStringLiteral("linked-pipe.txt")));
    QFile big(basic + QStringLiteral("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(RegularFile::kDocumentBytes + 1)); // sparse: takes no room
    big.close();

    // A file size limit of 64 MiB is kept in force while the pane runs.
    const NonRegularFiles::FileSizeLimit limit(64 * RegularFile::kMiB);
    // Each pipe is released after 20 s. `released()` staying false, together with the 15 s bound
    // on the elapsed time, shows that no copy blocked on it. The expected message lists the names
    // sorted, each with its reason.
    const NonRegularFiles::FifoRelease pipe(basic + QStringLiteral("pipe.txt"), std::chrono::seconds(20));
    const NonRegularFiles::FifoRelease linked(TestSupport::path(QStringLiteral("far-pipe")), std::chrono::seconds(20));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("The project was created, but these files could not be written:\r\n"
                                                 "big.txt (larger than 1024 MB)\r\n"
                                                 "linked-pipe.txt (a named pipe, not a regular file)\r\n"
                                                 "pipe.txt (a named pipe, not a regular file)\r\n"
                                                 "zero.txt (a device, not a regular file)"));
    QElapsedTimer took;
    took.start();
    withPane([&](frmWelcomeMain &shown) {
        shown.lstNew()->setCurrentRow(0);
        shown.txtFolder()->setText(TestSupport::path(QStringLiteral("projects")));
        shown.cmdOK_Click();
    });
    EXPECT_LT(took.elapsed(), 15000);
    EXPECT_FALSE(pipe.released()) << "the copy waited on the FIFO";
    EXPECT_FALSE(linked.released()) << "the copy waited on the FIFO behind the link";
    const QString project = TestSupport::path(QStringLiteral("projects/NewProject/"));
    EXPECT_EQ(TestSupport::readFile(project + QStringLiteral("main.txt")), QByteArray("basic"));
    // System and hidden entries are listed too, so a FIFO or device node made in the project would
    // fail the check.
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("main.txt")});
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("title=New Project")));
}

// The folder box is saved even on Cancel, while the name goes back to "NewProject" at each
// opening. A folder box left as blanks brings back the default home/Projects at the next opening.
TEST_F(NewProjectPane, TheFolderBoxIsSavedWheneverTheDialogClosesAndTheNameAlwaysStartsNew)
{
    withPane([](frmWelcomeMain &shown) {
        shown.txtFolder()->setText(QStringLiteral("/somewhere/else"));
        shown.txtName()->setText(QStringLiteral("changed"));
        shown.cmdCancel_Click();
    });
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectFolder()).toString(), QStringLiteral("/somewhere/else"));
    withPane([](frmWelcomeMain &shown) {
        EXPECT_EQ(shown.txtFolder()->text(), QStringLiteral("/somewhere/else"));
        EXPECT_EQ(shown.txtName()->text(), QStringLiteral("NewProject"));
        shown.txtFolder()->setText(QStringLiteral("   "));
    });
    withPane([](frmWelcomeMain &shown) {
        EXPECT_EQ(shown.txtFolder()->text(), QDir::homePath() + QStringLiteral("/Projects"));
    });
}

// Enter in any of the three boxes or in the template list creates a project under the name typed
// for that case.
TEST_F(NewProjectPane, EnterInEveryBoxAndInTheTemplateListCreatesTheProject)
{
    const QString folder = TestSupport::path(QStringLiteral("projects"));
    struct Case {
        const char *name;
        std::function<QWidget *(frmWelcomeMain &)> target;
    } cases[] = {
        {"byName", [](frmWelcomeMain &shown) -> QWidget * { return shown.txtName(); }},
        {"byFolder", [](frmWelcomeMain &shown) -> QWidget * { return shown.txtFolder(); }},
        {"byAddress", [](frmWelcomeMain &shown) -> QWidget * { return shown.txtUrl(); }},
        {"byTemplate", [](frmWelcomeMain &shown) -> QWidget * { return shown.lstNew(); }},
    };
    for (const Case &c : cases) {
        bool closed = false;
        withPane([&](frmWelcomeMain &shown) {
            shown.txtFolder()->setText(folder);
            shown.txtName()->setText(QString::fromLatin1(c.name));
            QWidget *target = c.target(shown);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            closed = !shown.isVisible();
        });
        EXPECT_TRUE(closed) << c.name;
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QString::fromLatin1(c.name)).isDir()) << c.name;
    }
}

// Each of these links closes the dialog and saves the folder box exactly as typed, trailing slash
// included.
TEST_F(NewProjectPane, ALinkThatClosesTheDialogSavesTheFolderBoxToo)
{
    for (int command : {frmWelcomeMain::OpenDocumentCommand, frmWelcomeMain::OpenFromFtpCommand,
                        frmWelcomeMain::OpenProjectFolderCommand}) {
        const QString typed = QStringLiteral("/typed/%1/").arg(command);
        bool closed = false;
        withPane([&](frmWelcomeMain &shown) {
            shown.txtFolder()->setText(typed);
            QTest::mouseClick(shown.lblCommand(command), Qt::LeftButton);
            closed = !shown.isVisible();
        });
        EXPECT_TRUE(closed) << command;
        EXPECT_EQ(ReadSetting(SettingsKeys::ProjectFolder()).toString(), typed) << command;
    }
}

TEST_F(NewProjectPane, TheFolderChooserFillsTheBoxes)
{
    ASSERT_TRUE(QDir().mkpath(TestSupport::path(QStringLiteral("data/work"))));
    // The expected folder box uses the canonical path, so the comparison holds even when the test
    // folder is reached through a link.
    const QString chosenFolder = QDir(TestSupport::path(QStringLiteral("data/work"))).canonicalPath();
    ASSERT_FALSE(chosenFolder.isEmpty());
    struct Case {
        const char *what;
        bool chosen; // OK with "Site" typed, else Cancel
        QString folderBox;
        QString nameBox;
    } cases[] = {
        {"chosen", true, chosenFolder + QLatin1Char('/'), QStringLiteral("Site")},
        {"cancelled", false, QDir::homePath() + QStringLiteral("/Projects"), QString()},
    };
    // OK in the chooser fills the folder box with the chosen folder plus "/" and the name box with
    // the typed name. Cancel leaves the default folder and an empty name box. Either way the
    // chooser opens with the same title, labels and name "NewProject".
    for (const Case &c : cases) {
        QStringList asked;
        withPane([&](frmWelcomeMain &shown) {
            auto chooserSeen = whenModalShown<frmDir>([&](frmDir &chooser) {
                asked << chooser.windowTitle() << chooser.lblName()->text() << chooser.lblCaption()->text()
                      << chooser.txtMain()->text();
                if (!c.chosen) {
                    chooser.txtMain()->setText(QStringLiteral("typed"));
                    chooser.CancelButton()->click();
                    return;
                }
                ASSERT_TRUE(chooser.fftMain()->selectNode(chosenFolder));
                chooser.txtMain()->setText(QStringLiteral("Site"));
                chooser.OKButton()->click();
            });
            shown.cmdFolder_Click();
            EXPECT_TRUE(*chooserSeen) << c.what;
            EXPECT_EQ(shown.txtFolder()->text(), c.folderBox) << c.what;
            EXPECT_EQ(shown.txtName()->text(), c.nameBox) << c.what;
        });
        EXPECT_EQ(asked, QStringList({QStringLiteral("New Project Folder"), QStringLiteral("Name :"),
                                      QStringLiteral("Save Project In.."), QStringLiteral("NewProject")}))
            << c.what;
    }
}

} // namespace
