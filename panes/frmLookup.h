#pragma once

#include "languages/LookupFile.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QToolBar;
class QTreeWidgetItem;

namespace Dalvex {

class LookupList;
class PaneHost;
class TabStrip;

// The lookup toolbox "Lookup", docked on the left of the main window in the
// panel "lookpanel": a language chooser, one tab per lookup file offered for
// the chosen language, and the entries of the selected tab. A click on an
// entry inserts its text at the caret of the active document or runs its
// script. The toolbox also fills the main window's "&Lookup Tabs" submenu
// and, while HTML is chosen, the lookup items of the Insert menu, which the
// main window that hosts it hands it. Its Q_INVOKABLE members are those
// scripts reach by name.
class frmLookup : public QWidget
{
    Q_OBJECT
public:
    // When the toolbox loads: as it is made, or when it is first shown or
    // reached (Form_Load run by its owner before that counts).
    enum LoadTime { LoadNow, LoadOnFirstNeed };

    explicit frmLookup(PaneHost &host, QWidget *parent = nullptr, LoadTime load = LoadNow);
    ~frmLookup() override;

    // Refills the chooser from the Language menu and selects HTML or the
    // stored position; run at load, after every language reload and by
    // "R&efresh Lookup Folder".
    Q_INVOKABLE void Form_Load();
    // Lays the controls out inside the panel's usable area.
    Q_INVOKABLE void Form_Resize();
    // Rebuilds the tabs, the "&Lookup Tabs" items and the Insert menu's items.
    Q_INVOKABLE void LoadTagFiles();
    // Fills the entry list from a lookup file.
    Q_INVOKABLE void LoadTags(const QString &path);
    // Reads a file's header keys into `values`; false when it cannot be read.
    bool GetCommand(const QString &path, const QStringList &keys, QStringList &values);
    // Adds a file's text blocks to the Insert menu after item `lastIndex`.
    void LoadToMenu(const QString &path, int &lastIndex);

    // The event handlers; scripts do not reach them.
    void cmbTags_Click();
    void tbFiles_Click();
    void lstTags_Click();
    void tb_ButtonClick();

    QComboBox *cmbTags() const { return m_cmbTags; }
    QToolBar *tb() const { return m_tb; }
    QAction *autoButton() const { return m_autoButton; }
    QFrame *frMain() const { return m_frMain; }
    TabStrip *tbFiles() const { return m_tbFiles; }
    LookupList *lstTags() const { return m_lstTags; }
    QLabel *lblBack() const { return m_lblBack; }
    QWidget *picTag() const { return m_picTag; }
    // The names of the pictures in the entry image list, built-ins first.
    QStringList imageNames() const;

    static const QString kNoEntries;
    // The most tabs the toolbox shows: of a lookup folder that offers more
    // files for a language, the first ones ("high" files first, then by
    // name) become tabs, and the Output page says so, once.
    static constexpr int kMaxTabs = 500;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void Form_Unload();
    // The entry image for a loaded entry: its icon when registered, else its default.
    QString imageFor(const LookupFile::Entry &entry);
    // The list item of an entry.
    QTreeWidgetItem *itemFor(const LookupFile::Entry &entry, const QFont &boldFont);
    void clearInsertMenu();
    void rebuildTabsMenu();
    LookupFile::Display startDisplay() const;

    PaneHost &m_host;
    QWidget *m_picTag = nullptr;
    QComboBox *m_cmbTags = nullptr;
    QToolBar *m_tb = nullptr;
    QAction *m_autoButton = nullptr;
    QFrame *m_frMain = nullptr;
    TabStrip *m_tbFiles = nullptr;
    LookupList *m_lstTags = nullptr;
    QLabel *m_lblBack = nullptr;
    // imgCom: the built-in images and the icons of the current tab, by name.
    QStringList m_imageOrder;
    QHash<QString, QIcon> m_images;
    bool m_unloaded = false;
    bool m_loaded = false;
    bool m_toldTabsCut = false;
    // The index of the last Insert menu item the tab set added.
    int m_lastInsertIndex = 0;
};

} // namespace Dalvex
