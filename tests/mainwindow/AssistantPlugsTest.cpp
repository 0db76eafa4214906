// The assistant plug-ins: the lines of the Assistants lists become tabs
// after "Recent", each showing a control created by class name.
#include "ClassLibraries.h"
#include "TestSupport.h"

#include "automation/IConnect.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/OutputBox.h"
#include "panes/TabStrip.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

// Fixture with an Assistants folder under the program folder: each test writes .ini list files
// there, and load() builds a pane whose load reads them.
class AssistantPlugs : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = ProgramFolder::path() + QStringLiteral("/Assistants");
        QDir().mkpath(folder);
    }

    void TearDown() override
    {
        // The pane goes before its host main window, which it was made for; deferred deletes are
        // flushed so objects released with deleteLater are gone before the next test.
        pane.reset();
        host.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void icon(const QString &name)
    {
        QFile::copy(ProgramFolder::shippedDataFolder() + QStringLiteral("/Assistants/entities.ico"),
                    folder + QLatin1Char('/') + name);
    }

    // The pane as the program makes it, for the main window: its load runs
    // the main window's loader.
    void load()
    {
        // The old pane is destroyed first; the host window is made once per test and reused, so
        // the table test gets a new pane per case without a new main window.
        pane.reset();
        if (!host)
            host = std::make_unique<frmMain>();
        pane = std::make_unique<frmOutput>(*host);
    }

    // The tabs after the four built-in ones: "caption|tag|image", the image
    // "5" or "new" (the last picture added to imgMain).
    QStringList pluginTabs() const
    {
        // Tabs count from 1 in tbMain's caption and tag but from 0 in its bar, hence i - 1. Icons
        // are matched by cache key against icon 5 and the last icon of imgMain; any other icon
        // shows "?". Example: with four built-in tabs and two plug-in lines, i runs 5 and 6.
        QStringList tabs;
        const QIcon five = *pane->imgMain().icon(5);
        const QIcon last = *pane->imgMain().icon(pane->imgMain().count());
        for (int i = 5; i <= pane->tbMain()->count(); ++i) {
            const qint64 key = pane->tbMain()->bar()->tabIcon(i - 1).cacheKey();
            const QString image = key == five.cacheKey()   ? QStringLiteral("5")
                                  : key == last.cacheKey() ? QStringLiteral("new")
                                                           : QStringLiteral("?");
            tabs << pane->tbMain()->caption(i) + QLatin1Char('|') + pane->tbMain()->tag(i) + QLatin1Char('|') + image;
        }
        return tabs;
    }

    QString controlNames() const
    {
        // Each entry's objectName, "-" for a null one, joined with commas; one usable line gives
        // "MyTool,-", the null entry after it being part of the array.
        QStringList names;
        for (const QPointer<QWidget> &control : pane->AssistantControls)
            names << (control ? control->objectName() : QStringLiteral("-"));
        return names.join(QLatin1Char(','));
    }

    QString folder;
    std::unique_ptr<frmMain> host;
    std::unique_ptr<frmOutput> pane;
};

// One table row: the list file's bytes, the expected tab strings, control names and
// LastAssistantIndex.
struct IniCase {
    const char *what;
    QByteArray lines;
    QStringList tabs;
    QString controls; // AssistantControls, "-" for a null entry
    int last;         // LastAssistantIndex
};

TEST_F(AssistantPlugs, TheListLinesGiveTabsAndControls)
{
    ClassLibraries::install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"),
                            QStringLiteral("TestClasses.so"));
    icon(QStringLiteral("good.ico"));
    icon(QStringLiteral("i.ico"));
    // The expectations follow one pattern: a usable line gets entry n of AssistantControls, named
    // by its caption without spaces, and a tab tagged "k" plus n; a rejected line still takes its
    // entry as null, and each case ends with one null entry. Example: "One, One, Two" gives One,
    // -, Two, - and tabs k0 and k2.
    const std::vector<IniCase> cases = {
        {"a comment with blanks before it", "  ;x\r\n", {}, QStringLiteral("-"), 0},
        {"two words, no icon", "My Tool = A.B\r\n", {QStringLiteral("My Tool|k0|5")}, QStringLiteral("MyTool,-"), 0},
        {"an icon that does not exist",
         "My Tool = A.B, missing.ico\r\n",
         {QStringLiteral("My Tool|k0|5")},
         QStringLiteral("MyTool,-"),
         0},
        {"an icon that loads",
         "My Tool = A.B, good.ico\r\n",
         {QStringLiteral("My Tool|k0|new")},
         QStringLiteral("MyTool,-"),
         0},
        {"one caption twice",
         "One = P\r\nOne = P\r\nTwo = P\r\n",
         {QStringLiteral("One|k0|5"), QStringLiteral("Two|k2|5")},
         QStringLiteral("One,-,Two,-"),
         2},
        {"the name of a control of the pane", "txt Op = P\r\nTBMAIN = P\r\n", {}, QStringLiteral("-,-,-"), 1},
        {"no caption, no class, no equals sign",
         "=X\r\nX=\r\nX\r\nGood = P\r\n",
         {QStringLiteral("Good|k0|5")},
         QStringLiteral("Good,-,-,-,-"),
         0},
        {"the part after a second comma is ignored",
         "c = P, i.ico, z\r\n",
         {QStringLiteral("c|k0|new")},
         QStringLiteral("c,-"),
         0},
        {"a line is cut at its NUL",
         QByteArray("Cut = P\0, missing.ico", 21) + "\r\n",
         {QStringLiteral("Cut|k0|5")},
         QStringLiteral("Cut,-"),
         0},
        {"a class that is no widget",
         "Obj = NotWidget\r\nNext = P\r\n",
         {QStringLiteral("Next|k1|5")},
         QStringLiteral("-,Next,-"),
         1},
        {"a class no library lists", "Lost = No.Such.Class\r\n", {}, QStringLiteral("-,-"), 0},
        {"lines read by LF and files in name order",
         "b = P\nc = P\n",
         {QStringLiteral("a|k0|5"), QStringLiteral("b|k1|5"), QStringLiteral("c|k2|5")},
         QStringLiteral("a,b,c,-"),
         2},
    };
    for (const IniCase &c : cases) {
        // Every .ini left by the previous case is removed, so each load reads only its own case's
        // lines.
        for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::remove(file.absoluteFilePath());
        write(QStringLiteral("list.ini"), c.lines);
        // Only the LF case adds A.INI; its file comes before list.ini, so its tab "a" comes first.
        if (QString::fromUtf8(c.what).startsWith(QStringLiteral("lines read by LF")))
            write(QStringLiteral("A.INI"), "a = P\n");
        load();
        EXPECT_EQ(pluginTabs(), c.tabs) << c.what;
        EXPECT_EQ(controlNames(), c.controls) << c.what;
        EXPECT_EQ(pane->LastAssistantIndex, c.last) << c.what;
        // The connector and control arrays keep the same length, entry for entry.
        EXPECT_EQ(pane->AssistantConnectors.size(), pane->AssistantControls.size()) << c.what;
    }
}

