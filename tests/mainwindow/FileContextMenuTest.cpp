// The file context menu of the workdesk's trees and lists: the main window's
// FileContextMenu and ShellContextMenu, answered as the user answers a menu.
#include "DocumentFixture.h"
#include "PopupAnswer.h"
#include "StandInOpener.h"

#include "core/AppState.h"
#include "documents/ShellContextMenu.h"
#include "platform/ListView.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace Dalvex;

namespace {

// The file menu's entries in the order the popup records them, with "-" for a separator.
const QStringList kFileEntries{QStringLiteral("&Open Now"),
                               QStringLiteral("&Open"),
                               QStringLiteral("&Edit With Binary Editor"),
                               QStringLiteral("-"),
                               QStringLiteral("Open &Containing Folder"),
                               QStringLiteral("Copy &Path"),
                               QStringLiteral("-"),
                               QStringLiteral("Re&name..."),
                               QStringLiteral("Move to &Trash")};
// A folder gets fewer entries, with "&Open Now" shown but disabled.
const QStringList kFolderEntries{
    QStringLiteral("&Open Now (disabled)"), QStringLiteral("&Open"), QStringLiteral("-"),
    QStringLiteral("Copy &Path"),           QStringLiteral("-"),     QStringLiteral("Re&name..."),
    QStringLiteral("Move to &Trash")};
// The desk's names sorted by name, as deskNames lists them before any change.
const QStringList kDeskBefore{QStringLiteral("a folder; \"x\""), QStringLiteral("other.txt"),
                              QStringLiteral("plain.txt"), QStringLiteral("say \"hi\"; then go.txt")};

// The log line of a message box with button code 0, answered with OK.
QString box(int icon, const QString &title, const QString &text)
{
    return QStringLiteral("msgbox | title=%1 | icon=%2 | buttons=0 | text=%3 | answer=OK")
        .arg(title)
        .arg(icon)
        .arg(text);
}

// A few small files and folders with awkward names, a tree over them and a
// line box beside it in a window of their own, and recording stand-ins for
// the desktop's opener and the binary editor.
class FileMenu : public DocumentsTest
{
public:
    using DocumentsTest::activeDocument;
    using DocumentsTest::main;
    using DocumentsTest::open;
    using DocumentsTest::windowCount;

    // The names hold quotes, semicolons and spaces, so that every command must carry a path
    // through unchanged.
    void SetUp() override
    {
        // The base fixture runs first, since file() and main come from it.
        DocumentsTest::SetUp();
        desk = TestSupport::path(QStringLiteral("desk"));
        plain = file(QStringLiteral("desk/plain.txt"), "plain\n");
        odd = file(QStringLiteral("desk/say \"hi\"; then go.txt"), "odd\n");
        other = file(QStringLiteral("desk/other.txt"), "keep me\n");
        folder = desk + QStringLiteral("/a folder; \"x\"");
        file(QStringLiteral("desk/a folder; \"x\"/inside.txt"), "inside\n");

        // The layout parents the tree and the line box to the holder, so destroying the holder
        // deletes both.
        holder = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(holder.get());
        tree = new FolderFileTree;
        ASSERT_TRUE(tree->SetRoot(desk));
        elsewhere = new QLineEdit;
        layout->addWidget(tree);
        layout->addWidget(elsewhere);
        holder->setGeometry(40, 40, 320, 400);
        holder->show();
        // The holder is made active and the line box takes the focus. The tests can then see
        // whether a menu moves the focus to the tree.
        QApplication::setActiveWindow(holder.get());
        elsewhere->setFocus();
        // The focus arrives through events, so the test waits for it.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return elsewhere->hasFocus(); }));

        opened = TestSupport::path(QStringLiteral("opened.txt"));
        // The recording opener writes the arguments it receives into "opened.txt".
        opener = std::make_unique<StandInOpener>(StandInOpener::recordingArguments(opened));
        const QString probe = TestSupport::binaryDir() + QStringLiteral("/argument_probe");
        ASSERT_TRUE(QFileInfo::exists(probe));
        // The binary editor is the probe program, so the test can see what it is started with.
        main->documentServices().setBinaryEditorProgram(probe);
        started = TestSupport::path(QStringLiteral("started.txt"));
        // The started program inherits this environment variable, which names the file that
        // startedWith reads.
        qputenv("ARGUMENT_PROBE_FILE", started.toLocal8Bit());
    }

