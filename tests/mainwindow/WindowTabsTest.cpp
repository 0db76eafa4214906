/*
 * Tests of the main window's file-tab strip, file drag and drop, status-bar panels and the mapping
 * from a file name to its icon key. The WindowTabs fixture builds on DocumentsTest, which opens
 * files into the real main window. Its helpers find a document's tab by comparing each tab's data
 * with the document's tabKey, and click a tab with a real mouse event before flushing the event
 * queue. The tests then check the active MDI child, the current tab key, and the SkipTabClick and
 * WindowFlag state the tab handler consumes.
 */
#include "DocumentFixture.h"

#include <QTest>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

// Matching is case-insensitive: "index.HTML" and "page.htm" both give HTM. A bare name equal to a
// known extension, as "H" or "c", counts as that extension, while "Makefile" falls to text. A
// trailing dot or an empty name gives DOC, and the dot in "dir.d/file" gives no extension because
// only the last path part counts.
TEST(FileIcon, PictureKeysByExtension)
{
    const struct {
        const char *name;
        const char *key;
    } cases[] = {
        {"index.HTML", "HTM"},  {"page.htm", "HTM"},
        {"x.jsp", "ASP"},       {"a.asp", "ASP"},
        {"s.Js", "ASP"},        {"global.asa", "text"},
        {"read.txt", "text"},   {"d.xml", "xml"},
        {"q.sql", "sql"},       {"m.c", "c/c++"},
        {"m.CPP", "c/c++"},     {"m.h", "c/c++"},
        {"M.H", "c/c++"},       {"H", "c/c++"},
        {"c", "c/c++"},         {"A.java", "java"},
        {"i.ico", "Image"},     {"p.jpeg", "Image"},
        {"p.PNG", "Image"},     {"t.tga", "Image"},
        {"name.", "DOC"},       {"", "DOC"},
        {"Makefile", "text"},   {"x.unknown", "text"},
        {"dir.d/file", "text"},
    };
    // Streaming c.name labels each failing row, since the loop would otherwise report only the
    // line of the check.
    for (const auto &c : cases)
        EXPECT_EQ(WindowController::FileIconKey(QString::fromUtf8(c.name)), QString::fromLatin1(c.key)) << c.name;
    // Scripts and the FTP client reach it by name.
    frmMain main;
    QString key;
    // invokeMethod fails, and the ASSERT stops the test, unless frmMain exposes FileIcon to the
    // meta-object system with exactly a QString and a bool argument and a QString result.
    ASSERT_TRUE(QMetaObject::invokeMethod(&main, "FileIcon", Q_RETURN_ARG(QString, key),
                                          Q_ARG(QString, QStringLiteral("x.HTML")), Q_ARG(bool, false)));
    EXPECT_EQ(key, QStringLiteral("HTM"));
}

class WindowTabs : public DocumentsTest
{
protected:
    // Returns -1 when no tab's data equals the document's key.
    int tabOf(const frmDoc *document)
    {
        for (int i = 0; i < main->tbFiles()->count(); ++i) {
            if (main->tbFiles()->tabData(i).toString() == document->tabKey())
                return i;
        }
        return -1;
    }
    // Clicks the centre of the tab's rectangle as a user would, then runs pending events so
    // activation has finished before the caller asserts.
    void clickTab(int index)
    {
        QTabBar *tabs = main->tbFiles();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
    }
};

// Opening a document makes it active, so after two opens the second is in front; each click must
// move both the active child and the current tab.
TEST_F(WindowTabs, ClickingATabBringsItsDocumentForward)
{
    frmDoc *first = open(file(QStringLiteral("one.txt")));
    frmDoc *second = open(file(QStringLiteral("two.txt")));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(main->activeChild(), second);
    clickTab(tabOf(first));
    EXPECT_EQ(main->activeChild(), first);
    clickTab(tabOf(second));
    EXPECT_EQ(main->activeChild(), second);
    EXPECT_EQ(currentTabKey(), second->tabKey());
}

// While SkipTabClick is set, the next click is swallowed and the flag is reset, even when the
// click lands on the tab that is already current.
TEST_F(WindowTabs, TheSkipFlagSwallowsExactlyOneClickAlsoOnTheCurrentTab)
{
    frmDoc *first = open(file(QStringLiteral("one.txt")));
    frmDoc *second = open(file(QStringLiteral("two.txt")));
    ASSERT_TRUE(first && second);
    // A click on the tab already selected, while the flag is set: swallowed.
    main->documentTable().SkipTabClick = true;
    main->mdiArea()->setActiveSubWindow(first);
    main->documentTable().SkipTabClick = true;
    clickTab(tabOf(first));
    EXPECT_FALSE(main->documentTable().SkipTabClick);
    // The next click acts.
    clickTab(tabOf(second));
    EXPECT_EQ(main->activeChild(), second);

    // A swallowed click on a tab that is not current leaves the second document in front; only the
    // following click switches.
    main->documentTable().SkipTabClick = true;
    clickTab(tabOf(first));
    EXPECT_FALSE(main->documentTable().SkipTabClick);
    EXPECT_EQ(main->activeChild(), second);
    clickTab(tabOf(first));
    EXPECT_EQ(main->activeChild(), first);
}

// SetTab on the document whose tab is already current must still reset WindowFlag to 0, or the
// next user click would be lost.
TEST_F(WindowTabs, SelectingATabFromCodeClearsTheWindowFlagOnceEvenWhenItWasCurrent)
{
    frmDoc *first = open(file(QStringLiteral("one.txt")));
    frmDoc *second = open(file(QStringLiteral("two.txt")));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(currentTabKey(), second->tabKey());
    second->SetTab();
    EXPECT_EQ(main->WindowFlag, 0);
    clickTab(tabOf(first));
    EXPECT_EQ(main->activeChild(), first);
}

