// The workdesk as the start-up loads it: once, by the language definitions'
// reload, its Script page's editor made when the page first shows or code
// first reaches it, with the editor settings read at the load.
#include "DocumentFixture.h"
#include "FolderOpens.h"
#include "languages/ModalScope.h"

#include "automation/LateBinding.h"
#include "core/AppState.h"
#include "core/ProjectFolderHost.h"
#include "core/SettingsKeys.h"
#include "languages/LanguageLoader.h"
#include "languages/frmLang.h"
#include "panes/TabStrip.h"
#include "panes/frmWork.h"
#include "platform/DeferredContents.h"
#include "platform/explorer/FolderFileTree.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>

namespace {

constexpr int kKeywordClass = 8;

const EditorSetting &keywordColour()
{
    for (const SourceViewColorSetting &color : SettingsKeys::EditorColors) {
        if (color.colorClass == kKeywordClass)
            return color.setting;
    }
    throw std::logic_error("no keyword colour");
}

const EditorSetting &whitespaceOption()
{
    for (const SourceViewDataSetting &data : SettingsKeys::EditorData) {
        if (data.option == SourceViewOption::Whitespace)
            return data.setting;
    }
    throw std::logic_error("no white space option");
}

// The real main window as the start-up loads it, a program folder of its own
// with a library, stored editor settings, and the listings of the library
// folder counted from before the start.
class WorkdeskLoad : public DocumentsTest
{
protected:
    void SetUp() override
    {
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        TestSupport::writeFile(QStringLiteral("program/library/top.txt"), "top");
        TestSupport::writeFile(QStringLiteral("program/library/snippets/table.txt"), "<table>");
        ASSERT_TRUE(SaveSetting(keywordColour(), 255));
        ASSERT_TRUE(SaveSetting(whitespaceOption(), true));
        library = std::make_unique<OpenedFiles>(folders().Library);
        ASSERT_TRUE(library->valid());
        DocumentsTest::SetUp();
        listingsAtStart = library->take().value(QString());
        work = qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork")));
        ASSERT_NE(work, nullptr);
    }

    // The listings of the library folder that `step` makes.
    int listingsDuring(const std::function<void()> &step)
    {
        library->take();
        step();
        return library->take().value(QString());
    }

    // The script editor if it was made, without making it.
    SourceView *madeEditor() const { return work->findChild<SourceView *>(QStringLiteral("cmScript")); }

    bool libraryShows(const QString &name) const { return work->fftLib()->node(folders().Library + name).has_value(); }