    void TearDown() override
    {
        // Cleanup runs in reverse order: the variable is unset, the opener is removed and the
        // window is deleted before the base fixture closes the main window.
        qunsetenv("ARGUMENT_PROBE_FILE");
        opener.reset();
        holder.reset();
        DocumentsTest::TearDown();
    }

    // Right-clicks `path` at 300 twips into the tree and answers the menu.
    bool menuOn(const QString &path, const QString &answer, QStringList *entries = nullptr)
    {
        // An empty answer closes the menu without choosing an entry, as Escape does.
        PopupAnswer popup(answer);
        // 300 twips on each axis, which is 20 pixels at 96 dpi.
        const bool result = main->FileContextMenu(tree, path, 300, 300, 0);
        EXPECT_TRUE(popup.seen) << path.toStdString();
        if (entries)
            *entries = popup.entries;
        return result;
    }

    // Calls the member and shows that no menu came up.
    static bool noMenu(const std::function<bool()> &call)
    {
        // The popup is watched only to show that it never appears.
        PopupAnswer popup{QString()};
        const bool result = call();
        EXPECT_FALSE(popup.seen);
        return result;
    }

    // Sorted by name, without "." and "..".
    QStringList deskNames() const { return QDir(desk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); }

    static QString contents(const QString &path) { return QString::fromUtf8(TestSupport::readFile(path)); }

    static QString trash(const QString &relative)
    {
        // The home trash under XDG_DATA_HOME, with its "files" and "info" folders as the
        // freedesktop trash layout has them.
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/") + relative;
    }

    // Nothing on the desk moved or changed.
    void expectDeskUnchanged() const
    {
        EXPECT_EQ(deskNames(), kDeskBefore);
        EXPECT_EQ(contents(odd), QStringLiteral("odd\n"));
        EXPECT_EQ(contents(other), QStringLiteral("keep me\n"));
        EXPECT_EQ(contents(folder + QStringLiteral("/inside.txt")), QStringLiteral("inside\n"));
    }

    // What the binary editor stand-in was started with, once it has written it.
    QString startedWith() const
    {
        // The probe may still be running, so the arguments count only once the file ends with a
        // line break.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return contents(started).endsWith(QLatin1Char('\n')); }));
        return contents(started);
    }

    // Paths inside the test folder: the desk, its items, and the files written by the opener and
    // the probe.
    QString desk, plain, odd, other, folder, opened, started;
    std::unique_ptr<QWidget> holder;
    FolderFileTree *tree = nullptr;
    QLineEdit *elsewhere = nullptr;
    std::unique_ptr<StandInOpener> opener;
};

// One row of the table: the item right-clicked, the entry chosen, the
// member's result, and what has to be true afterwards.
struct MenuCase {
    // The row's name also becomes the test's name.
    const char *name;
    // Selects the folder instead of the file with the odd name.
    bool onFolder;
    const char *answer;
    bool result;
    // Runs before the menu, for example to queue boxes or change the opener. A null function skips
    // it.
    std::function<void(FileMenu &)> arrange;
    // Runs after the menu member returns.
    std::function<void(FileMenu &)> check;
};

// Queues the rename input box's answer. "<cancel>" cancels the box.
void answerRename(const QString &answer)
{
    TestSupport::dialogs().expect(QStringLiteral("input"), answer, QStringLiteral("Enter the new name"));
}

// A refused name: the box, and nothing renamed.
MenuCase refusedRename(const char *name, const QString &answer)
{
    // A refusal still makes the member return true. The box names the old name and the refused
    // one, with icon code 64.
    return {name,
            false,
            "Re&name...",
            true,
            [answer](FileMenu &) {
                answerRename(answer);
                TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                              QStringLiteral("Unable to rename"));
            },
            [answer](FileMenu &t) {
                t.expectDeskUnchanged();
                EXPECT_EQ(
                    TestSupport::dialogs().log().last(),
                    box(64, AppTitle,
                        QStringLiteral("Unable to rename say \"hi\"; then go.txt to ") + answer + QStringLiteral(".")));
            }};
}

