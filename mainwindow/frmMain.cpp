#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "mainwindow/EditorAutomation.h"

#include "core/Forms.h"
#include "core/frmSplash.h"
#include "mainwindow/BrowserController.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/DdeCommandServer.h"
#include "mainwindow/DesignViewController.h"
#include "mainwindow/HelpToolsController.h"
#include "mainwindow/RunLanguageController.h"
#include "documents/DocumentMenus.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "ftp/FtpHost.h"
#include "languages/LanguageHost.h"
#include "platform/AccessibleNames.h"
#include "platform/Twips.h"
#include "platform/sourceview/SourceView.h"
#include "platform/panels/DockingPanelManager.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace Dalvex {

const QString frmMain::kCaption = QStringLiteral("Quorbel Editor Professional");

frmMain::frmMain(AppState *state, QWidget *parent)
    : QMainWindow(parent),
      m_ownState(state ? nullptr : std::make_unique<AppState>()),
      m_state(state ? *state : *m_ownState)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kCaption);
    Forms::add(this);
    // Picture-only buttons and pictures are read by their tips.
    AccessibleNames::install(this);
    m_automation = new EditorAutomation(*this);
    connect(&m_documentState, &DocumentState::activeDocumentChanged, this, [this](bool documentActive, int viewMode) {
        m_documentCommands.followActiveDocument(documentActive, viewMode);
    });
    connect(&m_documentState, &DocumentState::selectionChanged, this,
            [this](bool present, bool commentable) { m_documentCommands.followSelection(present, commentable); });
    connect(&m_documentState, &DocumentState::contentChanged, this,
            [this](bool selectionHoldsText, bool documentHoldsText) {
                m_documentCommands.followContent(selectionHoldsText, documentHoldsText);
            });
    m_commands = new CommandRegistry(
        [this](QAction *action, const Command &command) { commandActionTriggered(action, command); }, this);
    m_panes = new PaneController(*this, this);
    m_windows = new WindowController(*this, this);
    m_files = new FileController(*this, *m_panes, *m_windows, this);
    m_edit = new EditController(*this, m_autosave, this);
    m_design = new DesignViewController(*this, *this, this);
    m_runLanguages = new RunLanguageController(*this, *this, *this, this);
    m_browser = new BrowserController(*this, this);
    m_helpTools = new HelpToolsController(*this, *this, *this, this);
    registerCommands();
    buildFrame();
    m_runLanguages->installMenuHandlers();
    m_design->installMenuHandlers();
    // Other programs can hand files over from the window's creation on;
    // until the start-up is done they wait in PendingOpenFiles.
    m_dde = new DdeCommandServer(this, m_state, this);
    m_dde->listen();
    m_autosave.setInterval(10000);
    connect(&m_autosave, &QTimer::timeout, this, &frmMain::timAutosave_Timer);
}

frmMain::~frmMain()
{
    // The FTP and language hosts reach the editor through this window: they
    // go now, while it is still whole, not with the children QWidget's own
    // end deletes after this one.
    delete m_ftpHost;
    delete m_languageHost;
    m_ftpHost = nullptr;
    m_languageHost = nullptr;
    qApp->removeEventFilter(this);
    // The children that go with the window report nothing back to it.
    m_panels->detach();
    m_panels->disconnect(this);
    m_tbFiles->disconnect(this);
    // The document windows that close with the frame find no host.
    endHosting();
}

void frmMain::buildFrame()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_picFiles = new QWidget(central);
    m_picFiles->setObjectName(QStringLiteral("picFiles"));
    auto *strip = new QHBoxLayout(m_picFiles);
    strip->setContentsMargins(0, 0, 0, 0);
    m_tbFiles = new QTabBar(m_picFiles);
    m_tbFiles->setObjectName(QStringLiteral("tbFiles"));
    m_tbFiles->setDocumentMode(true);
    m_tbFiles->setExpanding(false);
    strip->addWidget(m_tbFiles);
    strip->addStretch();
    setFileTabStripHeight(360);

    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    layout->addWidget(m_picFiles);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    buildMenus();
    // The HTML toolbar is the tool bar strip's fourth band.
    m_design->buildHtmlToolbar();
    buildToolbars();
    buildStatusBar();
    m_notMenus.clear();

    m_panels = new DockingPanelManager(1, this);
    connect(m_panels, &DockingPanelManager::stateChange, this, [this] { SetMenuChecks(); });
    connect(m_panels, &DockingPanelManager::visibilityChange, this, [this] { SetMenuChecks(); });
    connect(m_panels, &DockingPanelManager::panelMouseDown, this,
            [this](int, DockingPanel *panel, int button, int, int) {
                TTMain_PanelMouseDown(panel, button, QCursor::pos());
            });

    connect(m_tbFiles, &QTabBar::currentChanged, this, [this] { m_windows->windowTabClicked(); });
    connect(m_tbFiles, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the tab already selected changes nothing, so it runs here.
        if (index >= 0 && index == m_tbFiles->currentIndex())
            m_windows->windowTabClicked();
    });
    setAcceptDrops(true);
}

