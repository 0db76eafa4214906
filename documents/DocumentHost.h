#pragma once

#include <QList>
#include <QString>

class QAction;
class QIcon;
class QMdiArea;
class QMenu;
class QPoint;
class QTabBar;
class QWidget;
class SystemImageList;
class WindowSettingsTarget;

// What a document window needs of the main frame that holds it: the area the
// windows live in, the file-tab strip, the file icons, the status bar, the
// menus and toolbar buttons that follow the active document. The main window
// implements it and registers itself; with none registered, documents open
// nowhere.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    virtual QWidget *hostWindow() = 0;
    virtual QMdiArea *documentArea() = 0;

    // The file-tab strip (`tbFiles`) and the box that holds it.
    virtual QTabBar *fileTabStrip() = 0;
    virtual void showFileTabStrip() = 0;
    // The system image list (`sysIm`).
    virtual SystemImageList &systemImages() = 0;

    // Status-bar panels 1 to 3.
    virtual void setStatusText(int panel, const QString &text) = 0;
    virtual QString statusText(int panel) const = 0;
    virtual void setStatusIcon(int panel, const QIcon &icon) = 0;
    virtual void repaintStatus() = 0;

    // A menu item or menu by its name; null when the main window has none.
    virtual QAction *menuItem(const QString &name) = 0;
    virtual QMenu *menu(const QString &name) = 0;
    // The items of the Language menu in their order (`lang`(0), ...).
    virtual QList<QAction *> languageMenuItems() = 0;
    // Enables every toolbar button tagged "w".
    virtual void enableDocumentButtons() = 0;
    // Enables or disables every toolbar button tagged "w".
    virtual void setDocumentButtonsEnabled(bool enabled) = 0;
    // Selects a file tab and runs the tab strip's click handling once, also
    // when the tab was already selected.
    virtual void selectFileTab(int index) = 0;
    // A button of a toolbar by the toolbar's name and the button's key.
    virtual void setToolbarButtonEnabled(const QString &toolbar, const QString &key, bool enabled) = 0;
    // The standard toolbar `tBar`.
    virtual void setMainToolbarEnabled(bool enabled) = 0;
    // The HTML toolbar band of the band bar.
    virtual void setHtmlBandVisible(bool shown) = 0;
    virtual bool htmlBandVisible() const = 0;
    // Shows the address box and the browser toolbar bands.
    virtual void showBrowserBands() = 0;

    // The flag a window sets before it selects its own tab.
    virtual int &windowFlag() = 0;
    virtual void controlSize() = 0;
    virtual bool updateViewModeMenus(bool enabled, int viewMode) = 0;
    // Where the view settings are read for new windows.
    virtual WindowSettingsTarget &viewSettingsTarget() = 0;
};

DocumentHost *documentHost();
void setDocumentHost(DocumentHost *host);
