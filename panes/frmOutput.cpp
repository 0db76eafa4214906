/*
 * The assistant pane: a tab strip switches between the console output and command row, the task,
 * note and recent-file lists with their side toolbars, and plug-in controls on further tabs. The
 * three lists load together from their .dat files in the app-data folder when the first of them is
 * shown. After that, every model change queues one write per turn of the event loop. Unloading
 * forces the lists to load, writes all three back and stores the selected tab, which Form_Load
 * selects again next time. Form_Resize runs after each tab change, show, resize and activation.
 */
#include "panes/frmOutput.h"

#include "panes/PaneClose.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/ListFiles.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/ConsoleRunner.h"
#include "panes/OutputBox.h"
#include "panes/TabStrip.h"
#include "platform/DeferredContents.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/DeferredIcon.h"
#include "platform/ListView.h"
#include "platform/RegularFile.h"
#include "platform/Twips.h"

#include <QApplication>

#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

#include <utility>

namespace Dalvex {

namespace {

// Each list starts hidden and flat; tbMain_Click shows only the list of the selected page.
ListView *makeList(QWidget *parent, const QString &name, const QStringList &columns)
{
    auto *list = new ListView(parent);
    list->setObjectName(name);
    list->setColumns(columns);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(false);
    list->hide();
    return list;
}

// The side toolbars are vertical with 16-pixel icons and stay hidden until their page is chosen.
QToolBar *makeSideBar(QWidget *parent, const QString &name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setOrientation(Qt::Vertical);
    bar->setIconSize(QSize(16, 16));
    bar->hide();
    return bar;
}

} // namespace

// The controls are built before Form_Load because Form_Load selects a tab and resizes, and both
// touch the controls.
frmOutput::frmOutput(PaneHost &host, QWidget *parent) : QWidget(parent), m_host(host), m_runner(new ConsoleRunner(this))
{
    setObjectName(QStringLiteral("frmOutput"));
    setWindowTitle(QStringLiteral("Assistant Pane"));
    // Room for a few lines of output above the command row and the tabs.
    setMinimumSize(160, Twips::toPixels(1600, logicalDpiY()));
    buildControls();
    Form_Load();
    // The pane is activated when the focus comes into it from outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Moving the focus between the pane's own children does not count; only focus arriving
        // from outside the pane runs Form_Activate.
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old)))
            Form_Activate();
    });
}

frmOutput::~frmOutput()
{
    // The lists go after this pane's own members: their rows removed then
    // are no change to write.
    for (ListView *list : {m_lstTodo, m_lstNotes, m_lstRec})
        list->model()->disconnect(this);
}

QSize frmOutput::sizeHint() const
{
    // The size is 9000 by 2100 twips; at 96 dpi that is 600 by 140 pixels.
    return {Twips::toPixels(9000, logicalDpiX()), Twips::toPixels(2100, logicalDpiY())};
}

QString frmOutput::tasksFile(const ProgramFolders &folders)
{
    // The file name is appended directly, so AppData must already end in a separator.
    return folders.AppData + QStringLiteral("tasks.dat");
}

QString frmOutput::notesFile(const ProgramFolders &folders)
{
    return folders.AppData + QStringLiteral("notes.dat");
}

QString frmOutput::recentFile(const ProgramFolders &folders)
{
    return folders.AppData + QStringLiteral("recent.dat");
}

