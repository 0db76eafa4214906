// Which menu items and toolbar buttons are enabled and shown in each state of
// the documents: none open, the source view with and without a selection, a
// commentable language, the design view, the browser in front, a read-only
// file, everything closed again.
#include "DesignMenusFixture.h"

#include "platform/sourceview/LanguageRegistry.h"
#include "webdesign/frmBrowser.h"

#include <QScopeGuard>

#include <QAction>
#include <QFile>
#include <QMenu>

using namespace Dalvex;

namespace {

// Every menu item and menu that follows the documents.
const char *const kItems[] = {
    "Cut",      "Copy",       "paste",           "Delete",     "mnuExportFile", "mnuESel",     "Find",
    "findnext", "findprev",   "selectall",       "selectline", "undo",          "redo",        "mgoto",
    "replace",  "datetime",   "mnuExecuteBatch", "mnuPrRun",   "inbrowser",     "LangCommand", "saveto",
    "save",     "saveas",     "saveall",         "Printnow",   "printsetup",    "properties",  "mnuCloseDocument",
    "mnuBM",    "mnuBMN",     "mnuBMP",          "mnuBMU",     "mnuReopen",     "D2D",         "Table",
    "Format",   "Insert",     "FindBar1",        "FindHT",     "mnuGrid",       "mnuDetails",  "mnuSearch",
    "mnuEbar1", "mnuComment", "mnuUncomment",    "language",
};

// The toolbar buttons that follow the documents, by key.
const char *const kButtons[] = {"close_document",
                                "save_document",
                                "save_all",
                                "print",
                                "undo",
                                "redo",
                                "cut",
                                "copy",
                                "paste",
                                "Delete",
                                "find",
                                "compile/build/preview",
                                "show_file_in_browser"};

// What a state shows: the enabled items and buttons, and the hidden items.
struct Snapshot {
    // Names of the enabled items in kItems order, then "tb:" plus the key of each enabled button
    // in kButtons order, joined by single spaces. The string is compared whole, so order counts.
    QString enabled;
    // Names of the items whose action is not visible, in kItems order. Buttons are not checked for
    // visibility.
    QString hidden;
};

// One expected state: its label for the failure trace, then the enabled and hidden strings in the
// form snapshot builds.
struct StateCase {
    const char *state;
    const char *enabled;
    const char *hidden;
};

// Runs on the DesignMenus fixture, which supplies main, open, file, extensions and designPage. The
// test walks kStates in order through one main window.
class DocumentCommandStates : public DesignMenus
{
protected:
    // A name that is a whole menu yields that menu's menuAction, so disabling or hiding the menu
    // shows up. Any other name is looked up as a menu item, which may give null.
    QAction *action(const char *name)
    {
        if (QMenu *menu = main->menu(QString::fromLatin1(name)))
            return menu->menuAction();
        return main->menuItem(QString::fromLatin1(name));
    }

    // Builds both strings from the current actions. A name with no action is written into the
    // enabled list as "<missing name>", so the comparison fails and shows that name instead of
    // dereferencing null.
    Snapshot snapshot()
    {
        QStringList enabled;
        QStringList hidden;
        for (const char *name : kItems) {
            QAction *item = action(name);
            if (!item) {
                enabled << QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
                continue;
            }
            if (item->isEnabled())
                enabled << QString::fromLatin1(name);
            if (!item->isVisible())
                hidden << QString::fromLatin1(name);
        }
        for (const char *key : kButtons) {
            QAction *button = main->toolbarButton(QString::fromLatin1(key));
            // A button key with no action counts as disabled.
            if (button && button->isEnabled())
                enabled << QStringLiteral("tb:") + QString::fromLatin1(key);
        }
        // For example, the "no document" state yields "mnuSearch mnuEbar1 language" and the eight
        // design-view names as hidden.
        return {enabled.join(QLatin1Char(' ')), hidden.join(QLatin1Char(' '))};
    }

    // SCOPED_TRACE puts the state's label on every failure below. The visibility check comes
    // first, so a state reached after the main window has gone stops there instead of comparing
    // its menus.
    void expectState(const StateCase &expected)
    {
        SCOPED_TRACE(expected.state);
        ASSERT_TRUE(main->isVisible()) << "the main window is still there";
        const Snapshot got = snapshot();
        EXPECT_EQ(got.enabled.toStdString(), std::string(expected.enabled));
        EXPECT_EQ(got.hidden.toStdString(), std::string(expected.hidden));
    }