// An answer that leaves the name as it is: nothing changes, nothing more is shown.
MenuCase keptName(const char *name, const QString &answer)
{
    // Cancelling, an empty or blank name, and the same name all leave the log with the input box
    // alone.
    return {name,
            false,
            "Re&name...",
            true,
            [answer](FileMenu &) { answerRename(answer); },
            [answer](FileMenu &t) {
                t.expectDeskUnchanged();
                EXPECT_EQ(
                    TestSupport::dialogs().log(),
                    QStringList{QStringLiteral(
                                    "input | title=Rename | prompt=Enter the new name | default=say \"hi\"; then go.txt"
                                    " | answer=")
                                + answer});
            }};
}

// No program takes the file or folder: the box says where this desktop sets one.
MenuCase withoutAProgram(const char *name, const char *answer)
{
    return {name,
            false,
            answer,
            true,
            [](FileMenu &t) {
                // The old opener is removed before the new one is made, so the two never exist
                // together; assigning make_unique directly would build the new one first.
                t.opener.reset();
                // An opener whose script exits with status 3, so no program takes the item.
                t.opener = std::make_unique<StandInOpener>("exit 3");
                TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                              QStringLiteral("association"));
            },
            [](FileMenu &) {
                EXPECT_EQ(TestSupport::dialogs().log(),
                          QStringList{box(64, QStringLiteral("No Program Associated"),
                                          QStringLiteral("Unable to execute the file. Kindly set an association for "
                                                         "this file type, from your desktop's default applications "
                                                         "and then try again."))});
            }};
}

