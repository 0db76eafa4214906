// The Language menu and the handlers that tie a document to its language:
// the language chosen for the active document, the lookup items of the
// Insert and View menus, the indentation and auto-lookup toggles and the
// Language Manager.
#include "mainwindow/frmMain.h"

#include "core/ShellHelpers.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "languages/DocumentTypes.h"
#include "languages/frmLang.h"
#include "languages/RunCommands.h"
#include "panes/TabStrip.h"
#include "panes/frmLookup.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>

namespace Dalvex {

namespace {

// Object name shared by every item of the language list; item 0 of this list is normal text.
const QString kLang = QStringLiteral("lang");

frmDoc *activeDocument(const frmMain &main)
{
    auto *document = qobject_cast<frmDoc *>(main.activeChild());
    return IsDocumentWindow(document) ? document : nullptr;
}

} // namespace

void frmMain::installLanguageMenuHandlers()
{
    // The languages the reload adds to the Language menu carry no route of
    // the menu table; their clicks reach the same handler here.
    if (QMenu *languages = menu(QStringLiteral("language"))) {
        // One handler sees every action triggered in the Language menu and passes on only the ones
        // that fit the filter below.
        connect(languages, &QMenu::triggered, this, [this](QAction *item) {
            // Items of the menu table have a click route of their own.
            if (item->objectName() != kLang || item->property("MenuRow").isValid() || item->isSeparator())
                return;
            menuItemClicked(item);
        });
    }
    // The first LangCommand element is tagged with kGuidanceTag.
    if (QAction *first = menuElement(QStringLiteral("LangCommand"), 0))
        first->setProperty("Tag", kGuidanceTag);
}

void frmMain::checkLanguageItem(const QString &language)
{
    // Every item is unchecked first, so at most one language stays checked.
    const QList<QAction *> items = languageMenuItems();
    for (QAction *item : items)
        item->setChecked(false);
    if (language.isEmpty()) {
        // An empty language checks item 0, the normal text item.
        if (QAction *normal = menuElement(kLang, 0))
            normal->setChecked(true);
        return;
    }
    for (QAction *item : items) {
        // Items are matched by their shown text, and the first match wins.
        if (!item->isSeparator() && item->text() == language) {
            item->setChecked(true);
            return;
        }
    }
}

void frmMain::lang_Click(int Index)
{
    frmDoc *document = activeDocument(*this);
    if (!document)
        return;
    SourceView *view = document->rt();
    // Index 0 means plain text: no language, and Txt as the new extension.
    if (Index == 0) {
        view->SetLanguage(QString());
        document->NewExt = QStringLiteral("Txt");
    } else if (QAction *item = menuElement(kLang, Index)) {
        view->SetLanguage(item->text());
        document->NewExt = GetExtForLang(item->text());
    }
    if (IsUntitledDocument(document)) {
        // With NewExt "Htm" and NewCount 3 the caption reads "> New Document (Htm) 3".
        const QString caption = QStringLiteral("> New Document (%1) %2").arg(document->NewExt).arg(document->NewCount);
        document->setCaptionText(caption);
        // The tab keeps its mark of unsaved changes.
        const bool changed = document->Changed || document->DChanged;
        for (int tab = 0; tab < m_tbFiles->count(); ++tab) {
            // Tabs are matched by their data against the document's tab key, and a changed
            // document gets " *" after its caption.
            if (m_tbFiles->tabData(tab).toString() == document->tabKey())
                m_tbFiles->setTabText(tab, changed ? caption + QStringLiteral(" *") : caption);
        }
    }
    // Read back from the view, so the menu, status field 3 and the lookup combo all show the
    // language the view actually took.
    const QString language = view->Language();
    checkLanguageItem(language);
    setStatusText(3, language);
    if (frmLookup *lookup = lookupToolbox(); lookup && lookup->cmbTags()) {
        QString text = language;
        SelectComboText(lookup->cmbTags(), text);
    }
    setStatusText(1, QStringLiteral("Editing ") + document->shortName());
    document->SetTabVisible();
}

void frmMain::SetLang(const QString &LangName)
{
    frmDoc *document = activeDocument(*this);
    if (!document)
        return;
    SourceView *view = document->rt();
    // The language is cleared first; "normal text" in any letter case leaves it cleared.
    view->SetLanguage(QString());
    if (LangName.toLower() != QLatin1String("normal text"))
        view->SetLanguage(LangName);
    const QString language = view->Language();
    checkLanguageItem(language);
    setStatusText(3, language);
}

void frmMain::mnuAutoLookup_Click()
{
    QAction *item = menuItem(QStringLiteral("mnuAutoLookup"));
    if (!item)
        return;
    // The menu item flips even when there is no toolbar; otherwise the toolbar's first button is
    // made checkable and set to match it.
    item->setChecked(!item->isChecked());
    frmLookup *lookup = lookupToolbox();
    QToolBar *toolbar = lookup ? lookup->tb() : nullptr;
    const QList<QAction *> buttons = toolbar ? toolbar->actions() : QList<QAction *>();
    if (buttons.isEmpty())
        return;
    buttons.first()->setCheckable(true);
    buttons.first()->setChecked(item->isChecked());
}

void frmMain::mnuLook_Click(int Index)
{
    frmLookup *lookup = lookupToolbox();
    // Index is used as the tab to select in the lookup's tab strip.
    if (lookup && lookup->tbFiles())
        lookup->tbFiles()->select(Index);
}

void frmMain::InsOther_Click(int Index)
{
    frmDoc *document = activeDocument(*this);
    QAction *item = menuElement(QStringLiteral("InsOther"), Index);
    if (!document || !item)
        return;
    // Inserts the item's Tag property at the caret, not its shown text.
    InsertTextAtCaret(document->rt(), item->property("Tag").toString());
}

void frmMain::mnuViewIndentation_Click()
{
    if (!m_mnuViewIndentation)
        return;
    m_mnuViewIndentation->setChecked(!m_mnuViewIndentation->isChecked());
    // Only the active document runs SetLang again with the new indentation state; other open
    // documents are left as they are.
    if (frmDoc *document = activeDocument(*this))
        document->SetLang();
}

void frmMain::mnuLangEdit_Click()
{
    frmLang::ShowManager(m_state, m_languageHost);
}

} // namespace Dalvex