    // Selects columns fromColumn to toColumn on the first line and emits the view's SelChange
    // itself, so the documents' command states are refreshed. processEvents lets queued updates
    // land before the snapshot.
    void select(frmDoc *document, int fromColumn, int toColumn)
    {
        document->rt()->SetSelection(0, fromColumn, 0, toColumn);
        emit document->rt()->SelChange();
        QApplication::processEvents();
    }
};

// The states in the order the test walks them.
const StateCase kStates[] = {
    {"no document", "mnuSearch mnuEbar1 language", "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"plain text, nothing selected",
     "paste mnuExportFile Find findnext findprev selectall selectline undo redo mgoto replace datetime mnuExecuteBatch "
     "mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup properties mnuCloseDocument mnuBM "
     "mnuBMN mnuBMP mnuBMU mnuReopen mnuSearch mnuEbar1 language tb:close_document tb:save_document tb:save_all "
     "tb:print tb:undo tb:redo tb:paste tb:find tb:compile/build/preview tb:show_file_in_browser",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"plain text, a selection",
     "Cut Copy paste Delete mnuExportFile mnuESel Find findnext findprev selectall selectline undo redo mgoto replace "
     "datetime mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup "
     "properties mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen mnuSearch mnuEbar1 language tb:close_document "
     "tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste tb:Delete tb:find "
     "tb:compile/build/preview tb:show_file_in_browser",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"plain text, only blanks selected",
     "Cut Copy paste Delete mnuExportFile mnuESel Find findnext findprev selectall selectline undo redo mgoto replace "
     "datetime mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup "
     "properties mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen mnuSearch mnuEbar1 language tb:close_document "
     "tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste tb:Delete tb:find "
     "tb:compile/build/preview tb:show_file_in_browser",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"a document of blanks",
     "Cut Copy paste Delete mnuESel Find findnext findprev selectall selectline undo redo mgoto replace datetime "
     "mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup properties "
     "mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen mnuSearch mnuEbar1 language tb:close_document "
     "tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste tb:Delete tb:find "
     "tb:compile/build/preview tb:show_file_in_browser",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"commentable language, a selection",
     "Cut Copy paste Delete mnuExportFile mnuESel Find findnext findprev selectall selectline undo redo mgoto replace "
     "datetime mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup "
     "properties mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen mnuSearch mnuEbar1 mnuComment mnuUncomment "
     "language tb:close_document tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste "
     "tb:Delete tb:find tb:compile/build/preview tb:show_file_in_browser",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"design view",
     "Cut Copy paste Delete mnuExportFile mnuESel Find findnext findprev selectall undo redo mgoto replace datetime "
     "mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup properties "
     "mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails "
     "tb:close_document tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste tb:Delete "
     "tb:find tb:compile/build/preview tb:show_file_in_browser",
     "selectline mnuSearch mnuEbar1 mnuComment mnuUncomment language"},
    {"design view, nothing selected in the source",
     "Cut Copy paste Delete mnuExportFile Find findnext findprev selectall undo redo mgoto replace datetime "
     "mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup properties "
     "mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails "
     "tb:close_document tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste tb:Delete "
     "tb:find tb:compile/build/preview tb:show_file_in_browser",
     "selectline mnuSearch mnuEbar1 mnuComment mnuUncomment language"},
    {"browser in front", "mnuSearch mnuEbar1 language", "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"read-only file",
     "Cut Copy paste Delete mnuExportFile mnuESel Find findnext findprev selectall selectline undo redo mgoto replace "
     "datetime mnuExecuteBatch mnuPrRun inbrowser LangCommand saveto save saveas saveall Printnow printsetup "
     "properties mnuCloseDocument mnuBM mnuBMN mnuBMP mnuBMU mnuReopen mnuSearch mnuEbar1 language tb:close_document "
     "tb:save_document tb:save_all tb:print tb:undo tb:redo tb:cut tb:copy tb:paste tb:Delete tb:find "
     "tb:compile/build/preview tb:show_file_in_browser",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
    {"every window closed", "mnuSearch mnuEbar1 language",
     "D2D Table Format Insert FindBar1 FindHT mnuGrid mnuDetails"},
};

// Walks eleven states in kStates order. Each expectState consumes the next entry, and the final
// check proves none was skipped.
TEST_F(DocumentCommandStates, EveryItemFollowsTheDocumentsState)
{
    extensions({{"c", "CMarks"}});
    LanguageDefinition c;
    c.setList(LanguageList::SingleLineComments, QStringLiteral("//"));
    LanguageRegistry::registerLanguage(QStringLiteral("CMarks"), c);
    // qScopeGuard unregisters the language when the test returns, including after a failed ASSERT.
    const auto unregister = qScopeGuard([] { LanguageRegistry::unregisterAll(); });

    const StateCase *state = kStates;
    // With no document only mnuSearch, mnuEbar1 and language are enabled, and the design-view
    // menus are hidden.
    expectState(*state++);

    frmDoc *plain = open(file(QStringLiteral("notes.txt"), "line one\r\n    \r\nline three\r\n"));
    ASSERT_NE(plain, nullptr);
    plain->rt_GotFocus();
    // An empty selection keeps Cut, Copy, Delete, mnuESel and their buttons off while the other
    // document items come on.
    select(plain, 0, 0);
    expectState(*state++);
    // Selecting four characters turns those selection items and the cut, copy and Delete buttons
    // on.
    select(plain, 0, 4);
    expectState(*state++);
    // The file's second line holds four blanks. Selecting them enables the same items as a text
    // selection.
    plain->rt()->SetSelection(1, 0, 1, 4);
    emit plain->rt()->SelChange();
    expectState(*state++);

    // In a document holding only blanks, mnuExportFile goes off while the selection items stay on.
    frmDoc *blanks = open(file(QStringLiteral("blanks.txt"), "      "));
    ASSERT_NE(blanks, nullptr);
    blanks->rt_GotFocus();
    select(blanks, 0, 2);
    expectState(*state++);

    frmDoc *source = open(file(QStringLiteral("main.c"), "int a;\r\n"));
    ASSERT_NE(source, nullptr);
    source->rt_GotFocus();
    // Confirms that the .c row gave main.c the CMarks language before the comment items are
    // checked.
    ASSERT_EQ(source->rt()->Language(), QStringLiteral("CMarks"));
    select(source, 0, 3);
    // A language with a comment mark plus a selection turns mnuComment and mnuUncomment on.
    expectState(*state++);

    // designPage must yield a page, which then becomes the active document. In that state D2D,
    // Table, Format, Insert and the other design menus are enabled and shown. selectline,
    // mnuSearch, mnuEbar1, the comment items and language are hidden.
    ASSERT_NE(designPage(), nullptr);
    frmDoc *page = activeDocument();
    ASSERT_NE(page, nullptr);
    expectState(*state++);
    // Emptying the source selection turns off only mnuESel. Cut, Copy and Delete stay on in the
    // design view.
    page->rt()->SetSelection(0, 0, 0, 0);
    emit page->rt()->SelChange();
    expectState(*state++);
    // Back to the source view, so the page does not stay in design mode for the states that
    // follow.
    page->ViewMode = 0;

    // ExecM opens the browser and returns an empty result. The wait holds until
    // frmBrowser::existing reports it. With the browser in front, the document items go off as
    // they do with no document.
    EXPECT_EQ(main->ExecM(QStringLiteral("&Browser")), QString());
    ASSERT_TRUE(TestSupport::waitUntil([] { return frmBrowser::existing() != nullptr; }));
    QApplication::processEvents();
    expectState(*state++);
    // The browser is closed, and the wait holds until existing reports none.
    frmBrowser::existing()->close();
    ASSERT_TRUE(TestSupport::waitUntil([] { return frmBrowser::existing() == nullptr; }));

    const QString locked = file(QStringLiteral("locked.txt"), "fixed text\r\n");
    // Write permission is removed, yet the expected set matches the plain-text selection state: a
    // read-only file turns neither save nor the edit items off.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    frmDoc *readOnly = open(locked);
    ASSERT_NE(readOnly, nullptr);
    readOnly->rt_GotFocus();
    select(readOnly, 0, 5);
    expectState(*state++);

    // Changed is cleared before each close so no save question stops it, and processEvents lets
    // each close finish.
    for (frmDoc *document : main->findChildren<frmDoc *>()) {
        document->Changed = false;
        document->close();
        QApplication::processEvents();
    }
    // Waits until no document window is left, since closing may finish after the loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->findChildren<frmDoc *>().isEmpty(); }));
    expectState(*state++);
    // state must have advanced exactly to the end of kStates.
    EXPECT_EQ(state, std::end(kStates));
}

} // namespace
