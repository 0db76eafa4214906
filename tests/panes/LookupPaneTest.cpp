// The lookup toolbox on its own: its layout inside the usable area its
// panel reports, and the main window's items it fills through its host.
#include "FakePaneHost.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "panes/LookupList.h"
#include "panes/TabStrip.h"
#include "panes/frmLookup.h"
#include "NamesReached.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

// An indexed menu item as the main window keeps one: element 0 comes with
// it, the others are made and removed on request.
class RecordingMenuItem : public IndexedMenuItem
{
public:
    RecordingMenuItem() { m_elements.insert(0, m_menu.addAction(QStringLiteral("first"))); }

    QAction *element(int index) const override { return m_elements.value(index); }
    QAction *load(int index, const QString &caption) override
    {
        if (index <= 0 || m_elements.contains(index))
            return nullptr;
        QAction *item = m_menu.addAction(caption);
        item->setSeparator(caption == QLatin1String("-"));
        m_elements.insert(index, item);
        return item;
    }
    bool unload(int index) override
    {
        if (index <= 0 || !m_elements.contains(index))
            return false;
        delete m_elements.take(index);
        return true;
    }
    // The captions of the visible elements, by index.
    QStringList visible() const
    {
        QStringList captions;
        for (QAction *item : m_elements) {
            if (item->isVisible())
                captions << item->text();
        }
        return captions;
    }
    int count() const { return int(m_elements.size()); }

private:
    QMenu m_menu;
    QMap<int, QAction *> m_elements;
};

// What a host would offer if it let its panes reach its menus by name.
template <typename Host>
concept ReachesMenusByName = requires(Host &host, const QString &name)
{
    host.menuElement(name, 0);
}
|| requires(Host &host, const QString &name)
{
    host.loadMenuItem(name, 1, name);
}
|| requires(Host &host, const QString &name)
{
    host.unloadMenuItem(name, 1);
}
|| requires(Host &host, const QString &name)
{
    host.menu(name);
};

TEST(LookupPane, TheHostHandsThePaneItsMenuItemsNotMenusByName)
{
    EXPECT_FALSE(ReachesMenusByName<PaneHost>);
}

// Scripts reach the toolbox's public members by name, and nothing else.
TEST(LookupPane, ScriptsReachTheToolboxsPublicMembersOnly)
{
    EXPECT_EQ(namesScriptsReach(frmLookup::staticMetaObject),
              (QStringList{QStringLiteral("Form_Load()"), QStringLiteral("Form_Resize()"),
                           QStringLiteral("LoadTagFiles()"), QStringLiteral("LoadTags(QString)")}));
}

TEST(LookupPane, FillsTheInsertItemsAndTheTabItemsTheHostHandsIt)
{
    FakePaneHost host;
    host.State.Folders = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
    TestSupport::writeFile(QStringLiteral("program/lookup/a.luk"),
                           "/pname=Alpha\r\n/plang=HTML\r\n/b A1\r\n<a1>\r\n/end\r\n/b A2\r\n<a2>\r\n/end\r\n");
    TestSupport::writeFile(QStringLiteral("program/lookup/t.luk"), "/pname=Tags\r\n/plang=CSS\r\nt\r\n");
    RecordingMenuItem insertItems;
    RecordingMenuItem tabItems;
    host.InsertMenuLookupItems = &insertItems;
    host.LookupTabItems = &tabItems;
    host.LanguageNames = [] { return QStringList{QStringLiteral("CSS"), QStringLiteral("-"), QStringLiteral("HTML")}; };
    QList<QPoint> popups;
    host.PopupLookupTabsMenu = [&](const QPoint &at) { popups << at; };

    frmLookup lookup(host);
    ASSERT_EQ(lookup.cmbTags()->currentText(), QStringLiteral("HTML"));
    EXPECT_EQ(insertItems.visible(), (QStringList{QStringLiteral("-"), QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_TRUE(insertItems.element(0)->isSeparator());
    EXPECT_EQ(insertItems.element(2)->property("Tag").toString(), QStringLiteral("<a2>"));
    EXPECT_EQ(tabItems.visible(), QStringList{QStringLiteral("&Alpha")});

    // Another language: the Insert items go, the tab items follow the tabs.
    lookup.cmbTags()->setCurrentIndex(lookup.cmbTags()->findText(QStringLiteral("CSS")));
    EXPECT_EQ(insertItems.visible(), QStringList());
    EXPECT_EQ(insertItems.count(), 1);
    EXPECT_EQ(tabItems.visible(), QStringList{QStringLiteral("&Tags")});
    EXPECT_EQ(tabItems.count(), 2);

    // A right press on the tab strip asks the host for the tabs submenu.
    lookup.show();
    QTest::mouseClick(lookup.tbFiles()->bar(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !popups.isEmpty(); }));

    // Without tabs only element 0 (the host's "no tabs" item) shows.
    QFile::remove(host.State.Folders.Lookup + QStringLiteral("t.luk"));
    lookup.LoadTagFiles();
    EXPECT_EQ(tabItems.visible(), QStringList{QStringLiteral("first")});
    EXPECT_EQ(tabItems.count(), 1);
}

TEST(LookupPane, InsetsThatCannotBeReadOrDoNotFitCountAsZero)
{
    FakePaneHost host;
    host.State.Folders = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
    std::optional<std::array<int, 4>> area;
    host.PanelAreaOf = [&] { return area; };
    frmLookup lookup(host);
    lookup.show();
    lookup.resize(300, 400);
    const struct {
        const char *what;
        std::optional<std::array<int, 4>> area;
    } cases[] = {
        {"none", std::nullopt},
        {"zeros", std::array<int, 4>{0, 0, 0, 0}},
        {"too large", std::array<int, 4>{40000, 32768, 99999, 70000}},
        {"too small", std::array<int, 4>{-40000, -32769, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        area = c.area;
        lookup.Form_Resize();
        EXPECT_EQ(lookup.picTag()->geometry(), lookup.rect());
        EXPECT_EQ(lookup.lstTags()->width(), lookup.picTag()->width());
    }
    // Insets that fit move the controls in.
    area = std::array<int, 4>{150, 300, 300, 600};
    lookup.Form_Resize();
    EXPECT_GT(lookup.picTag()->x(), 0);
    EXPECT_GT(lookup.picTag()->y(), 0);
    EXPECT_LT(lookup.picTag()->width(), lookup.width());
}

} // namespace
