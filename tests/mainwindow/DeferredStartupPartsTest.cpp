// Parts of the main window that the start-up no longer makes before the
// window shows, or makes once rather than several times: the assistant
// pane's tab pictures (made when the tabs are first drawn), the template
// editor (made on first need) and the lookup toolbox (loaded once, by the
// language definitions' reload). Each is whole when it is needed.
#include "FolderOpens.h"
#include "LookupToolboxFixture.h"

#include "core/EditorSettings.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WindowSettings.h"
#include "panes/frmOutput.h"
#include "platform/DeferredContents.h"

#include <QHash>
#include <QProxyStyle>
#include <QTabBar>

namespace {

// The application's style, counting the standard pictures it is asked for.
class CountingStyle : public QProxyStyle
{
public:
    explicit CountingStyle(const QString &base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override
    {
        ++asked[int(picture)];
        return QProxyStyle::standardIcon(picture, option, widget);
    }

    mutable QHash<int, int> asked;
};

// The main window as the start-up loads it, not shown yet; the style counts.
class StartupBeforeShowing : public DocumentsTest
{
protected:
    void SetUp() override
    {
        styleName = QApplication::style()->name();
        style = new CountingStyle(styleName);
        QApplication::setStyle(style);
        // A template editor left by an earlier test stands for none, as in a new process.
        if (frmDoc::hasTemplateEditor())
            delete frmDoc::templateEditor(nullptr);
        startup = std::make_unique<EditorStartup>();
        const auto failure = startup->loadMainWindow();
        ASSERT_FALSE(failure) << failure->description.toStdString();
        main = startup->mainWindow();
        ASSERT_TRUE(main);
        pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
        ASSERT_NE(pane, nullptr);
    }

    void TearDown() override
    {
        DocumentsTest::TearDown();
        QApplication::setStyle(styleName);
    }

    // The widget drawn on white, as the screen would show it.
    static QImage drawn(QWidget *widget)
    {
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    QString styleName;
    CountingStyle *style = nullptr;
    frmOutput *pane = nullptr;
};

// The pictures of the assistant pane's built-in tabs, Output to Recent.
const QStyle::StandardPixmap kTabPictures[] = {QStyle::SP_ComputerIcon, QStyle::SP_FileDialogDetailedView,
                                               QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon};

TEST_F(StartupBeforeShowing, TheAssistantTabPicturesAreMadeWhenTheTabsAreFirstDrawn)
{
    QTabBar *bar = pane->tbMain()->bar();
    ASSERT_EQ(bar->count(), 4);
    // A picture nothing else asks for before the window shows.
    EXPECT_EQ(style->asked.value(QStyle::SP_ComputerIcon), 0) << "the Output tab's picture waits";
    const int recentAsked = style->asked.value(QStyle::SP_DirOpenIcon);
    EXPECT_GT(bar->sizeHint().width(), 0) << "the tabs are laid out";
    EXPECT_EQ(style->asked.value(QStyle::SP_ComputerIcon), 0) << "laying the tabs out makes no picture";

    // Drawn, the tabs show the style's pictures, placed as pictures given
    // to the tabs at once would be.
    drawn(bar);
    EXPECT_GT(style->asked.value(QStyle::SP_ComputerIcon), 0);
    EXPECT_GT(style->asked.value(QStyle::SP_DirOpenIcon), recentAsked);
    // (The first drawing of a widget never shown also lays its parents out.)
    const QImage image = drawn(bar);
    const QSize size = bar->iconSize();
    QList<QRect> rects;
    for (int i = 0; i < bar->count(); ++i) {
        const QIcon picture = QApplication::style()->standardIcon(kTabPictures[i]);
        EXPECT_EQ(bar->tabIcon(i).pixmap(size).toImage(), picture.pixmap(size).toImage()) << i;
        rects << bar->tabRect(i);
    }
    for (int i = 0; i < bar->count(); ++i)
        bar->setTabIcon(i, QApplication::style()->standardIcon(kTabPictures[i]));
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_EQ(bar->tabRect(i), rects.at(i)) << i;
    EXPECT_EQ(drawn(bar), image);
}

TEST_F(StartupBeforeShowing, TheTemplateEditorIsMadeOnFirstNeedWithTheViewSettings)
{
    EXPECT_FALSE(frmDoc::hasTemplateEditor()) << "no hidden editor made at the start";
    frmDoc *templateEditor = frmDoc::templateEditor(main);
    ASSERT_NE(templateEditor, nullptr);
    EXPECT_TRUE(frmDoc::hasTemplateEditor());
    EXPECT_EQ(TemplateEditorView(), templateEditor->rt()) << "it carries the editor settings";
    EXPECT_EQ(templateEditor->rt()->DisplayWhitespace(), main->viewSettings().ShowWhitespace);
    EXPECT_FALSE(templateEditor->isVisible());
    EXPECT_EQ(frmDoc::templateEditor(main), templateEditor) << "made once";
}

// Stored view and editor settings reach a template editor made late.
class StartupWithStoredViewSettings : public StartupBeforeShowing
{
protected:
    void SetUp() override
    {
        SaveSetting(SettingsKeys::Whitespace, true);
        for (const SourceViewDataSetting &data : SettingsKeys::EditorData) {
            if (data.option == SourceViewOption::FontSize)
                SaveSetting(data.setting, QStringLiteral("17"));
        }
        StartupBeforeShowing::SetUp();
    }
};

TEST_F(StartupWithStoredViewSettings, TheLateTemplateEditorShowsThem)
{
    EXPECT_FALSE(frmDoc::hasTemplateEditor());
    EXPECT_TRUE(main->menuItem(QStringLiteral("whitespace"))->isChecked());
    SourceView *view = frmDoc::templateEditor(main)->rt();
    EXPECT_TRUE(view->DisplayWhitespace());
    EXPECT_DOUBLE_EQ(view->FontSize(), 17.0);
}

TEST_F(StartupWithStoredViewSettings, WhiteSpacesBeforeTheTemplateEditorIsMadeStillSwitches)
{
    ASSERT_FALSE(frmDoc::hasTemplateEditor());
    main->ExecM(QStringLiteral("white_spaces"));
    EXPECT_FALSE(main->menuItem(QStringLiteral("whitespace"))->isChecked());
    EXPECT_EQ(ToBoolean(ReadSetting(SettingsKeys::Whitespace)), false);
    // The command shows white space in the template editor, as it always did.
    EXPECT_TRUE(frmDoc::templateEditor(main)->rt()->DisplayWhitespace());
    EXPECT_FALSE(main->menuItem(QStringLiteral("whitespace"))->isChecked()) << "making it changes no mark";
    main->ExecM(QStringLiteral("white_spaces"));
    EXPECT_TRUE(main->menuItem(QStringLiteral("whitespace"))->isChecked());
}

// The lookup toolbox as the start-up loads it, with its files' opens counted.
class LookupLoadedOnce : public LookupToolboxTest
{
protected:
    void SetUp() override
    {
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        writeLanguages();
        for (auto it = kFiles.cbegin(); it != kFiles.cend(); ++it)
            writeLookup(it->first, it->second);
        opened = std::make_unique<OpenedFiles>(TestSupport::path(QStringLiteral("program/lookup")));
        ASSERT_TRUE(opened->valid());
        DocumentsTest::SetUp();
        opensAtStart = opened->take();
        lookup = qobject_cast<frmLookup *>(Forms::find(QStringLiteral("frmLookup")));
        ASSERT_NE(lookup, nullptr);
    }

