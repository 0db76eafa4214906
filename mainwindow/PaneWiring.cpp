/*
 * Builds the two bundles of callbacks through which the lookup toolbox and the welcome dialog
 * reach the main window without keeping it themselves. Each lambda that needs the window captures
 * a QPointer to the frmMain rather than a reference. Once the window is destroyed, that pointer
 * reads null and the hook returns null, false or an empty list, or does nothing, instead of
 * touching a dead object. The bundles are returned by value and may outlive this call; the guarded
 * window is the only state they share.
 */
#include "mainwindow/PaneWiring.h"

#include "automation/frmScript.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "panes/frmDir.h"
#include "platform/DialogSeam.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace Dalvex {

LookupHooks MainWindowLookupHooks(frmMain &window)
{
    LookupHooks hooks;
    const QPointer<frmMain> owner(&window);
    hooks.MenuElement = [owner](const QString &name, int index) -> QAction * {
        frmMain *main = owner.data();
        return main ? main->menuElement(name, index) : nullptr;
    };
    hooks.LoadMenuItem = [owner](const QString &name, int index, const QString &caption) -> QAction * {
        frmMain *main = owner.data();
        return main ? main->loadMenuItem(name, index, caption) : nullptr;
    };
    hooks.UnloadMenuItem = [owner](const QString &name, int index) {
        frmMain *main = owner.data();
        return main && main->unloadMenuItem(name, index);
    };
    hooks.Menu = [owner](const QString &name) -> QMenu * {
        frmMain *main = owner.data();
        return main ? main->menu(name) : nullptr;
    };
    hooks.LanguageNames = [owner] {
        QStringList names;
        frmMain *main = owner.data();
        const QList<QAction *> items = main ? main->languageMenuItems() : QList<QAction *>();
        // Starts at 1, so the first item of the returned list is never reported. Separators come
        // back as "-", so each later item keeps its position. Example: items A, a separator and B
        // give the list "-", B.
        for (qsizetype i = 1; i < items.size(); ++i)
            names << (items.at(i)->isSeparator() ? QStringLiteral("-") : items.at(i)->text());
        return names;
    };
    hooks.InsertText = [owner](const QString &text) {
        frmMain *main = owner.data();
        auto *document = main ? qobject_cast<frmDoc *>(main->activeChild()) : nullptr;
        // Text is inserted only into an active child that IsDocumentWindow accepts. With no child
        // or another kind of child, nothing happens.
        if (IsDocumentWindow(document))
            InsertTextAtCaret(document->rt(), text);
    };
    hooks.DoScript = [](const QString &caption, const QString &script) { DoScript(caption, script); };
    hooks.ExecM = [owner](const QString &command) {
        if (frmMain *main = owner.data())
            main->ExecM(command);
    };
    hooks.AutoLookupChecked = [owner] {
        frmMain *main = owner.data();
        QAction *item = main ? main->menuItem(QStringLiteral("mnuAutoLookup")) : nullptr;
        return item && item->isChecked();
    };
    hooks.AutoLookupClick = [owner] {
        if (frmMain *main = owner.data())
            main->mnuAutoLookup_Click();
    };
    hooks.PanelArea = [owner]() -> PaneHost::PanelArea {
        frmMain *main = owner.data();
        return main ? main->panelArea(QStringLiteral("lookpanel")) : std::nullopt;
    };
    return hooks;
}

WelcomeHooks MainWindowWelcomeHooks(frmMain &window)
{
    WelcomeHooks hooks;
    const QPointer<frmMain> owner(&window);
    hooks.ExecM = [owner](const QString &command) {
        if (frmMain *main = owner.data())
            main->ExecM(command);
    };
    // The same document, the same way, as the Help menu's help centre.
    hooks.OpenHelp = [owner] {
        if (frmMain *main = owner.data())
            main->mnuHelpChm_Click();
    };
    // "..": the folder chooser over the whole computer, a new one each time,
    // so a Cancel returns no folder.
    hooks.ChooseProjectFolder = [](const QString &caption, const QString &nameLabel, const QString &folderLabel,
                                   QString &name, QString &folder) {
        // The chooser is parented to an open modal dialog when one exists, so that it stacks above
        // that dialog. Otherwise it uses the dialog layer's default parent window.
        QWidget *owner = QApplication::activeModalWidget();
        frmDir chooser(owner ? owner : Dialogs::parentWindow());
        name = chooser.GetLibPath(folder, caption, nameLabel, folderLabel, false, false);
        // Reports true whatever the user did, so the caller learns the outcome only from the name
        // and folder written back.
        return true;
    };
    return hooks;
}

} // namespace Dalvex
