/*
 * Builds the workdesk's four pages and wires them: the tab strip hides every page and shows the
 * chosen one's controls, the two trees send double-clicks and right-clicks to the host, and
 * toolbar keys other than new and refresh go to the host as commands. Form_Load fills the library
 * tree, the filter list and the editor settings; it runs as the workdesk is made or, deferred, at
 * first need, and again on later loads while keeping the script's file name and change flag. The
 * Script page's SourceView is made only by makeScriptView, reached through cmScript or the page's
 * deferred first showing, and takes the settings readings queued by loads before it.
 */
#include "panes/frmWork.h"

#include "core/AppState.h"
#include "core/EditorSettings.h"
#include "documents/DocumentSave.h"
#include "panes/FileExplorer.h"
#include "panes/TabStrip.h"
#include "platform/DeferredContents.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>

namespace Dalvex {

namespace {

// The project tree's first tip; the first mouse move over it swaps in the shorter one below, and
// this file sets the longer one on the tree only as the tree is built.
const QString kProjectTreeTip = QStringLiteral("Double Click To Open. Right Click For Context Menu");
const QString kProjectTreeMovedTip = QStringLiteral("Double Click A File To Open");
const QString kLibraryTreeTip = QStringLiteral("Double Click To Insert");

FolderFileTree *makeTree(QWidget *parent, const QString &name, const QString &toolTip)
{
    // Made hidden; tbMain_Click shows the tree only when its page is chosen.
    auto *tree = new FolderFileTree(parent);
    tree->setObjectName(name);
    tree->setToolTip(toolTip);
    tree->hide();
    return tree;
}

QToolBar *makeToolBar(QWidget *parent, const QString &name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->hide();
    return bar;
}

} // namespace

frmWork::frmWork(PaneHost &host, QWidget *parent, LoadTime load) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("Workdesk"));
    setWindowFlags(windowFlags() | Qt::Tool);
    // The workdesk can shrink to no less than 2400 by 3000 twips.
    setMinimumSize(Twips::toPixels(2400, logicalDpiX()), Twips::toPixels(3000, logicalDpiY()));
    buildControls();
    // Tab indexes start at 1, as tbMain_Click's cases do; Form_Load shows the selected tab's page.
    m_tbMain->select(1);
    if (load == LoadNow) {
        Form_Load();
    } else {
        // Whoever loads the workdesk first (the language definitions' reload)
        // does it; else its first showing or code reaching into it.
        DeferredContents::defer(this, [this] {
            // Form_Load sets m_loaded, so when its owner already ran it, the deferred call does
            // nothing.
            if (!m_loaded)
                Form_Load();
        });
    }
}

frmWork::~frmWork() = default;

QString frmWork::projectTreeFolder()
{
    return m_fftMain->CurrentFolder();
}

void frmWork::showProjectFolder(const QString &folder)
{
    m_fftMain->SetRoot(folder, QString(), true);
}

QSize frmWork::sizeHint() const
{
    // The workdesk's preferred size is 4400 by 7000 twips.
    return {Twips::toPixels(4400, logicalDpiX()), Twips::toPixels(7000, logicalDpiY())};
}

QAction *frmWork::addButton(QToolBar *bar, const QString &key, const QString &toolTip, int icon)
{
    // `icon` is a QStyle::StandardPixmap passed as an int; the key goes into both the object name
    // and the action's data, and the toolbars' actionTriggered handlers read the data back to
    // route the click.
    QAction *button = bar->addAction(QApplication::style()->standardIcon(QStyle::StandardPixmap(icon)), toolTip);
    button->setObjectName(key);
    button->setData(key);
    button->setToolTip(toolTip);
    return button;
}