std::vector<MenuCase> menuCases()
{
    // Each row runs in a fresh fixture, with the desk written anew.
    return {
        {"Escape", false, "", false, nullptr,
         [](FileMenu &t) {
             t.expectDeskUnchanged();
             // The Escape row leaves nothing open, nothing handed to the opener and no box shown.
             EXPECT_EQ(t.windowCount(), 0);
             EXPECT_FALSE(QFileInfo::exists(t.opened));
             EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
         }},
        {"OpenNow", false, "&Open Now", false, nullptr,
         [](FileMenu &t) {
             // "&Open Now" opens the file in the editor and makes the member return false.
             ASSERT_EQ(t.windowCount(), 1);
             frmDoc *document = t.activeDocument();
             ASSERT_NE(document, nullptr);
             EXPECT_EQ(document->Filename, t.odd);
             // Another window in front; a second time the first comes forward.
             ASSERT_NE(t.open(t.plain), nullptr);
             ASSERT_NE(t.activeDocument(), document);
             // A second "&Open Now" on the same file brings its window forward and opens no third
             // window.
             EXPECT_FALSE(t.menuOn(t.odd, QStringLiteral("&Open Now")));
             EXPECT_EQ(t.windowCount(), 2);
             EXPECT_EQ(t.activeDocument(), document);
         }},
        {"Open", false, "&Open", true, nullptr,
         [](FileMenu &t) { EXPECT_EQ(t.contents(t.opened), t.odd + QStringLiteral("\n")); }},
        withoutAProgram("OpenWithoutAProgram", "&Open"),
        {"BinaryEditor", false, "&Edit With Binary Editor", true, nullptr,
         [](FileMenu &t) {
             EXPECT_EQ(t.startedWith(), t.odd + QStringLiteral("\n"));
             // The binary editor is a separate program, so no editor window opens.
             EXPECT_EQ(t.windowCount(), 0);
         }},
        {"BinaryEditorThatCannotStart", false, "&Edit With Binary Editor", true,
         [](FileMenu &t) {
             // A program that does not exist, so the start fails and a box with icon code 16
             // appears.
             t.main->documentServices().setBinaryEditorProgram(TestSupport::path(QStringLiteral("no-such-program")));
             TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                           QStringLiteral("Unable to load the binary editor"));
         },
         [](FileMenu &) {
             EXPECT_EQ(TestSupport::dialogs().log(),
                       QStringList{box(16, AppTitle, QStringLiteral("Unable to load the binary editor"))});
         }},
        {"ContainingFolder", false, "Open &Containing Folder", true, nullptr,
         [](FileMenu &t) { EXPECT_EQ(t.contents(t.opened), t.desk + QStringLiteral("\n")); }},
        withoutAProgram("ContainingFolderWithoutAFileManager", "Open &Containing Folder"),
        {"CopyPathOfAFolder", true, "Copy &Path", true,
         [](FileMenu &) { QGuiApplication::clipboard()->setText(QStringLiteral("before")); },
         [](FileMenu &t) {
             EXPECT_EQ(QGuiApplication::clipboard()->text(), t.folder);
             t.expectDeskUnchanged();
         }},
        {"RenameAFile", false, "Re&name...", true, [](FileMenu &) { answerRename(QStringLiteral("new name.txt")); },
         [](FileMenu &t) {
             // The renamed file keeps its text and takes its new place in the sorted listing.
             EXPECT_EQ(t.deskNames(), QStringList({QStringLiteral("a folder; \"x\""), QStringLiteral("new name.txt"),
                                                   QStringLiteral("other.txt"), QStringLiteral("plain.txt")}));
             EXPECT_EQ(t.contents(t.desk + QStringLiteral("/new name.txt")), QStringLiteral("odd\n"));
             EXPECT_EQ(
                 TestSupport::dialogs().log().value(0),
                 QStringLiteral("input | title=Rename | prompt=Enter the new name | default=say \"hi\"; then go.txt"
                                " | answer=new name.txt"));
         }},
        {"RenameAFolder", true, "Re&name...", true, [](FileMenu &) { answerRename(QStringLiteral("new name.txt")); },
         [](FileMenu &t) {
             // The folder can take a name that looks like a file's; its contents move with it.
             EXPECT_EQ(t.deskNames(),
                       QStringList({QStringLiteral("new name.txt"), QStringLiteral("other.txt"),
                                    QStringLiteral("plain.txt"), QStringLiteral("say \"hi\"; then go.txt")}));
             EXPECT_EQ(t.contents(t.desk + QStringLiteral("/new name.txt/inside.txt")), QStringLiteral("inside\n"));
         }},
        keptName("RenameCancelled", QStringLiteral("<cancel>")),
        keptName("RenameToNothing", QStringLiteral("")),
        keptName("RenameToBlanks", QStringLiteral("   ")),
        keptName("RenameToTheSameName", QStringLiteral("say \"hi\"; then go.txt")),
        refusedRename("RenameIntoAnotherFolder", QStringLiteral("a/b")),
        refusedRename("RenameToTheParent", QStringLiteral("..")),
        refusedRename("RenameToThisFolder", QStringLiteral(".")),
        refusedRename("RenameOverAnotherFile", QStringLiteral("other.txt")),
        refusedRename("RenameOverAFolder", QStringLiteral("a folder; \"x\"")),
        {"TrashAFile", false, "Move to &Trash", true, nullptr,
         [](FileMenu &t) {
             // The file leaves the desk for "files" in the trash, and a ".trashinfo" record
             // beginning with "[Trash Info]" is written for it.
             EXPECT_EQ(t.deskNames(), QStringList({QStringLiteral("a folder; \"x\""), QStringLiteral("other.txt"),
                                                   QStringLiteral("plain.txt")}));
             EXPECT_EQ(t.contents(t.trash(QStringLiteral("files/say \"hi\"; then go.txt"))), QStringLiteral("odd\n"));
             EXPECT_TRUE(t.contents(t.trash(QStringLiteral("info/say \"hi\"; then go.txt.trashinfo")))
                             .startsWith(QStringLiteral("[Trash Info]")));
         }},
        {"TrashAFolder", true, "Move to &Trash", true, nullptr,
         [](FileMenu &t) {
             // A folder goes to the trash whole, contents included.
             EXPECT_EQ(t.deskNames(), QStringList({QStringLiteral("other.txt"), QStringLiteral("plain.txt"),
                                                   QStringLiteral("say \"hi\"; then go.txt")}));
             EXPECT_EQ(t.contents(t.trash(QStringLiteral("files/a folder; \"x\"/inside.txt"))),
                       QStringLiteral("inside\n"));
             EXPECT_TRUE(QFileInfo::exists(t.trash(QStringLiteral("info/a folder; \"x\".trashinfo"))));
         }},
        {"TrashThatCannotTakeIt", false, "Move to &Trash", true,
         [](FileMenu &) {
             // A plain file where the Trash folder belongs means the trash cannot be made there.
             // The parent folder is created first, so the file can be written.
             QFile blocker(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"));
             QDir().mkpath(qEnvironmentVariable("XDG_DATA_HOME"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             blocker.write("not a folder");
             TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                           QStringLiteral("Unable to move"));
         },
         [](FileMenu &t) {
             t.expectDeskUnchanged();
             // The box names the full path of the file that stayed.
             EXPECT_EQ(TestSupport::dialogs().log(),
                       QStringList{box(64, AppTitle,
                                       QStringLiteral("Unable to move ") + t.odd + QStringLiteral(" to the Trash."))});
         }},
    };
}

// The shared fixture with one menu row as its parameter.
class FileMenuRows : public FileMenu, public testing::WithParamInterface<MenuCase>
{};

TEST_P(FileMenuRows, TheChosenEntryDoesItsWork)
{
    const MenuCase &row = GetParam();
    // Runs the row's setup, right-clicks the folder or the odd file, answers with the row's entry,
    // then runs the row's checks.
    if (row.arrange)
        row.arrange(*this);
    EXPECT_EQ(menuOn(row.onFolder ? folder : odd, QString::fromLatin1(row.answer)), row.result);
    if (row.check)
        row.check(*this);
    // Every box a row queued must have been shown.
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0) << "every expected box came";
}

