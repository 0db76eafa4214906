#pragma once

#include "webdesign/DesignContextMenu.h"
#include "webdesign/DesignControl.h"

#include <QObject>
#include <QVariant>

class QAction;

namespace Dalvex {

class DocumentHost;
class HtmlToolbar;
class MainWindowParts;

// The main window's design-view layer: the HTML toolbar band, its refresh
// from the active document's design view, the design view's context menu,
// and the Insert, Format, Table and Design menus with the Designer Grid and
// Designer Details options; also the picture viewer's zoom menu. Every item
// acts on the active document's design view and keeps its own enabled and
// checked state from that view.
class DesignViewController : public QObject
{
    Q_OBJECT
public:
    DesignViewController(DocumentHost &documents, MainWindowParts &window, QObject *parent = nullptr);

    // Makes the HTML toolbar (its band goes into the window's band area).
    void buildHtmlToolbar();
    HtmlToolbar *htmlToolbar() const { return m_html; }
    // The design menus' shortcuts answer only while their menu shows.
    void installMenuHandlers();

    // The HTML toolbar's start-up, its disabling and its full enabling.
    void initHtmlToolbar();
    void disableHtmlToolbar();
    void enableAllHtmlButtons();
    // The colour dialog of the HTML toolbar, starting from defColor.
    int chooseColor(const QVariant &defColor, int left, int top);

    // A document window's design view loaded a page, or its display changed;
    // null acts on the active child.
    void documentComplete(QObject *window);
    void displayChanged(QObject *window);
    // Enables a menu item or button by the status of a command of the active
    // design view; a failed query disables it.
    void enableByCommandState(QObject *item, int command);
    // The design view's context menu for the view of the window that asked
    // (null: the active document window's), and the item chosen from it.
    void showContextMenu(QObject *window);
    void contextMenuAction(QObject *window, int itemIndex);

    // The design menus: each opening works out its items' states, each item
    // runs its design command.
    void insertMenuOpened();
    void insertItemClicked(int index);
    void customHtmlClicked();
    void formatMenuOpened();
    void blockFormatClicked(int index);
    void fontClicked();
    void boldClicked();
    void italicClicked();
    void underlineClicked();
    void removeFormatClicked();
    void tableMenuOpened();
    void tableItemClicked(int index);
    void designMenuOpened();
    void designItemClicked(int index);
    void designerGridClicked();
    void designerDetailsClicked();
    // The picture viewer's zoom menu: the item's percentage.
    void zoomItemClicked(int index);

    // The design view of the active document window while it shows its
    // design view; empty otherwise.
    DesignControl activeDesignControl() const;

private:
    DesignControl designControlOf(QObject *window) const;
    void updateFontBoxes();
    // The block-format names into the style box and the Format menu's items.
    void readBlockFormatNames(const DesignControl &design);
    // An item's enabled state from a command's status; id 0 and a failed
    // query leave it as it was.
    void enableByStatus(QAction *item, int command);
    // The first Design item's caption and state by the absolute-position status.
    void showAbsoluteItem();
    void toggleDesignerOption(const QString &itemName, DesignViewEditing::DisplayMark mark);

    DocumentHost &m_documents;
    MainWindowParts &m_window;
    HtmlToolbar *m_html = nullptr;
    DesignContextMenu m_contextMenu;
};

} // namespace Dalvex