void frmWork::buildControls()
{
    m_tbMain = new TabStrip(this);
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    // The order of the tabs gives the indexes 1 to 4 that tbMain_Click switches on.
    m_tbMain->addTab(QStringLiteral("Project"), QStringLiteral("Project Folder"), QIcon());
    m_tbMain->addTab(QStringLiteral("All Files"), QStringLiteral("All Files"), QIcon());
    m_tbMain->addTab(QStringLiteral("Library"), QStringLiteral("Library"), QIcon());
    m_tbMain->addTab(QStringLiteral("Script"), QStringLiteral("Workdesk Script"), QIcon());
    connect(m_tbMain, &TabStrip::clicked, this, &frmWork::tbMain_Click);

    m_tbProj = makeToolBar(this, QStringLiteral("tbProj"));
    addButton(m_tbProj, QStringLiteral("open_project_folder"), QStringLiteral("Open Project Folder"),
              QStyle::SP_DirOpenIcon);
    addButton(m_tbProj, QStringLiteral("close_project_folder"), QStringLiteral("Close Project Folder"),
              QStyle::SP_DirClosedIcon);
    m_tbProj->addSeparator();
    // The keys "new" and "refresh" are handled by the tree itself in toolbarButton on both
    // toolbars; every other key goes to the host as a command.
    addButton(m_tbProj, QStringLiteral("new"), QStringLiteral("Create Folder"), QStyle::SP_FileDialogNewFolder);
    addButton(m_tbProj, QStringLiteral("refresh"), QStringLiteral("Refresh"), QStyle::SP_BrowserReload);
    connect(m_tbProj, &QToolBar::actionTriggered, this,
            [this](QAction *button) { tbProj_ButtonClick(button->data().toString()); });

    m_tbLib = makeToolBar(this, QStringLiteral("tbLib"));
    addButton(m_tbLib, QStringLiteral("Export_File_To_Library"), QStringLiteral("Export File To Library"),
              QStyle::SP_FileIcon);
    addButton(m_tbLib, QStringLiteral("Export_Selection_To_Library"), QStringLiteral("Export Selection To Library"),
              QStyle::SP_FileLinkIcon);
    m_tbLib->addSeparator();
    addButton(m_tbLib, QStringLiteral("new"), QStringLiteral("Create Folder"), QStyle::SP_FileDialogNewFolder);
    addButton(m_tbLib, QStringLiteral("refresh"), QString(), QStyle::SP_BrowserReload);
    connect(m_tbLib, &QToolBar::actionTriggered, this,
            [this](QAction *button) { tbLib_ButtonClick(button->data().toString()); });

    m_picProj = new QWidget(this);
    m_picProj->setObjectName(QStringLiteral("picProj"));
    m_lblView = new QLabel(QStringLiteral("View :"), m_picProj);
    m_lblView->setObjectName(QStringLiteral("lblView"));
    m_cmbMain = new QComboBox(m_picProj);
    m_cmbMain->setObjectName(QStringLiteral("cmbMain"));
    m_cmbMain->setEditable(false);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // The row is the taller of the combo box's natural height and 315 twips; the label takes the
    // first 600 twips and the combo box starts right after it, its width set later by Form_Resize.
    const int rowHeight = std::max(m_cmbMain->sizeHint().height(), Twips::toPixels(315, dpiY));
    m_picProj->resize(m_picProj->width(), rowHeight);
    m_lblView->setGeometry(0, 0, Twips::toPixels(600, dpiX), rowHeight);
    m_cmbMain->setGeometry(Twips::toPixels(600, dpiX), 0, m_cmbMain->width(), rowHeight);
    m_picProj->hide();
    // activated fires on the user's choice only, not on setCurrentIndex, so Form_Load calls
    // cmbMain_Click itself.
    connect(m_cmbMain, &QComboBox::activated, this, [this](int) { cmbMain_Click(); });

    m_fftMain = makeTree(this, QStringLiteral("fftMain"), kProjectTreeTip);
    m_fftLib = makeTree(this, QStringLiteral("fftLib"), kLibraryTreeTip);
    // A double-click in the project tree opens the file; one in the library tree inserts it.
    connect(m_fftMain, &FolderFileTree::FileDblClick, this,
            [this](const QString &path) { m_host.openLocalFile(path); });
    connect(m_fftLib, &FolderFileTree::FileDblClick, this, [this](const QString &path) { m_host.insertFile(path); });
    // Both trees share treeMouseClick, each passing itself so the handler knows which tree to
    // select in and refresh.
    connect(m_fftMain, &FolderFileTree::MouseClick, this,
            [this](int button, int shift, int x, int y) { treeMouseClick(m_fftMain, button, shift, x, y); });
    connect(m_fftLib, &FolderFileTree::MouseClick, this,
            [this](int button, int shift, int x, int y) { treeMouseClick(m_fftLib, button, shift, x, y); });
    connect(m_fftMain, &FolderFileTree::MouseMove, this,
            [this](int, int, int, int) { m_fftMain->setToolTip(kProjectTreeMovedTip); });

    m_fflMain = new FileExplorer(m_host, this);
    m_fflMain->setObjectName(QStringLiteral("fflMain"));
    m_fflMain->setToolTip(kProjectTreeTip);
    m_fflMain->hide();

    buildScriptPage();
}

