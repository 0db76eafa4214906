/*
 * Tests the small dialogs: the input box, the colour picker and its stored custom colours, the
 * project folder dialog with its host, the guarded host pointer and the properties dialog. Modal
 * dialogs are driven by a zero-delay timer that is set up before the blocking call. The timer
 * fires inside the dialog's own event loop and acts on the open box. Colours and project paths
 * pass through the settings store, so one dialog's writes are what the next one reads.
 */
#include "TestSupport.h"

#include "core/CommonDialog.h"
#include "core/Forms.h"
#include "core/GuardedHost.h"
#include "core/ProjectFolderHost.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/frmColor.h"
#include "core/frmInput.h"
#include "core/frmLoad.h"
#include "core/frmProperties.h"
#include "platform/ListView.h"
#include "platform/explorer/FolderFileTree.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Runs `act` on the input box once it is up.
QString answerInput(const QString &defaultText, const std::function<void(frmInput &)> &act,
                    const QString &status = QString())
{
    // The timer fires only once the modal loop of GetInput runs, and by then loaded() returns the
    // open box. If no box is loaded, act is not called.
    QTimer::singleShot(0, [act] {
        if (frmInput *box = frmInput::loaded())
            act(*box);
    });
    // The status text is the one later found as the text field's tooltip.
    return frmInput::GetInput(QStringLiteral("Name of the folder:"), QStringLiteral("New Folder"), defaultText, status);
}

TEST(InputBox, TheAnswerIsWhatWasConfirmedAndNothingElse)
{
    // Escape and Cancel give a null answer even when there is a default. Enter accepts the
    // default, typed text comes back untrimmed, and OK on an empty field with no default gives an
    // empty answer.
    struct Case {
        const char *what;
        QString defaultText;
        std::function<void(frmInput &)> act;
        QString expected;
    } cases[] = {
        {"Escape with a default", QStringLiteral("folder"),
         [](frmInput &box) { QTest::keyClick(box.txtMain(), Qt::Key_Escape); }, QString()},
        {"Enter with the default", QStringLiteral("folder"),
         [](frmInput &box) { QTest::keyClick(box.txtMain(), Qt::Key_Return); }, QStringLiteral("folder")},
        {"typed, untrimmed", QString(),
         [](frmInput &box) {
             box.txtMain()->setText(QStringLiteral("  x  "));
             box.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
         },
         QStringLiteral("  x  ")},
        {"Cancel", QStringLiteral("folder"),
         [](frmInput &box) { box.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click(); }, QString()},
        {"closed", QStringLiteral("folder"), [](frmInput &box) { box.close(); }, QString()},
        {"OK on nothing", QString(),
         [](frmInput &box) { box.findChild<QPushButton *>(QStringLiteral("OKButton"))->click(); }, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answerInput(c.defaultText, c.act), c.expected) << c.what;
}

TEST(InputBox, ItShowsThePromptTitleAndStatusText)
{
    QString prompt, title, tip;
    // The values are read while the box is up, then reject() ends the modal loop so that GetInput
    // returns.
    answerInput(
        QStringLiteral("x"),
        [&](frmInput &box) {
            prompt = box.lblPrompt()->text();
            title = box.windowTitle();
            tip = box.txtMain()->toolTip();
            box.reject();
        },
        QStringLiteral("Press OK to accept changes"));
    EXPECT_EQ(prompt, QStringLiteral("Name of the folder:"));
    EXPECT_EQ(title, QStringLiteral("New Folder"));
    EXPECT_EQ(tip, QStringLiteral("Press OK to accept changes"));
}

TEST(ColorPicker, CancelAndTheDefaultEntryBothGiveTheDefaultColour)
{
    // Cancel and the Default label both return the given default and mark it "Default". Without a
    // default, Escape gives 16777215. A fixed box gives its own colour and no mark: box 15 holds
    // 0x0000FF, which is 255.
    struct Case {
        const char *what;
        QString defaultColor;
        std::function<void(frmColor &)> act;
        QString color, mark;
    } cases[] = {
        {"Cancel", QStringLiteral("255"),
         [](frmColor &p) { p.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click(); }, QStringLiteral("255"),
         QStringLiteral("Default")},
        {"Default label", QStringLiteral("255"),
         [](frmColor &p) { QTest::mouseClick(p.findChild<QLabel *>(QStringLiteral("Label3")), Qt::LeftButton); },
         QStringLiteral("255"), QStringLiteral("Default")},
        {"Escape without a default", QString(), [](frmColor &p) { QTest::keyClick(&p, Qt::Key_Escape); },
         QStringLiteral("16777215"), QStringLiteral("Default")},
        {"a fixed box", QString(),
         [](frmColor &p) { QTest::mouseClick(p.findChild<QWidget *>(QStringLiteral("Picture1_15")), Qt::LeftButton); },
         QStringLiteral("255"), QString()},
        {"box 43", QString(), [](frmColor &p) { p.pickFixed(43); }, QString::number(0xFF00FF), QString()},
    };
    for (const Case &c : cases) {
        // The picker unloads itself when it closes; its answer stays readable.
        QPointer<frmColor> picker = new frmColor;
        picker->chdefaultcolor = c.defaultColor;
        // The picker is the timer's context, so the action is dropped if the picker is destroyed
        // before it fires.
        QTimer::singleShot(0, picker, [picker, act = c.act] { act(*picker); });
        picker->showPicker();
        // Runs the pending deferred deletion now, so the picker is gone before the checks.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(picker.isNull()) << c.what;
        // The picker no longer exists, so its answer is read from LastColorChoice.
        EXPECT_EQ(LastColorChoice().chcolor, c.color) << c.what;
        EXPECT_EQ(LastColorChoice().chdefault, c.mark) << c.what;
        delete picker.data();
    }
}

TEST(ColorPicker, CustomColoursAreEditedByMoreAndKeptForTheNextUse)
{
    // Seeds the eight stored custom colours as 100 to 107, then makes box 3 white (16777215).
    for (int i = 0; i < 8; ++i)
        SaveSetting(SettingsKeys::customColor(i), 100 + i);
    SaveSetting(SettingsKeys::customColor(3), 16777215);
    {
        frmColor picker;
        // "More" edits the first white box; a cancelled colour dialog changes nothing.
        TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("4242"));
        // "More" edits the first box holding 16777215, here box 3, and stores the queued answer
        // 4242.
        picker.cmdMore_Click();
        EXPECT_EQ(picker.customColor(3), 4242);
        TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("<cancel>"));
        // Box 5 keeps 105 because the queued cancel leaves it unchanged.
        picker.editCustom(5);
        EXPECT_EQ(picker.customColor(5), 105);
        // None white: the first box.
        TestSupport::dialogs().expect(QStringLiteral("color"), QStringLiteral("7"));
        // No box is white any more, so "More" falls back to box 0 and stores 7.
        picker.cmdMore_Click();
        EXPECT_EQ(picker.customColor(0), 7);
    }
    // Once the picker is gone, the stored settings hold its edits.
    EXPECT_EQ(ReadSetting(SettingsKeys::customColor(3)).toString(), QStringLiteral("4242"));
    EXPECT_EQ(ReadSetting(SettingsKeys::customColor(0)).toString(), QStringLiteral("7"));
    // A new picker loads the stored colours: box 3 is 4242 and box 7 still reads 107. Picking a
    // custom box sets its colour as the answer with no "Default" mark.
    frmColor next;
    EXPECT_EQ(next.customColor(3), 4242);
    EXPECT_EQ(next.customColor(7), 107);
    next.pickCustom(3);
    EXPECT_EQ(next.chcolor, QStringLiteral("4242"));
    EXPECT_EQ(next.chdefault, QString());
}