AutomationHost &frmMain::automation() const
{
    return *m_automation;
}

QMdiSubWindow *frmMain::activeChild() const
{
    return m_mdi ? m_mdi->activeSubWindow() : nullptr;
}

QObject *frmMain::activeFormObject() const
{
    return activeChild();
}

void frmMain::PutSplashInfo(const QVariant &info)
{
    if (m_splash)
        m_splash->setInfo(info.toString());
}

void frmMain::ms_ControlSize()
{
    const int width = Twips::fromPixels(this->width(), logicalDpiX()) - 200;
    m_tbFiles->setMaximumWidth(std::max(0, Twips::toPixels(width, logicalDpiX())));
}

// --- window and view settings ---------------------------------------------

std::optional<int> frmMain::windowState() const
{
    if (isMinimized())
        return 1;
    if (isMaximized())
        return 2;
    return 0;
}

bool frmMain::setWindowState(int state)
{
    switch (state) {
    case 0: QMainWindow::setWindowState(Qt::WindowNoState); return true;
    case 1: QMainWindow::setWindowState(Qt::WindowMinimized); return true;
    case 2: QMainWindow::setWindowState(Qt::WindowMaximized); return true;
    default: return false;
    }
}

std::optional<int> frmMain::bound(Bound which) const
{
    switch (which) {
    case Bound::Left: return Twips::fromPixels(x(), logicalDpiX());
    case Bound::Top: return Twips::fromPixels(y(), logicalDpiY());
    case Bound::Width: return Twips::fromPixels(width(), logicalDpiX());
    case Bound::Height: return Twips::fromPixels(height(), logicalDpiY());
    }
    return std::nullopt;
}

bool frmMain::setBound(Bound which, int twips)
{
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    switch (which) {
    case Bound::Left: move(Twips::toPixels(twips, dpiX), y()); return true;
    case Bound::Top: move(x(), Twips::toPixels(twips, dpiY)); return true;
    case Bound::Width:
        if (twips < 0)
            return false;
        resize(Twips::toPixels(twips, dpiX), height());
        return true;
    case Bound::Height:
        if (twips < 0)
            return false;
        resize(width(), Twips::toPixels(twips, dpiY));
        return true;
    }
    return false;
}

std::optional<bool> frmMain::statusBarVisible() const
{
    return !statusBar()->isHidden();
}

bool frmMain::setStatusBarVisible(bool shown)
{
    statusBar()->setVisible(shown);
    return true;
}

bool frmMain::setStatusBarChecked(bool checked)
{
    m_statusbar2->setChecked(checked);
    return true;
}

std::optional<int> frmMain::fileTabStripHeight() const
{
    return Twips::fromPixels(m_picFiles->maximumHeight(), logicalDpiY());
}

bool frmMain::setFileTabStripHeight(int twips)
{
    if (twips < 0)
        return false;
    const int pixels = Twips::toPixels(twips, logicalDpiY());
    m_picFiles->setFixedHeight(pixels);
    // The strip shows while it holds tabs.
    m_picFiles->setVisible(pixels > 0 && m_tbFiles->count() > 0);
    return true;
}

bool frmMain::setWindowTabsChecked(bool checked)
{
    m_mnuWindowTabs->setChecked(checked);
    return true;
}

std::optional<bool> frmMain::indentationChecked() const
{
    return m_mnuViewIndentation->isChecked();
}

bool frmMain::setIndentationChecked(bool checked)
{
    m_mnuViewIndentation->setChecked(checked);
    return true;
}

std::optional<bool> frmMain::whitespaceChecked() const
{
    return m_whitespace->isChecked();
}

bool frmMain::setWhitespaceChecked(bool checked)
{
    m_whitespace->setChecked(checked);
    return true;
}

bool frmMain::setTemplateEditorShowsWhitespace(bool shown)
{
    // The template editor is made on first need and then shows the white
    // space given here. Its load, when it was made at the first view
    // settings, switched the document buttons on: they still are.
    if (!frmDoc::hasTemplateEditor() && !m_templateViewSettingsGiven)
        enableDocumentButtons();
    m_templateViewSettingsGiven = true;
    return frmDoc::showTemplateWhitespace(shown);
}

// --- execute commands from other programs ---------------------------------

void frmMain::openDocumentFile(const QString &fileName)
{
    QString path = fileName;
    OpenDocumentFile(this, path);
}

void frmMain::putStatus(const QString &text, bool ifBreak, bool ifPrompt)
{
    m_panes->putStatus(text, ifBreak, ifPrompt);
}

// --- what the document windows need of the frame ----------------------------

void frmMain::showFileTabStrip()
{
    m_picFiles->setVisible(m_picFiles->maximumHeight() > 0);
}