void frmWork::buildScriptPage()
{
    m_picScript = new QWidget(this);
    m_picScript->setObjectName(QStringLiteral("picScript"));

    m_picScriptBt = new QWidget(m_picScript);
    m_picScriptBt->setObjectName(QStringLiteral("picScriptBt"));
    // The editor, made later, stands where a new control of the page stands.
    m_scriptGeometry = m_picScriptBt->geometry();
    // The buttons sit side by side, 60 twips apart, with no margins.
    auto *row = new QHBoxLayout(m_picScriptBt);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Twips::toPixels(60, logicalDpiX()));
    // Each button is made from this table, connected to its handler and added in order; the first
    // made (New) is kept in m_cmdNew, where makeScriptView places the editor before it in the
    // focus chain.
    const struct {
        const char *name;
        const char *caption;
        void (frmWork::*handler)();
    } buttons[] = {{"cmdNew", "New", &frmWork::cmdNew_Click},
                   {"cmdLoad", "Load", &frmWork::cmdLoad_Click},
                   {"cmdSave", "Save", &frmWork::cmdSave_Click},
                   {"cmdRun", "Run", &frmWork::cmdRun_Click}};
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(entry.caption), m_picScriptBt);
        button->setObjectName(QString::fromLatin1(entry.name));
        connect(button, &QPushButton::clicked, this, entry.handler);
        row->addWidget(button);
        if (!m_cmdNew)
            m_cmdNew = button;
    }
    // The stretch keeps the buttons at the left, and the row is as high as its buttons need.
    row->addStretch(1);
    m_picScriptBt->resize(m_picScriptBt->width(), m_picScriptBt->sizeHint().height());
    m_picScript->hide();
    // The editor waits for the page's first showing or the first use of it.
    DeferredContents::defer(m_picScript, [this] { makeScriptView(); });
}