TEST_F(WindowTabs, AKeyThatNamesNoWindowDoesNothing)
{
    frmDoc *document = open(file(QStringLiteral("one.txt")));
    ASSERT_NE(document, nullptr);
    // A tab whose data names no open document; neither selecting it nor running the click handler
    // on another unknown key may change the active document.
    const int extra = main->tbFiles()->addTab(QStringLiteral("stray"));
    main->tbFiles()->setTabData(extra, QStringLiteral("key77"));
    main->tbFiles()->setCurrentIndex(extra);
    EXPECT_EQ(main->activeChild(), document);
    main->tbFiles()->setTabData(extra, QStringLiteral("keyx"));
    main->tbFiles_Click();
    EXPECT_EQ(main->activeChild(), document);
}

// The picFiles strip is hidden once no document is left. The close is only seen after the event
// queue runs.
TEST_F(WindowTabs, TheLastTabGoingHidesTheStrip)
{
    frmDoc *document = open(file(QStringLiteral("one.txt")));
    ASSERT_NE(document, nullptr);
    QWidget *strip = main->findChild<QWidget *>(QStringLiteral("picFiles"));
    EXPECT_FALSE(strip->isHidden());
    document->close();
    QApplication::processEvents();
    EXPECT_TRUE(strip->isHidden());
}

// Dropped local URLs open one window each, in URL order, into DocumentWindows slots 1 to 3. The
// last one opened ends up active, and the main window is enabled again afterwards.
TEST_F(WindowTabs, DroppedFilesOpenInOrderAndTextIsRefused)
{
    const QStringList names = {file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt")),
                               file(QStringLiteral("c.txt"))};
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(names[0]), QUrl::fromLocalFile(names[1]), QUrl::fromLocalFile(names[2])});
    EXPECT_TRUE(WindowController::acceptsDrop(&files));
    main->windows().dropFiles(&files);
    QApplication::processEvents();
    ASSERT_EQ(windowCount(), 3);
    QStringList opened;
    for (int slot = 1; slot <= 3; ++slot)
        opened << main->documentTable().DocumentWindows[slot]->Filename;
    EXPECT_EQ(opened, names);
    EXPECT_TRUE(main->isEnabled());
    // The last file opened is the one in front.
    EXPECT_EQ(activeDocument(), main->documentTable().DocumentWindows[3]);

    // Plain text and non-local URLs are refused by acceptsDrop, and dropFiles opens nothing for a
    // remote URL.
    QMimeData text;
    text.setText(QStringLiteral("just some text"));
    EXPECT_FALSE(WindowController::acceptsDrop(&text));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/page.htm"))});
    EXPECT_FALSE(WindowController::acceptsDrop(&remote));
    main->windows().dropFiles(&remote);
    EXPECT_EQ(windowCount(), 3);
}

TEST_F(WindowTabs, TheMainWindowRefusesTextAtDragOverAndOpensDroppedFiles)
{
    auto dragOver = [&](QMimeData *data) {
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // A new event starts out accepted, so it is cleared first; the result then shows only what
        // the main window's handler decided.
        enter.setAccepted(false);
        QApplication::sendEvent(main, &enter);
        return enter.isAccepted();
    };
    QMimeData text;
    text.setText(QStringLiteral("dragged words"));
    EXPECT_FALSE(dragOver(&text));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file(QStringLiteral("dropped.txt")))});
    ASSERT_TRUE(dragOver(&files));
    // The drop goes to the same window that accepted the drag-enter, and the file opens as the
    // only document under its full path.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);
    QApplication::processEvents();
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(activeDocument()->Filename, TestSupport::path(QStringLiteral("dropped.txt")));
}

// The first URL names a missing file. The expected message box is answered OK, the second file
// still opens, and the window is left enabled.
TEST_F(WindowTabs, AMissingDroppedFileLeavesTheWindowEnabled)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(TestSupport::path(QStringLiteral("gone.txt"))),
                   QUrl::fromLocalFile(file(QStringLiteral("here.txt")))});
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"));
    main->windows().dropFiles(&files);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(windowCount(), 1);
}

// Panels 1 and 3 to 6 hold their start texts and panel 2 holds only a tooltip. A left click on
// panels 1, 2 and 3 must pop up the named menu.
TEST_F(WindowTabs, StatusPanelsStartWithTheirTextsAndPopUpMenus)
{
    EXPECT_EQ(main->statusPanel(1)->text(), QStringLiteral("Welcome to Quorbel Editor"));
    EXPECT_EQ(main->statusPanel(3)->text(), QStringLiteral("Language"));
    EXPECT_EQ(main->statusPanel(4)->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(main->statusPanel(5)->text(), QStringLiteral("INS"));
    EXPECT_EQ(main->statusPanel(6)->text(), QStringLiteral("NUM"));
    EXPECT_EQ(main->statusPanel(2)->toolTip(), QStringLiteral("Shows Cursor Position"));
    const struct {
        int panel;
        const char *menu;
    } cases[] = {{1, "window"}, {2, "mnuSearch"}, {3, "language"}};
    for (const auto &c : cases) {
        QTest::mouseClick(main->statusPanel(c.panel), Qt::LeftButton);
        QMenu *menu = main->menu(QString::fromUtf8(c.menu));
        // The menu opens asynchronously, so its visibility is polled for up to 2000 ms. Hiding it
        // afterwards keeps each round starting with no popup open.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return menu->isVisible(); }, 2000)) << c.menu;
        menu->hide();
    }
}

} // namespace