    // Closes the Language Manager opened from the Tools menu: the editor
    // reloads its language definitions.
    void reloadThroughTheLanguageManager()
    {
        QObject scope;
        const auto seen = onModal<frmLang>(scope, [](frmLang &manager) { manager.cmdClose->click(); });
        QAction *item = main->menuItem(QStringLiteral("mnuLangEdit"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(*seen);
    }

    std::unique_ptr<OpenedFiles> library;
    int listingsAtStart = 0;
    frmWork *work = nullptr;
};

TEST_F(WorkdeskLoad, TheStartLoadsTheWorkdeskOnceAndItIsWhole)
{
    EXPECT_EQ(main->projectFolderHost(), static_cast<ProjectFolderHost *>(work)) << "the workdesk the dialog reaches";
    EXPECT_FALSE(DeferredContents::pending(work));
    EXPECT_EQ(work->tbMain()->selectedIndex(), 1);
    EXPECT_FALSE(work->fftMain()->isHidden());
    EXPECT_TRUE(work->picScript()->isHidden());
    EXPECT_EQ(work->fftLib()->rootFolder(), TestSupport::path(QStringLiteral("program/library")));
    EXPECT_TRUE(libraryShows(QStringLiteral("top.txt")));
    ASSERT_GT(work->cmbMain()->count(), 1);
    EXPECT_EQ(work->cmbMain()->itemText(0), QStringLiteral("All Files"));
    EXPECT_EQ(work->cmbMain()->currentIndex(), 0);
    EXPECT_EQ(work->filterPatterns().value(0), QStringLiteral("*.*;*"));
    EXPECT_FALSE(work->mChanged);
    EXPECT_EQ(work->mCurFile, QString());
    // The Script page was never shown: its editor waits.
    EXPECT_EQ(madeEditor(), nullptr);
    EXPECT_TRUE(DeferredContents::pending(work->picScript()));

    // One load lists the library folder; the start made exactly one.
    const int oneLoad = listingsDuring([this] { work->Form_Load(); });
    ASSERT_GT(oneLoad, 0);
    EXPECT_EQ(listingsAtStart, oneLoad);
    EXPECT_EQ(madeEditor(), nullptr) << "a load leaves the editor waiting";
}

TEST_F(WorkdeskLoad, TheScriptTabMakesTheEditorWithTheSettingsOfTheLoad)
{
    // Stored after the load, without a reload: the editor does not show it yet.
    ASSERT_TRUE(SaveSetting(keywordColour(), 65280));
    ASSERT_TRUE(work->isVisible());
    work->tbMain()->bar()->setCurrentIndex(3); // the user's click on "Script"
    SourceView *editor = madeEditor();
    ASSERT_NE(editor, nullptr) << "made by the page's first showing";
    EXPECT_FALSE(DeferredContents::pending(work->picScript()));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(work->cmScript(), editor);
    EXPECT_EQ(editor->GetColor(kKeywordClass), 255);
    EXPECT_TRUE(editor->DisplayWhitespace());
    EXPECT_DOUBLE_EQ(editor->FontSize(), 8.0);
    EXPECT_FALSE(work->mChanged) << "making the editor changes no script";
    // Laid out above the button row, as the page places it.
    auto *buttons = work->picScriptBt();
    EXPECT_GT(editor->height(), 0);
    EXPECT_GT(buttons->y(), editor->y() + editor->height() - 1);
    EXPECT_EQ(editor->width(), work->picScript()->width());

    // The next language reload puts the settings stored since on it.
    listingsDuring([this] { LoadLanguages(main->appState(), main->languageHost()); });
    EXPECT_EQ(work->cmScript(), editor);
    EXPECT_EQ(editor->GetColor(kKeywordClass), 65280);
    EXPECT_DOUBLE_EQ(editor->FontSize(), 8.0);
}

TEST_F(WorkdeskLoad, ALanguageReloadReloadsTheWorkdeskAndKeepsTheEditedScript)
{
    SourceView *editor = work->cmScript();
    ASSERT_NE(editor, nullptr);
    editor->SetText(QStringLiteral("MsgBox 1"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return work->mChanged; }, TestSupport::kEventCeilingMs));
    const QString file = TestSupport::path(QStringLiteral("program/scripts/kept.vbs"));
    work->mCurFile = file;
    const int oneLoad = listingsDuring([this] { work->Form_Load(); });
    TestSupport::writeFile(QStringLiteral("program/library/later.txt"), "later");
    ASSERT_FALSE(libraryShows(QStringLiteral("later.txt")));

    const int reload = listingsDuring([this] { reloadThroughTheLanguageManager(); });
    EXPECT_EQ(reload, oneLoad) << "the workdesk was loaded again, once";
    EXPECT_TRUE(libraryShows(QStringLiteral("later.txt")));
    EXPECT_EQ(work->cmScript(), editor);
    EXPECT_EQ(editor->Text(), QStringLiteral("MsgBox 1"));
    EXPECT_TRUE(work->mChanged);
    EXPECT_EQ(work->mCurFile, file);
}

TEST_F(WorkdeskLoad, AReloadBeforeTheEditorIsMadeLeavesNoChangeAndTheLatestSettings)
{
    ASSERT_TRUE(SaveSetting(keywordColour(), 128));
    reloadThroughTheLanguageManager();
    EXPECT_EQ(madeEditor(), nullptr);
    EXPECT_FALSE(work->mChanged);
    // A script reaching the editor by name makes it.
    auto *editor = qobject_cast<SourceView *>(
        LateBinding::member(Forms::find(QStringLiteral("frmWork")), QStringLiteral("cmScript")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(madeEditor(), editor);
    EXPECT_EQ(editor->GetColor(kKeywordClass), 128);
    EXPECT_TRUE(editor->DisplayWhitespace());
    EXPECT_DOUBLE_EQ(editor->FontSize(), 8.0);
    EXPECT_FALSE(work->mChanged);
    EXPECT_EQ(work->mCurFile, QString());
    EXPECT_FALSE(editor->isVisible()) << "the Project page stays in front";
    EXPECT_TRUE(work->picScript()->isHidden());
}

} // namespace