void frmOutput::buildControls()
{
    QStyle *style = QApplication::style();
    // The pictures are read when first drawn: the style reads every size of
    // a picture (and searches the icon theme) when it makes the icon.
    const auto standard = [style = QPointer<QStyle>(style)](QStyle::StandardPixmap picture) {
        return [style, picture] { return (style ? style.data() : QApplication::style())->standardIcon(picture); };
    };
    // The tabs below use these pictures by position, counting from 1: Output 1, Notes 3, Tasks 4,
    // and Recent 6. A plug-in tab without its own icon gets 5, "assistant".
    m_imgMain.add(QStringLiteral("output"), DeferredIcon::make(standard(QStyle::SP_ComputerIcon)));
    m_imgMain.add(QStringLiteral("done"), DeferredIcon::make(standard(QStyle::SP_DialogApplyButton)));
    m_imgMain.add(QStringLiteral("note"), DeferredIcon::make(standard(QStyle::SP_FileIcon)));
    m_imgMain.add(QStringLiteral("task"), DeferredIcon::make(standard(QStyle::SP_FileDialogDetailedView)));
    m_imgMain.add(QStringLiteral("assistant"), DeferredIcon::make(standard(QStyle::SP_DesktopIcon)));
    m_imgMain.add(QStringLiteral("recent"), DeferredIcon::make(standard(QStyle::SP_DirOpenIcon)));

    // The built-in tabs show the list pictures; laying the tabs out measures
    // them without making them.
    const auto tabIcon = [this](int image) {
        // The icon is copied out of the list when tabIcon is called.
        return DeferredIcon::makeForTab([icon = *m_imgMain.icon(image)] { return icon; });
    };
    m_tbMain = new TabStrip(this);
    m_tbMain->setObjectName(QStringLiteral("tbMain"));
    m_tbMain->addTab(QStringLiteral("Output"), QStringLiteral("Output Window"), tabIcon(1));
    m_tbMain->addTab(QStringLiteral("Tasks"), QStringLiteral("Tasks Pane"), tabIcon(4));
    m_tbMain->addTab(QStringLiteral("Notes"), QStringLiteral("Notes Pane"), tabIcon(3));
    m_tbMain->addTab(QStringLiteral("Recent"), QStringLiteral("Recent Files"), tabIcon(6));
    connect(m_tbMain, &TabStrip::clicked, this, &frmOutput::tbMain_Click);
    connect(m_tbMain, &TabStrip::rightClicked, this, &frmOutput::tbMain_MouseDown);

    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();

    m_txtOp = new OutputBox(this);
    m_txtOp->setObjectName(QStringLiteral("txtOp"));
    m_txtOp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtOp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont console(QStringLiteral("Courier New"));
    console.setStyleHint(QFont::TypeWriter);
    console.setPointSizeF(8.25);
    m_txtOp->setFont(console);
    QPalette colours = m_txtOp->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_txtOp->setPalette(colours);
    m_txtOp->move(m_txtOp->x(), Twips::toPixels(75, dpiY));

    m_txtCom = new QComboBox(this);
    m_txtCom->setObjectName(QStringLiteral("txtCom"));
    // The command box is editable, but pressing Enter adds no item, because eventFilter takes
    // Return and Enter first.
    m_txtCom->setEditable(true);
    m_txtCom->setInsertPolicy(QComboBox::NoInsert);
    m_txtCom->setDuplicatesEnabled(true);
    m_txtCom->setToolTip(QStringLiteral("You can execute console commands here.  eg: dir c:\\"));
    m_txtCom->setFont(console);
    // The filter is installed on the line edit as well, since key presses in an editable combo box
    // reach that line edit.
    m_txtCom->installEventFilter(this);
    if (m_txtCom->lineEdit())
        m_txtCom->lineEdit()->installEventFilter(this);

    m_cmdRun = new QPushButton(QStringLiteral(">"), this);
    m_cmdRun->setObjectName(QStringLiteral("cmdRun"));
    m_cmdRun->setIcon(style->standardIcon(QStyle::SP_MediaPlay));
    m_cmdRun->setToolTip(QStringLiteral("Click here to run this command"));
    // The run button is 405 by 300 twips.
    m_cmdRun->resize(Twips::toPixels(405, dpiX), Twips::toPixels(300, dpiY));
    connect(m_cmdRun, &QPushButton::clicked, this, &frmOutput::cmdRun_Click);

    m_lstTodo = makeList(this, QStringLiteral("lstTodo"),
                         {QStringLiteral("Task"), QStringLiteral("Status"), QStringLiteral("Progress"),
                          QStringLiteral("Details"), QStringLiteral("Category"), QStringLiteral("Modified At")});
    m_lstTodo->setCheckboxes(true);
    m_lstTodo->setSmallIcons(&m_imgMain);
    m_lstNotes = makeList(
        this, QStringLiteral("lstNotes"),
        {QStringLiteral("Subject"), QStringLiteral("Category"), QStringLiteral("Notes"), QStringLiteral("Date")});
    m_lstNotes->setSmallIcons(&m_imgMain);
    m_lstRec = makeList(this, QStringLiteral("lstRec"),
                        {QStringLiteral("Filename"), QStringLiteral("Folder"), QStringLiteral("Last Changes")});
    m_lstRec->setToolTip(QStringLiteral(" Double Click A File To Open."));
    m_lstRec->setSmallIcons(&m_imgMain);

    m_tbTasks = makeSideBar(this, QStringLiteral("tbTasks"));
    m_tbNotes = makeSideBar(this, QStringLiteral("tbNotes"));
    m_tbRec = makeSideBar(this, QStringLiteral("tbRec"));
    // Each side toolbar is 330 twips wide and keeps its height.
    for (QToolBar *bar : {m_tbTasks, m_tbNotes, m_tbRec})
        bar->resize(Twips::toPixels(330, dpiX), bar->height());
    buildListBars();

    // This small tab-focusable widget passes its focus on to the command box when the box is
    // visible (see eventFilter).
    m_picFocus = new QWidget(this);
    m_picFocus->setObjectName(QStringLiteral("picFocus"));
    m_picFocus->setFocusPolicy(Qt::TabFocus);
    m_picFocus->resize(Twips::toPixels(30, dpiX), Twips::toPixels(270, dpiY));
    m_picFocus->installEventFilter(this);

    m_mnuView = new QMenu(QStringLiteral("&View"), this);
    m_mnuView->setObjectName(QStringLiteral("mnuView"));
    const QStringList pages{QStringLiteral("&Output"), QStringLiteral("&Tasks"), QStringLiteral("&Notes")};
    // The items mnuV0 to mnuV2 select tabs 1 to 3 through mnuV_Click; Recent has no item here.
    for (int i = 0; i < pages.size(); ++i) {
        QAction *item = m_mnuView->addAction(pages.at(i));
        item->setObjectName(QStringLiteral("mnuV%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuV_Click(i); });
    }
    m_mnuView->addSeparator();
    buildListMenus(m_mnuView->addMenu(QStringLiteral("&View")));

    m_txtOp->hide();
    m_txtCom->hide();
    m_cmdRun->hide();
}

void frmOutput::Form_Load()
{
    // The page of the strip's current tab is shown first, before any saved tab is chosen.
    tbMain_Click(m_tbMain->selectedIndex());
    // The lists wait for their pages: the first one shown loads all three.
    for (ListView *list : {m_lstTodo, m_lstNotes, m_lstRec})
        DeferredContents::defer(list, [this] { loadLists(); });
    // A tab that does not exist (yet) is not selected.
    if (const auto pane = ToWholeNumber(ReadSetting(SettingsKeys::OutputPaneTab)))
        SelectTab(int(std::clamp<long long>(*pane, -1, 1000000)));
    // This resets the bound of the plug-in hiding loop in tbMain_Click before the plug-ins are
    // loaded again.
    LastAssistantIndex = 0;
    m_host.loadAssistantPlugs(*this);
    Form_Resize();
}

void frmOutput::loadLists()
{
    if (m_listsLoaded)
        return;
    // The flag is set before loading, so a second deferred callback arriving during the load does
    // nothing.
    m_listsLoaded = true;
    const ProgramFolders &folders = m_host.appState().Folders;
    loadListFile(tasksFile(folders), m_lstTodo, true);
    loadListFile(notesFile(folders), m_lstNotes, true);
    loadListFile(recentFile(folders), m_lstRec, false);
    SetIcons(0);
    // This sorts the tasks by column 5, "Modified At".
    lstTodo_ColumnClick(5);
    m_lstNotes->setSortState(m_lstNotes->sorted(), m_lstNotes->sortKey(), 1);
    m_lstTodo->setSortState(m_lstTodo->sorted(), m_lstTodo->sortKey(), 1);
    // From now on each change reaches the list's file at once.
    for (ListView *list : {m_lstTodo, m_lstNotes, m_lstRec})
        watchListChanges(list);
}

void frmOutput::loadListFile(const QString &path, ListView *list, bool withIcons)
{
    bool cut = false;
    LoadListViewFromFile(path, list, withIcons, &cut);
    if (!cut)
        return;
    // The rows past the limit leave the file when the list is next written:
    // the whole file is kept beside it first.
    const QString whole = path + QStringLiteral(".bak");
    const QString name = QFileInfo(path).fileName();
    const bool kept = KeepWholeListFile(path, whole);
    m_txtOp->AppendOutput(
        kept ? QStringLiteral("%1 holds more than %2 rows: the first %2 are shown, and the whole file is kept as %3\n")
                   .arg(name)
                   .arg(kListRowLimit)
                   .arg(QFileInfo(whole).fileName())
             : QStringLiteral("%1 holds more than %2 rows: the first %2 are shown\n").arg(name).arg(kListRowLimit));
}

void frmOutput::watchListChanges(ListView *list)
{
    QAbstractItemModel *model = list->model();
    // Every kind of model change leads to listChanged with the same list.
    const auto changed = [this, list] { listChanged(list); };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
}

void frmOutput::listChanged(ListView *list)
{
    if (m_unloaded)
        return;
    // Each list is queued at most once per turn, however many changes it gets.
    if (!m_changedLists.contains(list))
        m_changedLists.append(list);
    // The changes of one moment (a row added and its fields set, say) are
    // written together, as soon as the event loop turns.
    if (!m_listWriteQueued) {
        m_listWriteQueued = true;
        QMetaObject::invokeMethod(this, &frmOutput::writeChangedLists, Qt::QueuedConnection);
    }
}

void frmOutput::writeChangedLists()
{
    m_listWriteQueued = false;
    // The queue is taken and cleared first, so changes made while writing queue a new pass;
    // QPointer drops lists deleted in the meantime.
    const QList<QPointer<ListView>> lists = std::exchange(m_changedLists, {});
    if (m_unloaded)
        return;
    QList<ListView *> changed;
    for (const QPointer<ListView> &list : lists) {
        if (list)
            changed << list;
    }
    saveLists(changed);
}

// This returns true without writing when the path may not be replaced, so the skipped file does
// not count as a failure.
bool frmOutput::saveList(ListView *list, QString *why)
{
    // A FIFO or a device in the file's place was passed over (and told) as
    // the list loaded: it is left as it is.
    const QString path = listFile(list);
    if (!RegularFile::mayReplace(path))
        return true;
    // The program folder may have been deleted while the editor ran.
    const QString folder = QFileInfo(path).absolutePath();
    const QString programFolder = QFileInfo(ProgramFolder::path()).absoluteFilePath();
    // A folder inside the program folder is remade through ProgramFolder::remake with its relative
    // path: for /p/prog and /p/prog/data it passes "data". Any other folder is made with mkpath.
    // The list is written only when the folder exists.
    const bool made = folder.startsWith(programFolder + QLatin1Char('/'))
                          ? ProgramFolder::remake(folder.mid(programFolder.size() + 1), why)
                          : QDir().mkpath(folder);
    return made && SaveListViewToFile(path, list, why);
}

// Every list is tried. Only the first failure's reason is kept, and the message box appears at
// most once in the pane's lifetime.
void frmOutput::saveLists(const QList<ListView *> &lists)
{
    QStringList notKept;
    QString why;
    for (ListView *list : lists) {
        QString reason;
        if (!saveList(list, &reason)) {
            notKept << QDir::toNativeSeparators(listFile(list));
            if (why.isEmpty())
                why = reason;
        }
    }
    if (notKept.isEmpty() || m_toldListsNotKept)
        return;
    m_toldListsNotKept = true;
    QString text = QStringLiteral("These lists could not be kept:\r\n") + notKept.join(QStringLiteral("\r\n"));
    if (!why.isEmpty())
        text += QStringLiteral("\r\n\r\n") + why;
    Dialogs::MsgBox(text, vbExclamation | vbOKOnly, AppTitle);
}

QString frmOutput::listFile(const ListView *list) const
{
    if (list == m_lstTodo)
        return tasksFile(m_host.appState().Folders);
    // Any list other than the tasks or notes list maps to the recent file.
    return list == m_lstNotes ? notesFile(m_host.appState().Folders) : recentFile(m_host.appState().Folders);
}

// This const accessor guarantees the lists are loaded; the const_cast is needed because loading
// changes the pane's state.
frmOutput *frmOutput::withLists() const
{
    auto *self = const_cast<frmOutput *>(this);
    self->loadLists();
    return self;
}

bool frmOutput::SelectTab(int index)
{
    return m_tbMain->select(index);
}

int frmOutput::SelectedTab() const
{
    return m_tbMain->selectedIndex();
}

void frmOutput::addAssistantTab(int index, const QString &caption, const QIcon &icon, QWidget *control)
{
    // A negative index or a null control is ignored.
    if (index < 0 || !control)
        return;
    if (size_t(index) >= AssistantControls.size()) {
        // Both vectors grow together, so a connector slot exists for every control index.
        AssistantControls.resize(size_t(index) + 1);
        AssistantConnectors.resize(size_t(index) + 1);
    }
    control->setParent(this);
    control->hide();
    AssistantControls[size_t(index)] = control;
    // The tab tag "k" plus the index is how tbMain_Click finds this control again; a null icon
    // falls back to picture 5.
    m_tbMain->addTab(caption, QString(), icon.isNull() ? *m_imgMain.icon(5) : icon,
                     QStringLiteral("k") + QString::number(index));
}

QVariant frmOutput::StripCrap(QString &mStr) const
{
    const qsizetype nul = mStr.indexOf(QChar(0));
    // The text is returned up to the first NUL character, or whole when there is none: "ab\0cd"
    // gives "ab".
    return nul < 0 ? mStr : mStr.left(nul);
}

void frmOutput::tbMain_Click(int index)
{
    for (QWidget *control :
         {static_cast<QWidget *>(m_tbNotes), static_cast<QWidget *>(m_tbTasks), static_cast<QWidget *>(m_tbRec),
          static_cast<QWidget *>(m_txtCom), static_cast<QWidget *>(m_cmdRun), static_cast<QWidget *>(m_lstTodo),
          static_cast<QWidget *>(m_lstNotes), static_cast<QWidget *>(m_lstRec), static_cast<QWidget *>(m_txtOp)})
        control->hide();
    // Only the plug-in controls up to LastAssistantIndex are hidden here.
    for (int i = 0; i <= LastAssistantIndex && i < int(AssistantControls.size()); ++i) {
        if (AssistantControls[size_t(i)])
            AssistantControls[size_t(i)]->hide();
    }
    // Tabs 1 to 4 are the built-in pages, in the order they were added: Output, Tasks, Notes,
    // Recent.
    switch (index) {
    case 1:
        m_txtOp->show();
        m_txtCom->show();
        m_cmdRun->show();
        break;
    case 2:
        m_lstTodo->show();
        m_tbTasks->show();
        break;
    case 3:
        m_lstNotes->show();
        m_tbNotes->show();
        break;
    case 4:
        m_lstRec->show();
        m_tbRec->show();
        break;
    default: {
        // A plug-in tab's tag, such as "k7", gives control 7; the range and null checks skip
        // indices that have no control.
        const int plugin = m_tbMain->tag(index).remove(QLatin1Char('k')).toInt();
        if (plugin >= 0 && plugin < int(AssistantControls.size()) && AssistantControls[size_t(plugin)]) {
            AssistantControls[size_t(plugin)]->show();
            AssistantControls[size_t(plugin)]->raise();
        }
        break;
    }
    }
    Form_Resize();
}

void frmOutput::tbMain_MouseDown(const QPoint &globalPos)
{
    // These are hidden so that the pop-up over the tabs shows the View menu without these items.
    m_mnuSNotes->menuAction()->setVisible(false);
    m_mnuSTasks->menuAction()->setVisible(false);
    m_mnuBreak->setVisible(false);
    m_mnuView->popup(globalPos);
}

void frmOutput::mnuV_Click(int index)
{
    // Menu item 0 selects tab 1 (Output).
    SelectTab(index + 1);
}

void frmOutput::Form_Activate()
{
    Form_Resize();
    UpdateColors();
}

void frmOutput::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void frmOutput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmOutput::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets picFocus still receive its focus event after the focus is passed on to
    // the command box.
    if (watched == m_picFocus && event->type() == QEvent::FocusIn) {
        if (m_txtCom->isVisible())
            m_txtCom->setFocus();
        return false;
    }
    if ((watched == m_txtCom || (m_txtCom && watched == m_txtCom->lineEdit())) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter are handed on as key code 13 and consumed, so the combo box does not
        // act on them as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtCom_KeyDown(13, key->modifiers());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmOutput::closeEvent(QCloseEvent *event)
{
    PaneClose::handle(this, m_unloaded, event, [this] { Form_Unload(); });
}

void frmOutput::Form_Unload()
{
    m_unloaded = true;
    // Pending changes are dropped, and a write already queued returns early because m_unloaded is
    // set.
    m_changedLists.clear();
    // Lists never shown are written back as they were read.
    loadLists();
    // loadLists does nothing if the lists are already loaded, so only lists never shown are read
    // here.
    saveLists({m_lstTodo, m_lstNotes, m_lstRec});
    SaveSetting(SettingsKeys::OutputPaneTab, m_tbMain->selectedIndex());
    // Plug-in controls and connectors are deleted later, and every slot is cleared so no dangling
    // entry remains.
    for (QPointer<QWidget> &control : AssistantControls) {
        if (control)
            control->deleteLater();
        control = nullptr;
    }
    for (QPointer<QObject> &connector : AssistantConnectors) {
        if (connector)
            connector->deleteLater();
        connector = nullptr;
    }
}

} // namespace Dalvex
