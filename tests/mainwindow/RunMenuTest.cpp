// The Run menu follows the active document's language and runs its
// commands through the assistant pane's console.
#include "RunMenuFixture.h"
#include "StandInOpener.h"

#include "DocumentRecorders.h"
#include "ModalAnswer.h"

#include "languages/frmLang.h"
#include "languages/frmLangDef.h"

#include "platform/ShellActions.h"
#include "platform/panels/DockingPanelManager.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Dalvex;

namespace {

// The single item shown when the active document's language has no commands, as caption => Tag.
const QStringList kGuidance{QStringLiteral("&Set Compiler Options => s")};
// The fixture's C language in file order: the commented-out Hidden command is left out, and the
// lower-case "command = Check" still counts.
const QStringList kC{QStringLiteral("Build => cc $fnameext"), QStringLiteral("Run => ./a.out"),
                     QStringLiteral("Check => lint $fnameext")};

// A message box as the dialog log records it; the icon and buttons fields are the same for every
// box checked in this file.
QString msgbox(const QString &title, const QString &text)
{
    return QStringLiteral("msgbox | title=%1 | icon=64 | buttons=0 | text=%2 | answer=OK").arg(title, text);
}

TEST_F(RunMenuTest, TheItemsFollowTheDocumentThatBecomesActive)
{
    // The C document opened first, so that it can be made active again further down.
    frmDoc *c = open(file(QStringLiteral("one.c"), "int x;\r\n"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(runItems(), kC);
    // The items stand in order above the batch-file command.
    const QList<QAction *> actions = main->menu(QStringLiteral("mnuRun"))->actions();
    // Three command items and then the first separator, so index 3 must be the separator named
    // mnuRunbreak1.
    ASSERT_GE(actions.size(), 4);
    EXPECT_EQ(actions[3]->objectName(), QStringLiteral("mnuRunbreak1"));

    // The items expected for each extension; Multi's command shows its three lines joined with
    // "|", the blank middle line kept in the Tag.
    const QHash<QString, QStringList> byExtension = {
        {QStringLiteral("py"), {QStringLiteral("Run Python => python3 $fnameext")}},
        {QStringLiteral("txt"), kGuidance}, // Normal Text
        {QStringLiteral("pln"), kGuidance}, // a language without commands
        {QStringLiteral("mlt"), {QStringLiteral("Build And Run => make|  |./run")}},
        {QStringLiteral("c"), kC},
    };
    // Each newly opened document becomes the active one, so the items change with every open.
    for (const char *name : {"two.py", "notes.txt", "three.pln", "four.mlt", "five.c"}) {
        ASSERT_NE(open(file(QString::fromLatin1(name), "x\r\n")), nullptr) << name;
        // section(1) takes the text after the first dot, so "two.py" gives "py".
        EXPECT_EQ(runItems(), byExtension.value(QString::fromLatin1(name).section(QLatin1Char('.'), 1))) << name;
    }
    // Back to an earlier window, then closing windows: the one that is
    // active afterwards decides.
    main->mdiArea()->setActiveSubWindow(c);
    QApplication::processEvents();
    EXPECT_EQ(runItems(), kC);
    // Each close leaves another window active, down to the last one, and its items must match that
    // window's extension.
    while (windowCount() > 1) {
        activeDocument()->close();
        QApplication::processEvents();
        ASSERT_NE(activeDocument(), nullptr);
        // section(-1) takes the text after the last dot of the file name.
        const QString extension = activeDocument()->Filename.section(QLatin1Char('.'), -1);
        EXPECT_EQ(runItems(), byExtension.value(extension)) << extension.toStdString();
    }
}

TEST_F(RunMenuTest, AMissingDefinitionFileGivesTheGuidanceItem)
{
    ASSERT_NE(open(file(QStringLiteral("one.c"))), nullptr);
    ASSERT_EQ(runItems(), kC);
    // With the definition file gone, rebuilding the menu finds no C language, so only the guidance
    // item is left.
    QFile::remove(folders().Language + QStringLiteral("C.qel2"));
    main->ResetRunMenu();
    EXPECT_EQ(runItems(), kGuidance);
    // Nothing is left at index 1 from the three C items.
    EXPECT_EQ(runItem(1), nullptr) << "the earlier items are unloaded";
}

TEST_F(RunMenuTest, ACommandRunsItsNonBlankLinesInOrderThroughTheConsole)
{
    ASSERT_NE(open(file(QStringLiteral("job.mlt"))), nullptr);
    // The output pane is hidden and its menu item unchecked first, so the checks below show that
    // running a command brings both back.
    main->TTMain()->hide(QStringLiteral("outpanel"));
    main->mnuOutput()->setChecked(false);
    runItem(0)->trigger();
    // The blank middle line of Multi's command is not run; "make" and "./run" go through in their
    // order.
    EXPECT_EQ(console(), QStringList({QStringLiteral("make"), QStringLiteral("./run")}));
    EXPECT_TRUE(main->mnuOutput()->isChecked());
    EXPECT_TRUE(main->TTMain()->panel(QStringLiteral("outpanel"))->isVisible());

    clearConsole();
    ASSERT_NE(open(file(QStringLiteral("prog.c"))), nullptr);
    // Index 2 is Check; $fnameext becomes the document's full path.
    runItem(2)->trigger();
    EXPECT_EQ(console(), QStringList({QStringLiteral("lint ") + TestSupport::path(QStringLiteral("prog.c"))}));
}

TEST_F(RunMenuTest, TheRunCommandRebuildsTheItemsAndRunsTheFirst)
{
    ASSERT_NE(open(file(QStringLiteral("prog.c"))), nullptr);
    // Items left over from elsewhere are not what runs.
    runItem(0)->setProperty("Tag", QStringLiteral("stale"));
    EXPECT_EQ(main->ExecM(QStringLiteral("compile/build/preview")), QString());
    EXPECT_EQ(console(), QStringList({QStringLiteral("cc ") + TestSupport::path(QStringLiteral("prog.c"))}));
}

TEST_F(RunMenuTest, AnUntitledDocumentIsNotRun)
{
    // A new document has no file name yet, so both commands must refuse it.
    frmDoc *untitled = CreateNewDocument(main, QStringLiteral("c"));
    ASSERT_NE(untitled, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(activeDocument(), untitled);
    // Each expectation answers, with OK, the next message box whose text holds the given words.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("compile or build"));
    main->ExecM(QStringLiteral("compile/build/preview"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("preview"));
    main->ExecM(QStringLiteral("run_with_associated_program"));
    EXPECT_EQ(TestSupport::dialogs().log(),
              QStringList({msgbox(QStringLiteral("Not Saved"),
                                  QStringLiteral("Kindly save the document before trying to compile or build it.")),
                           msgbox(QStringLiteral("Not Saved"),
                                  QStringLiteral("Kindly save the document before trying to preview it."))}));
    // Neither command reached the console.
    EXPECT_EQ(console(), QStringList());
}

TEST_F(RunMenuTest, WithoutADocumentOnlyTheAssociatedProgramSaysSo)
{
    ASSERT_EQ(main->activeChild(), nullptr);
    // With no document at all, Run shows no box; only the associated-program command asks for a
    // saved document.
    main->ExecM(QStringLiteral("compile/build/preview"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("preview"));
    main->ExecM(QStringLiteral("run_with_associated_program"));
    EXPECT_EQ(TestSupport::dialogs().log(),
              QStringList{msgbox(QStringLiteral("Not Saved"),
                                 QStringLiteral("Kindly save the document before trying to preview it."))});
    EXPECT_EQ(console(), QStringList());
}

TEST_F(RunMenuTest, WithoutCommandsTheLanguageManagerIsOfferedTheFileNamesExtension)
{
    // Each file with the extension the manager is offered: a name without a dot offers the whole
    // name, and a double extension offers only its last part.
    const struct {
        const char *file;
        const char *extension;
    } cases[] = {
        {"notes.txt", "txt"},
        {"words.pln", "pln"},
        {"my.project/Makefile", "Makefile"},
        {"archive.tar.zz", "zz"},
    };
    for (const auto &c : cases) {
        ASSERT_NE(open(file(QString::fromLatin1(c.file))), nullptr) << c.file;
        // The manager's guidance for the extension: a language without
        // commands opens its definition, an unclaimed extension is to be
        // associated; either window is closed here.
        const QString extension = QString::fromLatin1(c.extension);
        // Only pln is claimed, by Plain, a language without commands; the other extensions belong
        // to no language.
        const bool claimed = extension == QLatin1String("pln");
        TestSupport::dialogs().clear();
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      claimed ? QStringLiteral("You do not have any commands")
                                              : QStringLiteral("extension '%1'").arg(extension));
        // The flag is set once the handler has closed the modal window that was shown.
        std::shared_ptr<bool> closed;
        if (claimed)
            closed = whenModalShown<frmLangDef>([](frmLangDef &definition) { definition.cmdCancel_Click(); });
        else
            closed = whenModalShown<frmLang>([](frmLang &manager) { manager.cmdClose_Click(); });
        main->ExecM(QStringLiteral("compile/build/preview"));
        EXPECT_TRUE(*closed) << c.file;
        // Exactly one message box came before the window.
        EXPECT_EQ(TestSupport::dialogs().log().size(), 1) << c.file;
        // A language manager still loaded is closed and waited for, so that the next case opens it
        // afresh.
        if (frmLang *manager = frmLang::loaded())
            manager->cmdClose_Click();
        ASSERT_TRUE(TestSupport::waitUntil([] { return !frmLang::loaded(); })) << c.file;
    }
    EXPECT_EQ(console(), QStringList());
}

// Run With Associated Program on the active document shows the "No Program
// Associated" box and nothing else.
void runWithAssociatedProgramIsRefused(frmMain &main)
{
    // Each expected box is answered with OK once it shows, and the log must hold that one box
    // alone.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("association"));
    main.ExecM(QStringLiteral("run_with_associated_program"));
    EXPECT_EQ(TestSupport::dialogs().log(),
              QStringList{msgbox(
                  QStringLiteral("No Program Associated"),
                  QStringLiteral("Unable to execute the file. Kindly set an association for this file type, from "
                                 "your desktop's default applications and then try again."))});
}

TEST_F(RunMenuTest, TheAssociatedProgramOpensTheDocumentOrItsAbsenceIsReported)
{
    // The space and the semicolon in the name test that the opener receives the path as a single
    // argument.
    const QString path = file(QStringLiteral("my page; 1.c"));
    ASSERT_NE(open(path), nullptr);
    {
        StandInOpener opener("printf '%s' \"$1\" > '" + TestSupport::path(QStringLiteral("opened.txt")).toUtf8() + "'");
        main->ExecM(QStringLiteral("run_with_associated_program"));
        EXPECT_EQ(TestSupport::dialogs().log(), QStringList());
        // The opener was given the document's exact path, and no box was shown.
        EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(TestSupport::path(QStringLiteral("opened.txt")))), path);
    }
    {
        // An opener that exits with status 3 is reported as a file type without a program.
        StandInOpener opener("exit 3");
        runWithAssociatedProgramIsRefused(*main);
    }
}

TEST_F(RunMenuTest, TheDesktopsOwnOpenerWithNoProgramForTheFileIsReported)
{
    // The real xdg-open on a desktop that knows no program for the file and
    // no browser: it tries its fallbacks one after another, then fails.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        GTEST_SKIP() << "xdg-utils is needed (scripts/install-deps.sh)";
    // XDG_DATA_DIRS points at an empty folder, and the desktop and browser variables are unset, so
    // xdg-open finds nothing to open the file with.
    const QString system = TestSupport::path(QStringLiteral("system"));
    QDir().mkpath(system);
    // The three variables are kept here and put back at the end.
    const QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray savedDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    const QByteArray savedBrowser = qgetenv("BROWSER");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system));
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("BROWSER");
    const QString path = file(QStringLiteral("script.py"));
    ASSERT_NE(open(path), nullptr);
    runWithAssociatedProgramIsRefused(*main);
    const std::pair<const char *, QByteArray> saved[] = {
        {"XDG_DATA_DIRS", savedDataDirs}, {"XDG_CURRENT_DESKTOP", savedDesktop}, {"BROWSER", savedBrowser}};
    // An empty saved value is put back as unset, so a variable that was set but empty comes back
    // unset.
    for (const auto &[name, value] : saved) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

} // namespace