namespace {

// A panel of fixed size keeps a change of its text to itself: the label
// repaints and nothing is laid out again (a label's change of text otherwise
// lays out the status bar and the whole main window, docked panes and all,
// at every move of the caret). So a panel keeps the widest size its texts
// needed: a text that needs more room widens it, once.
void setFittedText(QLabel *label, const QString &text)
{
    label->setText(text);
    const QSize needed = label->sizeHint();
    const int width = std::max(label->minimumWidth(), needed.width());
    if (label->minimumSize() != QSize(width, needed.height()) || label->maximumSize() != label->minimumSize())
        label->setFixedSize(width, needed.height());
}

} // namespace

void frmMain::setStatusText(int panel, const QString &text)
{
    if (panel < 1 || panel > 3)
        return;
    // The first panel takes the room the others leave.
    if (panel == 1)
        m_statusPanels[0]->setText(text);
    else
        setFittedText(m_statusPanels[panel - 1], text);
}

QLabel *frmMain::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 6 ? m_statusPanels[panel - 1] : nullptr;
}

QString frmMain::statusText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_statusPanels[panel - 1]->text() : QString();
}

void frmMain::setStatusIcon(int panel, const QIcon &icon)
{
    if (panel != 1)
        return;
    const int size = m_statusPicture->fontMetrics().height();
    m_statusPicture->setPixmap(icon.pixmap(size, size));
}

void frmMain::repaintStatus()
{
    statusBar()->update();
}

// Menu items and menus live in the menu bar (or directly on the frame);
// the document windows' own children are never searched.
QAction *frmMain::menuItem(const QString &name)
{
    // Documents ask for the same few dozen items at every activation: the
    // first match is remembered while it lives and keeps its name.
    if (const auto cached = m_menuItemCache.value(name); cached && cached->objectName() == name)
        return cached;
    QAction *item = findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    if (!item)
        item = menuBar()->findChild<QAction *>(name);
    if (item)
        m_menuItemCache.insert(name, item);
    return item;
}

QMenu *frmMain::menu(const QString &name)
{
    if (const auto cached = m_menuCache.value(name); cached && cached->objectName() == name)
        return cached;
    // The menus are all made with the window; a name that names none stays
    // so until a menu element is loaded.
    if (m_notMenus.contains(name))
        return nullptr;
    QMenu *found = findChild<QMenu *>(name, Qt::FindDirectChildrenOnly);
    if (!found)
        found = menuBar()->findChild<QMenu *>(name);
    if (found)
        m_menuCache.insert(name, found);
    else
        m_notMenus.insert(name);
    return found;
}

QList<QAction *> frmMain::languageMenuItems()
{
    QList<QAction *> items = findChildren<QAction *>(QStringLiteral("lang"), Qt::FindDirectChildrenOnly);
    items += menuBar()->findChildren<QAction *>(QStringLiteral("lang"));
    std::stable_sort(items.begin(), items.end(), [](const QAction *a, const QAction *b) {
        return a->property("Index").toInt() < b->property("Index").toInt();
    });
    return items;
}

void frmMain::enableDocumentButtons()
{
    setDocumentButtonsEnabled(true);
}

void frmMain::setDocumentButtonsEnabled(bool enabled)
{
    // The buttons tagged "w" are found once; every document activation
    // switches them.
    const bool stale = m_documentButtons.isEmpty()
                       || std::any_of(m_documentButtons.cbegin(), m_documentButtons.cend(),
                                      [](const QPointer<QAction> &button) { return button.isNull(); });
    if (stale) {
        m_documentButtons.clear();
        for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            for (QAction *button : bar->actions()) {
                if (button->property("Tag").toString() == QLatin1String("w"))
                    m_documentButtons.append(button);
            }
        }
    }
    for (const QPointer<QAction> &button : std::as_const(m_documentButtons))
        button->setEnabled(enabled);
}

void frmMain::setToolbarButtonEnabled(const QString &toolbar, const QString &key, bool enabled)
{
    if (QToolBar *bar = findChild<QToolBar *>(toolbar, Qt::FindDirectChildrenOnly)) {
        for (QAction *button : bar->actions()) {
            if (button->property("Key").toString() == key)
                button->setEnabled(enabled);
        }
    }
}

void frmMain::setMainToolbarEnabled(bool enabled)
{
    if (QToolBar *bar = findChild<QToolBar *>(QStringLiteral("tBar"), Qt::FindDirectChildrenOnly))
        bar->setEnabled(enabled);
}

void frmMain::setHtmlBandVisible(bool shown)
{
    if (m_htmlBand == shown)
        return;
    m_htmlBand = shown;
    m_bandShown[3] = shown;
    applyBands();
}

void frmMain::ShowBrowserBands()
{
    // The address box first, then the browser toolbar; the band area's own
    // visibility stays as it is.
    for (const int number : {3, 2}) {
        m_bandShown[number - 1] = true;
        if (QAction *item = menuElement(QStringLiteral("tb"), number - 1))
            item->setChecked(true);
    }
    applyBands();
}

bool frmMain::updateViewModeMenus(bool enabled, int viewMode)
{
    m_documentCommands.followActiveDocument(enabled, viewMode);
    return true;
}

} // namespace Dalvex