    const std::vector<std::pair<QString, QByteArray>> kFiles = {
        {QStringLiteral("h.luk"),
         crlf({QStringLiteral("/pname=Tags"), QStringLiteral("/plang=HTML"), QStringLiteral("/b Bold"),
               QStringLiteral("<b>"), QStringLiteral("/end"), QStringLiteral("<i>")})},
        {QStringLiteral("j.luk"),
         crlf({QStringLiteral("/pname=Script"), QStringLiteral("/plang=JavaScript"), QStringLiteral("alert")})},
        {QStringLiteral("c.luk"),
         crlf({QStringLiteral("/pname=Sheets"), QStringLiteral("/plang=CSS"), QStringLiteral("color")})},
    };
    std::unique_ptr<OpenedFiles> opened;
    QHash<QString, int> opensAtStart;
};

TEST_F(LookupLoadedOnce, TheStartReadsEachLookupFileOnceAndTheToolboxIsWhole)
{
    // The files of other languages: their headers, read once.
    EXPECT_EQ(opensAtStart.value(QStringLiteral("j.luk")), 1);
    EXPECT_EQ(opensAtStart.value(QStringLiteral("c.luk")), 1);
    // The HTML file: its header, its Insert menu blocks and its entries.
    EXPECT_EQ(opensAtStart.value(QStringLiteral("h.luk")), 3);

    EXPECT_FALSE(DeferredContents::pending(lookup));
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(tabCaptions(), QStringList{QStringLiteral("Tags")});
    EXPECT_EQ(entryTexts(), (QStringList{QStringLiteral("  Bold"), QStringLiteral("  <i>")}));
    EXPECT_EQ(visibleElements(QStringLiteral("mnuLook")), QStringList{QStringLiteral("&Tags")});
    EXPECT_EQ(visibleElements(QStringLiteral("InsOther")), (QStringList{QStringLiteral("-"), QStringLiteral("Bold")}));

    // Another language, chosen later, reads its file then.
    choose(QStringLiteral("JavaScript"));
    EXPECT_EQ(tabCaptions(), QStringList{QStringLiteral("Script")});
    EXPECT_GT(opened->take().value(QStringLiteral("j.luk")), 0);
}

// The stored choice of the toolbox wins over HTML, and only its files are read.
class LookupStoredChoice : public LookupLoadedOnce
{
protected:
    void SetUp() override
    {
        SaveInterfaceSetting(QString(), QStringLiteral("Lookup"), QStringLiteral("Pane"), 0);
        LookupLoadedOnce::SetUp();
    }
};

TEST_F(LookupStoredChoice, TheStoredLanguageIsLoadedWithoutHtmlBefore)
{
    EXPECT_EQ(lookup->cmbTags()->currentIndex(), 0);
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("CSS"));
    EXPECT_EQ(tabCaptions(), QStringList{QStringLiteral("Sheets")});
    EXPECT_EQ(entryTexts(), QStringList{QStringLiteral("  color")});
    EXPECT_EQ(opensAtStart.value(QStringLiteral("h.luk")), 1) << "the HTML tab was never loaded";
    EXPECT_EQ(opensAtStart.value(QStringLiteral("c.luk")), 2) << "its header and its entries";
}

} // namespace
