#pragma once

#include <QList>
#include <QString>

#include <memory>

class QAction;
class QIcon;
class QMdiArea;
class QObject;
class QPoint;
class QTabBar;
class QWidget;
class SystemImageList;

namespace Dalvex {

class DocumentServices;
class DocumentState;
class DocumentTable;
class WindowSettingsTarget;
class frmDoc;

// What a document window needs of the main frame that holds it: the area the
// windows live in, the file-tab strip, the file icons, the status bar, the
// state it publishes for the commands that follow it, and the editor's
// parts above the documents (the languages, the FTP client, the picture
// viewer, the panes). The main window implements it and hands itself to the
// windows it makes and to the document steps it runs. With none (the
// documents on their own), documents open nowhere.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // Ends with the host's own part, which a frame taken apart loses before
    // its child windows close (see HeldDocumentHost).
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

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

    // What the documents publish for the commands that follow them.
    virtual DocumentState &documentState() = 0;
    // The View menu's marks the documents follow: the design view's borders
    // and details, the source view's indentation by the language's rules,
    // and the lookup toolbox following the document's language.
    virtual bool designBordersShown() = 0;
    virtual bool designDetailsShown() = 0;
    virtual bool languageIndentation() = 0;
    virtual bool autoLookup() = 0;
    // The source view's context menus: the Edit menu, or with Shift the
    // Search menu; and the picture viewer's Zoom menu.
    enum class SourceMenu { Edit, Search };
    virtual void popupSourceMenu(SourceMenu menu, const QPoint &at) = 0;
    virtual void popupZoomMenu(const QPoint &at) = 0;
    // The items of the Language menu in their order (`lang`(0), ...).
    virtual QList<QAction *> languageMenuItems() = 0;
    // Enables every toolbar button tagged "w".
    virtual void enableDocumentButtons() = 0;
    // Selects a file tab and runs the tab strip's click handling once, also
    // when the tab was already selected.
    virtual void selectFileTab(int index) = 0;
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
    // Where the view settings are read for new windows.
    virtual WindowSettingsTarget &viewSettingsTarget() = 0;

    // The main window's own routines that follow the documents: the Run menu
    // rebuilt for the checked language, every HTML toolbar button enabled, the
    // file-tab strip's click handling for its current tab, the HTML toolbar
    // disabled.
    virtual void resetRunMenu() = 0;
    virtual void enableAllHtmlButtons() = 0;
    virtual void fileTabClicked() = 0;
    virtual void disableToolbar() = 0;

    // A document window's design view loaded a page, its display changed, it
    // asks for its context menu at x, y, or an item of that menu was chosen.
    virtual void designDocumentComplete(QObject *window) = 0;
    virtual void designDisplayChanged(QObject *window) = 0;
    virtual void designContextMenu(QObject *window, int x, int y) = 0;
    virtual void designContextMenuAction(QObject *window, int itemIndex) = 0;
    // Runs a command of the main window by its text: "" or its error text.
    virtual QString runCommand(const QString &command) = 0;

    // The extension table's language for an extension (as registered, "" for
    // none), and the save dialog's filter built from that table.
    virtual QString languageForExtension(const QString &extension) = 0;
    virtual QString saveDialogFilter() = 0;
    // Uploads an FTP document's text to its server; true when it went up.
    virtual bool uploadDocument(frmDoc &window) = 0;
    // Whether the picture viewer is loaded, and the file shown in it (the
    // loaded viewer, else a new one): false, and the viewer unloaded, when the
    // file is no picture.
    virtual bool pictureViewerLoaded() = 0;
    virtual bool showPicture(const QString &path) = 0;
    // The assistant pane's list of recent files gains a file.
    virtual void addRecentFile(const QString &path) = 0;
    // The lookup toolbox shows the language's tags.
    virtual void selectLookupLanguage(const QString &language) = 0;
    // The workdesk's file tree is read again.
    virtual void refreshWorkdeskTree() = 0;
    // The table of the documents the host holds.
    virtual DocumentTable &documentTable() = 0;
    // The binary editor and the design view maker the documents use.
    virtual DocumentServices &documentServices() = 0;

protected:
    // The host's windows read it as gone from here on; a host calls it as
    // it starts to be taken apart (it ends with the host's part otherwise).
    void endHosting() { m_lifetime.reset(); }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

// The host a window was made for, kept by a window that may outlive it: it
// reads as null once the host is taken apart (a main window loses its host
// part before its child windows close), so the window then skips the steps
// that need it, as one made with no host does.
class HeldDocumentHost
{
public:
    explicit HeldDocumentHost(DocumentHost *host = nullptr)
        : m_host(host), m_lifetime(host ? host->lifetime() : std::weak_ptr<const void>())
    {
    }

    DocumentHost *get() const { return m_lifetime.expired() ? nullptr : m_host; }

private:
    DocumentHost *m_host = nullptr;
    std::weak_ptr<const void> m_lifetime;
};

// The host's document table; null with no host (the documents on their own
// hold no slots).
DocumentTable *HostDocumentTable(DocumentHost *host);

// The host's language for an extension; "" with no host.
QString LanguageForExtension(DocumentHost *host, const QString &extension);
// The host's save dialog filter; with no host, text documents only.
QString SaveDialogFilter(DocumentHost *host);

} // namespace Dalvex