TEST(ColorPicker, MissingCustomColoursReadAsWhite)
{
    frmColor picker;
    // With no custom colour stored, every box reads 16777215.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(picker.customColor(i), 16777215);
    EXPECT_EQ(frmColor::fixedColors().at(15), 0x0000FF);
    // Fixed boxes 43 and 44 hold the same colour.
    EXPECT_EQ(frmColor::fixedColors().at(43), frmColor::fixedColors().at(44));
}

// A project tree as the workdesk offers it to the dialog.
class ProjectTreeHost : public ProjectFolderHost
{
public:
    // Forwards the dialog's questions to a real FolderFileTree. Showing a folder makes it that
    // tree's root.
    QString projectTreeFolder() override { return tree.CurrentFolder(); }
    void showProjectFolder(const QString &folder) override { tree.SetRoot(folder, QString(), true); }

    FolderFileTree tree;
};

TEST(ProjectFolderDialog, LoadMakesTheFolderTheProjectTheDialogsStartAndTheCurrentFolder)
{
    const QString folder = TestSupport::path(QStringLiteral("project"));
    QDir().mkpath(folder);
    auto work = std::make_unique<ProjectTreeHost>();
    FolderFileTree *tree = &work->tree;
    // Clearing the tree means the workdesk shows no project, so the dialog falls back on the
    // stored setting or the home folder.
    tree->clearNodes();

    // Made with new because the dialog removes itself after Load; the Forms check further down
    // relies on this.
    auto *dialog = new frmLoad(work.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load Project Directory"));
    // Nothing loaded and nothing stored yet: the tree opens at the home folder.
    EXPECT_EQ(dialog->fftMain()->rootFolder(), QStringLiteral("/"));
    EXPECT_EQ(dialog->fftMain()->CurrentFolder(), QDir::homePath() + QStringLiteral("/"));
    ASSERT_TRUE(dialog->fftMain()->SetRoot(folder));
    // Load stores the folder with a trailing slash as the file dialogs' start folder and as
    // ProjectPath. It makes the folder the process's current directory, without the slash. It also
    // shows the folder in the host's tree: root without the slash, current folder with it.
    dialog->cmdLoad_Click();
    EXPECT_EQ(SharedFileDialog().initialDir, folder + QStringLiteral("/"));
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), folder + QStringLiteral("/"));
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(tree->CurrentFolder(), folder + QStringLiteral("/"));
    EXPECT_EQ(tree->rootFolder(), folder);
    // Posted events run first, then deferred deletions, so the closed dialog is destroyed and no
    // longer found by Forms::find.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::find(QStringLiteral("frmLoad")), nullptr);
    work.reset();

    // Cancel changes nothing.
    SaveSetting(SettingsKeys::ProjectPath, QStringLiteral("/kept"));
    // A null host is allowed. Cancel leaves the stored path and the current directory that the
    // earlier load set.
    auto *cancelled = new frmLoad(nullptr);
    cancelled->fftMain()->SetRoot(TestSupport::home());
    cancelled->cmdCancel_Click();
    EXPECT_EQ(ReadSetting(SettingsKeys::ProjectPath).toString(), QStringLiteral("/kept"));
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST(ProjectFolderDialog, TheTreeOpensAtTheProjectFolderElseTheStoredOneElseHome)
{
    const QString shown = TestSupport::path(QStringLiteral("shown project/src"));
    const QString stored = TestSupport::path(QStringLiteral("stored project"));
    QDir().mkpath(shown);
    QDir().mkpath(stored);
    // The order of choice is: the workdesk tree's folder, then the stored ProjectPath if that
    // folder exists, then home. In every case the dialog's tree root stays "/".
    const struct {
        const char *what;
        QString workdesk; // the workdesk tree's root ("" shows nothing)
        QString setting;
        QString expected;
    } cases[] = {
        {"the workdesk's project", shown, stored, shown + QStringLiteral("/")},
        {"the stored project", QString(), stored + QStringLiteral("/"), stored + QStringLiteral("/")},
        {"a stored folder that is gone", QString(), TestSupport::path(QStringLiteral("gone")) + QStringLiteral("/"),
         QDir::homePath() + QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        auto work = std::make_unique<ProjectTreeHost>();
        FolderFileTree *tree = &work->tree;
        if (c.workdesk.isEmpty())
            tree->clearNodes();
        else
            ASSERT_TRUE(tree->SetRoot(c.workdesk)) << c.what;
        SaveSetting(SettingsKeys::ProjectPath, c.setting);

        frmLoad dialog(work.get());
        EXPECT_EQ(dialog.fftMain()->rootFolder(), QStringLiteral("/")) << c.what;
        EXPECT_EQ(dialog.fftMain()->CurrentFolder(), c.expected) << c.what;
    }
}

// The workdesk as the editor has it: a window, which may close while the
// dialog stands.
class ProjectTreeWindow : public QObject, public ProjectTreeHost
{};

TEST(ProjectFolderDialog, AWorkdeskWindowThatClosedCountsAsNoneAndAPlainHostStays)
{
    auto window = std::make_unique<ProjectTreeWindow>();
    // The host here is also a QObject, so the guard can tell when it is destroyed and then returns
    // null.
    GuardedHost<ProjectFolderHost> guarded(window.get());
    EXPECT_EQ(guarded.get(), static_cast<ProjectFolderHost *>(window.get()));
    window.reset();
    EXPECT_EQ(guarded.get(), nullptr);

    ProjectTreeHost plain;
    // A plain host has no QObject to watch, so it is returned as given until it is reset.
    guarded.reset(&plain);
    EXPECT_EQ(guarded.get(), &plain);
    guarded.reset(nullptr);
    EXPECT_EQ(guarded.get(), nullptr);
}

TEST(PropertiesDialog, ItCentresOverItsOwnerEvenWhenTheOwnerIsSmaller)
{
    QWidget owner;
    // The owner is only 40 by 30 pixels, smaller than the dialog, so the centred x falls left of
    // the owner's frame. For example, a frame at left 100 and 40 wide with a 200-wide dialog gives
    // 100 + (40 - 200) / 2 = 20.
    owner.setGeometry(100, 100, 40, 30);
    // The dialog comes from instance(), and the test deletes it itself at the end.
    frmProperties *dialog = frmProperties::instance();
    dialog->centreOver(&owner);
    const QRect frame = owner.frameGeometry();
    EXPECT_EQ(dialog->x(), frame.left() + (frame.width() - dialog->width()) / 2);
    EXPECT_LT(dialog->x(), frame.left());
    EXPECT_EQ(dialog->lstMain()->headerItem()->text(0), QStringLiteral("Property"));
    EXPECT_EQ(dialog->lstMain()->headerItem()->text(1), QStringLiteral("Value"));
    delete dialog;
}

} // namespace