// Test names come from the row names, so each must be unique and made only of letters, digits and
// underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Entries, FileMenuRows, testing::ValuesIn(menuCases()),
                         [](const testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.name); });

TEST_F(FileMenu, AFileAndAFolderEachGetTheirEntriesInOrder)
{
    QStringList entries;
    // Closing the menu unanswered gives false but still records its entries.
    EXPECT_FALSE(menuOn(odd, QStringLiteral(""), &entries));
    EXPECT_EQ(entries, kFileEntries);
    EXPECT_FALSE(menuOn(folder, QStringLiteral(""), &entries));
    EXPECT_EQ(entries, kFolderEntries);
    // A folder given with its trailing "/" is the same folder.
    EXPECT_FALSE(menuOn(folder + QStringLiteral("/"), QStringLiteral(""), &entries));
    EXPECT_EQ(entries, kFolderEntries);
}

TEST_F(FileMenu, WithoutAUsablePathOrControlThereIsNoMenu)
{
    // An empty path: the control has the focus all the same.
    EXPECT_FALSE(noMenu([this] { return main->FileContextMenu(tree, QStringLiteral(""), 300, 300, 0); }));
    // Even with no menu, the member gives the focus to the control.
    EXPECT_EQ(tree->window()->focusWidget(), tree);

    const QString missing = desk + QStringLiteral("/missing.txt");
    const QString relative = QDir::current().relativeFilePath(plain);
    // The relative path exists, so it is refused for being relative, not for being missing.
    ASSERT_TRUE(QFileInfo(relative).isFile()) << "relative to the current folder it exists";
    for (const QString &path : {missing, relative})
        EXPECT_FALSE(noMenu([&] { return main->FileContextMenu(tree, path, 300, 300, 0); })) << path.toStdString();

    // A control that is no window ends the member quietly.
    QObject notAWidget;
    // The focus is put elsewhere first, so the check below can show that a non-widget control
    // leaves it there.
    elsewhere->setFocus();
    EXPECT_FALSE(noMenu([&] { return main->FileContextMenu(&notAWidget, plain, 300, 300, 0); }));
    EXPECT_FALSE(noMenu([&] { return main->ShellContextMenu(&notAWidget, plain, 300, 300, 0); }));
    // Reached by name, as scripts reach it.
    bool result = true;
    // Calling through the meta-object needs the member to be invokable with these exact argument
    // types: the object, the path, two doubles and an int.
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "FileContextMenu", Q_RETURN_ARG(bool, result),
                                          Q_ARG(QObject *, &notAWidget), Q_ARG(QString, plain), Q_ARG(double, 300),
                                          Q_ARG(double, 300), Q_ARG(int, 0)));
    EXPECT_FALSE(result);
    EXPECT_EQ(elsewhere->window()->focusWidget(), elsewhere);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
    expectDeskUnchanged();
    EXPECT_FALSE(QFileInfo::exists(opened));
}