void frmWork::makeScriptView()
{
    // Made once; later calls return at once.
    if (m_cmScript)
        return;
    // Making the editor changes no script.
    const bool changed = mChanged;
    m_cmScript = new SourceView(m_picScript);
    m_cmScript->setObjectName(QStringLiteral("cmScript"));
    m_cmScript->setGeometry(m_scriptGeometry);
    // Under the button row, and before the buttons in the focus chain, as an
    // editor made with the page stands.
    m_cmScript->stackUnder(m_picScriptBt);
    // Walks back from New past widgets that take no focus to find the focusable one before it; the
    // checks keep setTabOrder from being given New itself, the editor or one of the editor's
    // children.
    QWidget *before = m_cmdNew->previousInFocusChain();
    while (before && before != m_cmdNew && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    if (before && before != m_cmdNew && before != m_cmScript && !m_cmScript->isAncestorOf(before))
        QWidget::setTabOrder(before, m_cmScript);
    // The settings of every load so far, in order, as they were read.
    for (const EditorSettingsReading &settings : m_scriptSettings) {
        settings.applyTo(*m_cmScript);
        // Font size 8 after each reading, as Form_Load sets it on an editor already made.
        m_cmScript->SetFontSize(8);
    }
    m_scriptSettings.clear();
    // Any edit after this marks the script changed; the flag saved above is put back after show,
    // so nothing done while setting the editor up counts.
    connect(m_cmScript, &SourceView::Change, this, [this] { mChanged = true; });
    m_cmScript->show();
    mChanged = changed;
    // Reached by code before the page showed: the page no longer waits.
    DeferredContents::completeOwn(m_picScript);
}

SourceView *frmWork::cmScript()
{
    // Makes the editor first when it is not made yet, so callers never get null.
    makeScriptView();
    return m_cmScript;
}

void frmWork::Form_Load()
{
    // Only the first set-up starts a new script; a language reload keeps it.
    const bool first = !m_loaded;
    // Set before completeOwn, so the deferred load, if it runs now, finds m_loaded true and skips.
    m_loaded = true;
    // A load still waiting for the first showing is this one; the Script
    // page's editor still waits.
    DeferredContents::completeOwn(this);
    // Shows the selected page again; when that is the Script page, cmScript makes the editor here,
    // so the settings below go straight onto it.
    tbMain_Click(m_tbMain->selectedIndex());
    // The first load starts unchanged; a later load keeps the old flag, and mChanged is cleared
    // meanwhile so nothing the refilling does counts as an edit.
    const bool changed = first ? false : mChanged;
    mChanged = false;
    m_fftLib->SetRoot(m_host.appState().Folders.Library, QStringLiteral("Library"), true, QString(), false);
    {
        // The blocker keeps filling and choosing item 0 from emitting; cmbMain_Click then
        // refreshes the tree once with the all-files patterns put first in the list.
        const QSignalBlocker quiet(m_cmbMain);
        m_patterns = LoadFilterCombo(m_cmbMain, QStringLiteral("All Files|*.*;*|") + m_host.appState().Filters.Open);
        m_cmbMain->setCurrentIndex(0);
    }
    cmbMain_Click();
    // An editor already made takes the settings at once; otherwise each load's reading is queued
    // and makeScriptView applies all of them in order.
    if (m_cmScript) {
        ApplyEditorSettings(*m_cmScript);
        m_cmScript->SetFontSize(8);
    } else {
        // Read now, put on the editor when it is made.
        m_scriptSettings.push_back(EditorSettingsReading::read());
    }
    Form_Resize();
    // The script's file name is cleared only on the first load.
    if (first)
        mCurFile.clear();
    mChanged = changed;
}

void frmWork::RefreshAll()
{
    m_fftMain->RefreshTree();
}

void frmWork::tbMain_Click(int index)
{
    // All seven controls are hidden first, so an index outside 1 to 4 leaves only the tab strip
    // showing.
    for (QWidget *page : {m_fflMain, static_cast<QWidget *>(m_fftMain), static_cast<QWidget *>(m_fftLib), m_picScript,
                          static_cast<QWidget *>(m_tbProj), static_cast<QWidget *>(m_tbLib), m_picProj})
        page->hide();
    switch (index) {
    case 1:
        m_fftMain->show();
        m_tbProj->show();
        m_picProj->show();
        break;
    case 2: m_fflMain->show(); break;
    case 3:
        m_fftLib->show();
        m_tbLib->show();
        break;
    case 4:
        m_picScript->show();
        // Switching to the Script page makes the editor if needed and gives it focus.
        cmScript()->setFocus();
        break;
    default: break;
    }
}

void frmWork::cmbMain_Click()
{
    const int index = m_cmbMain->currentIndex();
    // The index is -1 when the list is empty; either way no pattern means no refresh.
    if (index < 0 || index >= m_patterns.size())
        return;
    m_fftMain->RefreshTree(m_patterns.at(index));
}

void frmWork::tbProj_ButtonClick(const QString &key)
{
    toolbarButton(m_fftMain, key);
}

void frmWork::tbLib_ButtonClick(const QString &key)
{
    toolbarButton(m_fftLib, key);
}

void frmWork::toolbarButton(FolderFileTree *tree, const QString &key)
{
    // Compared lowercased, so "New" and "new" both make a folder; any other key reaches the host
    // with its case unchanged.
    const QString word = key.toLower();
    if (word == QLatin1String("new"))
        tree->NewFolder();
    else if (word == QLatin1String("refresh"))
        tree->RefreshTree();
    else
        m_host.runCommand(key);
}

void frmWork::treeMouseClick(FolderFileTree *tree, int button, int shift, int x, int y)
{
    // A press over nothing, or over the root, selects nothing.
    const std::optional<FolderFileTree::Node> node = tree->hitTest(x, y);
    // The root is never selected this way and has no context menu.
    if (!node || node->isRoot())
        return;
    // Any button selects the node; only the right button opens the host's context menu, and the
    // tree is refreshed when the menu reports a change.
    tree->selectNode(node->key);
    if (button != FolderFileTree::RightButton)
        return;
    if (m_host.fileContextMenu(tree->TreeControl(), node->key, x, y, shift))
        tree->RefreshTree();
}

} // namespace Dalvex