TEST_F(AssistantPlugs, WithNoListFilesBothArraysHoldOneNullEntry)
{
    // With no list files the tab strip keeps its four tabs and each array holds a single null
    // entry.
    load();
    EXPECT_EQ(pane->tbMain()->count(), 4);
    EXPECT_EQ(pane->LastAssistantIndex, 0);
    ASSERT_EQ(pane->AssistantControls.size(), 1u);
    ASSERT_EQ(pane->AssistantConnectors.size(), 1u);
    EXPECT_FALSE(pane->AssistantControls[0]);
    EXPECT_FALSE(pane->AssistantConnectors[0]);
}

TEST_F(AssistantPlugs, AConnectorIsHeldOnlyForAWorkingPlugMain)
{
    ClassLibraries::install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"),
                            QStringLiteral("TestClasses.so"));
    write(QStringLiteral("list.ini"), "Main = Pane.Main\r\nPlain = Pane.Plain\r\nThrows = Pane.Throwing\r\n");
    // The throwing test class stores its connector in this application property; it is cleared
    // first so an object from an earlier test is not the one watched.
    qApp->setProperty("testThrowingConnector", QVariant());
    load();
    EXPECT_EQ(pluginTabs(),
              QStringList({QStringLiteral("Main|k0|5"), QStringLiteral("Plain|k1|5"), QStringLiteral("Throws|k2|5")}));
    ASSERT_TRUE(pane->AssistantConnectors[0]);
    EXPECT_NE(qobject_cast<IConnectInterface *>(pane->AssistantConnectors[0].data()), nullptr);
    EXPECT_FALSE(pane->AssistantConnectors[1]);
    EXPECT_FALSE(pane->AssistantConnectors[2]);
    // The failing PlugMain's connector is let go at once.
    const QPointer<QObject> released = qApp->property("testThrowingConnector").value<QObject *>();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !released; }));
    EXPECT_TRUE(pane->AssistantConnectors[0]);
    // A control without PlugMain still shows on its page.
    pane->resize(900, 300);
    pane->show();
    // Plug-in tabs start at 5, so tab 6 is the second line, Plain, at entry 1.
    ASSERT_TRUE(pane->SelectTab(6));
    EXPECT_TRUE(pane->AssistantControls[1]->isVisible());
}

TEST_F(AssistantPlugs, APluginTabShowsItsControlAloneOverTheRecentList)
{
    ClassLibraries::install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"),
                            QStringLiteral("TestClasses.so"));
    write(QStringLiteral("list.ini"), "One = Pane.Main\r\nTwo = Pane.Plain\r\n");
    // Tab 5 is stored before the load; the expected tab 1 shows the pane did not take a stored tab
    // that did not exist yet when it chose.
    SaveSetting(SettingsKeys::OutputPaneTab, 5);
    load();
    // The stored plug-in tab did not exist yet when the pane chose its tab.
    EXPECT_EQ(pane->SelectedTab(), 1);
    pane->resize(900, 300);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    ASSERT_TRUE(pane->SelectTab(5));
    QWidget *one = pane->AssistantControls[0];
    QWidget *two = pane->AssistantControls[1];
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    // The plug-in control takes the recent list's place and size; after the resize the wait lets
    // the layout follow on a later event.
    EXPECT_EQ(one->geometry(), pane->lstRec()->geometry());
    EXPECT_FALSE(pane->lstRec()->isVisible());
    EXPECT_FALSE(pane->txtOp()->isVisible());
    pane->resize(700, 250);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return one->geometry() == pane->lstRec()->geometry(); }));
    ASSERT_TRUE(pane->SelectTab(6));
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(two->isVisible());
}

TEST_F(AssistantPlugs, StripCrapCutsAtTheFirstNulOrKeepsEverything)
{
    load();
    QString with = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
    QString without = QStringLiteral("no nul here");
    QString empty;
    // Examples: "abc", NUL, "def" gives "abc"; text without a NUL comes back whole; empty gives
    // empty.
    EXPECT_EQ(pane->StripCrap(with).toString(), QStringLiteral("abc"));
    EXPECT_EQ(pane->StripCrap(without).toString(), QStringLiteral("no nul here"));
    EXPECT_EQ(pane->StripCrap(empty).toString(), QStringLiteral(""));
}

} // namespace