TEST_F(FileMenu, OnAListOnlyAnItemGetsTheMenu)
{
    // Adding the list to the holder's layout makes the holder its owner.
    auto *list = new ListView;
    list->setColumns({QStringLiteral("Name")});
    list->addItem(QStringLiteral("say \"hi\"; then go.txt"));
    list->addItem(QStringLiteral("plain.txt"));
    holder->layout()->addWidget(list);
    // Processing events lays the list out, so its item rectangles are real before they are
    // measured.
    QApplication::processEvents();
    elsewhere->setFocus();
    QWidget *client = list->viewport();
    const double dpiX = client->logicalDpiX();
    const double dpiY = client->logicalDpiY();
    const QRect last = list->visualItemRect(list->topLevelItem(1));
    // The point below must fall in empty space inside the list, not outside the viewport.
    ASSERT_LT(last.bottom() + 10, client->height()) << "there is room below the last item";

    // Six pixels below the last item: inside the list, but on no item.
    const QPoint below(last.center().x(), last.bottom() + 6);
    EXPECT_FALSE(noMenu([&] {
        // The member takes twips, so the viewport's pixel point is converted at its own
        // resolution.
        return main->ShellContextMenu(list, odd, Twips::fromPixels(below.x(), dpiX),
                                      Twips::fromPixels(below.y(), dpiY));
    }));
    // The window's own focus, which does not wait for the desktop to give the
    // window back its activation after the menu.
    EXPECT_EQ(elsewhere->window()->focusWidget(), elsewhere) << "the focus stays where it was";

    const QPoint onItem = list->visualItemRect(list->topLevelItem(0)).center();
    PopupAnswer popup(QStringLiteral(""));
    // On an item the menu appears with the file entries, and the list receives the focus.
    EXPECT_FALSE(
        main->ShellContextMenu(list, odd, Twips::fromPixels(onItem.x(), dpiX), Twips::fromPixels(onItem.y(), dpiY)));
    EXPECT_TRUE(popup.seen);
    EXPECT_EQ(popup.entries, kFileEntries);
    EXPECT_EQ(list->window()->focusWidget(), list);
}

TEST_F(FileMenu, OpenNowWithoutAFileNameOpensNothing)
{
    PopupAnswer popup(QStringLiteral("&Open Now"));
    // The menu is shown and "&Open Now" is chosen, but with an empty file name no window opens and
    // no box appears.
    EXPECT_FALSE(ShowShellContextMenu(main, main, odd, QPoint(50, 50), QString()));
    EXPECT_TRUE(popup.seen);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST(FileMenuPoint, TwipsComeBackToTheirPixelAtAnyResolution)
{
    // 300 twips at 96 dpi is 20 pixels; each axis uses its own resolution, so 600 twips at 192 dpi
    // is 80 pixels.
    EXPECT_EQ(Twips::pointToPixels(300, 300, 96, 96), QPoint(20, 20));
    EXPECT_EQ(Twips::pointToPixels(300, 600, 96, 192), QPoint(20, 80));
    // At resolutions where a pixel is not a whole number of twips, pixels converted to twips must
    // still come back to the same pixel.
    for (const double dpi : {120.0, 192.0}) {
        for (const int pixel : {1, 7, 13, 250}) {
            const int twips = Twips::fromPixels(pixel, dpi);
            EXPECT_EQ(Twips::pointToPixels(twips, twips, dpi, dpi), QPoint(pixel, pixel)) << dpi << " " << pixel;
        }
    }
}

TEST_F(FileMenu, TheMenuStandsAtThePointOfTheControlsClientArea)
{
    QWidget *client = tree->viewport();
    const struct {
        double x, y;
    } points[] = {{300, 300}, {615, 45}};
    for (const auto &p : points) {
        PopupAnswer popup(QStringLiteral(""));
        EXPECT_FALSE(main->FileContextMenu(tree, odd, p.x, p.y, 0));
        ASSERT_TRUE(popup.seen);
        const QPoint pixel = Twips::pointToPixels(p.x, p.y, client->logicalDpiX(), client->logicalDpiY());
        // The popup's corner is the point mapped from the viewport, not from the control's frame,
        // into screen coordinates.
        EXPECT_EQ(popup.topLeft, client->mapToGlobal(pixel)) << p.x << "," << p.y;
    }
}

} // namespace
