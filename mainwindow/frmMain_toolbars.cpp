// The band area with its four toolbars, the standard toolbar's buttons and
// drop-down menus, View > Toolbars, and the docking panels' stored
// visibility and View menu checks.
#include "mainwindow/frmMain.h"

#include "platform/designview/DesignCommands.h"
#include "webdesign/HtmlToolbar.h"

#include "core/CommandText.h"
#include "core/CommonDialog.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/BrowserController.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/ToolbarTable.h"
#include "panes/frmWork.h"
#include "platform/DeferredIcon.h"
#include "platform/SettingsStore.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/Twips.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace Dalvex {

namespace {

// One toolbar picture: key is what a StandardToolbar entry names, theme is the icon-theme name
// tried first, and fallback is the style pixmap used when the theme lacks it.
struct Picture {
    const char *key;
    const char *theme;
    QStyle::StandardPixmap fallback;
};

// The pictures of the standard toolbar: the desktop's icon theme where it
// has them, the style's own pictures otherwise.
const Picture kPictures[] = {
    {"new", "document-new", QStyle::SP_FileIcon},
    {"openfile", "document-open", QStyle::SP_DialogOpenButton},
    {"open", "folder-open", QStyle::SP_DirOpenIcon},
    {"close", "document-close", QStyle::SP_DialogCloseButton},
    {"save", "document-save", QStyle::SP_DialogSaveButton},
    {"saveall", "document-save-all", QStyle::SP_DriveFDIcon},
    {"print", "document-print", QStyle::SP_ComputerIcon},
    {"undo", "edit-undo", QStyle::SP_ArrowBack},
    {"redo", "edit-redo", QStyle::SP_ArrowForward},
    {"cut", "edit-cut", QStyle::SP_DialogDiscardButton},
    {"copy", "edit-copy", QStyle::SP_FileDialogContentsView},
    {"paste", "edit-paste", QStyle::SP_DialogApplyButton},
    {"del", "edit-delete", QStyle::SP_TrashIcon},
    {"find", "edit-find", QStyle::SP_FileDialogDetailedView},
    {"go", "media-playback-start", QStyle::SP_MediaPlay},
    {"prev", "document-print-preview", QStyle::SP_DesktopIcon},
    {"prop", "preferences-system", QStyle::SP_FileDialogInfoView},
    {"filev", "view-list-tree", QStyle::SP_DirHomeIcon},
    {"work", "view-list-details", QStyle::SP_FileDialogListView},
    {"files", "utilities-terminal", QStyle::SP_ComputerIcon},
    {"help", "help-contents", QStyle::SP_DialogHelpButton},
};

// A linear scan of kPictures; a key that is not listed gives a null icon.
QIcon pictureFor(const QStyle *style, const char *key)
{
    for (const Picture &picture : kPictures) {
        if (qstrcmp(picture.key, key) == 0) {
            // The icon theme's folders are searched when the button is first drawn.
            return DeferredIcon::make([style = QPointer<QStyle>(const_cast<QStyle *>(style)), picture] {
                QStyle *painter = style ? style.data() : QApplication::style();
                return QIcon::fromTheme(QString::fromLatin1(picture.theme), painter->standardIcon(picture.fallback));
            });
        }
    }
    return QIcon();
}

// Where a toolbar's own layout is kept: below the program's name, "Toolbar"
// and the toolbar's control name.
EditorSetting layoutSetting(const QString &control)
{
    // The name is the toolbar's objectName, so renaming a toolbar loses its stored area.
    return {QStringLiteral("Dalvex\\Toolbar"), control, QVariant()};
}

} // namespace

void frmMain::buildToolbars()
{
    const char *const names[4] = {"tBar", "tNetbar", "AddressBand", "HTMLToolbar"};
    for (int i = 0; i < 4; ++i) {
        // Breaks before bands 2 and 4 give three rows: tBar alone, then tNetbar with AddressBand,
        // then the HTML toolbar.
        if (i == 1 || i == 3)
            addToolBarBreak();
        // Band 4 is the HTML toolbar, made with its buttons before the bands.
        QToolBar *band = i == 3 && htmlToolbar() ? htmlToolbar()->tbMain() : new QToolBar(QString::fromLatin1(kBandTags[i]), this);
        band->setWindowTitle(QString::fromLatin1(kBandTags[i]));
        band->setObjectName(QString::fromLatin1(names[i]));
        band->setIconSize(QSize(16, 16));
        // Context-menu requests on a band are neither handled nor handed on to the main window.
        band->setContextMenuPolicy(Qt::PreventContextMenu);
        band->setProperty("BandTag", QString::fromLatin1(kBandTags[i]));
        addToolBar(Qt::TopToolBarArea, band);
        m_bands[i] = band;
        // These design-time flags are only a start: LoadToolBars replaces the first three and
        // clears the fourth.
        m_bandShown[i] = kBandShownAtDesign[i];
    }
    m_tBar = m_bands[0];

    for (const ToolbarButton &spec : StandardToolbar()) {
        // An entry without a key is a separator.
        if (!spec.key) {
            m_tBar->addSeparator();
            continue;
        }
        auto *button = new QAction(pictureFor(style(), spec.picture), QString::fromLatin1(spec.caption), m_tBar);
        const QString key = QString::fromLatin1(spec.key);
        button->setObjectName(QStringLiteral("tBar_") + key);
        button->setProperty("Key", key);
        m_commands->bind(button, commandOfKey(key));
        button->setProperty("Tag", QString::fromLatin1(spec.tag));
        button->setToolTip(QString::fromLatin1(spec.toolTip));
        // Icon text is cleared, so buttons show only pictures until ToggleLabels puts the
        // descriptions back.
        button->setIconText(QString());
        m_tBar->addAction(button);
        // The action itself is passed, and tBar_ButtonClick reads its Key and bound command at
        // click time.
        connect(button, &QAction::triggered, this, [this, button] { tBar_ButtonClick(button); });
        if (spec.dropDown) {
            auto *menu = new QMenu(this);
            // Named after its button: the language loader fills "new_documenttb".
            menu->setObjectName(key);
            // Items the language loader puts in later are clicked the same way.
            connect(menu, &QMenu::triggered, this, [this](QAction *entry) {
                if (!entry->isSeparator())
                    tBar_ButtonMenuClick(entry);
            });
            for (const ToolbarMenuItem &item : StandardToolbarMenus()) {
                if (qstrcmp(item.button, spec.key) != 0)
                    continue;
                // A menu text of "-" makes a separator, which still carries Key and Tag but is
                // never bound to a command.
                QAction *entry = QString::fromLatin1(item.text) == QLatin1String("-")
                                     ? menu->addSeparator()
                                     : menu->addAction(QString::fromLatin1(item.text));
                entry->setProperty("Key", QString::fromLatin1(item.key));
                entry->setProperty("Tag", QString::fromLatin1(item.tag));
                if (!entry->isSeparator())
                    m_commands->bind(entry, commandOfKey(entry->property("Key").toString()));
            }
            button->setMenu(menu);
            // With MenuButtonPopup the face of the button runs the button's own command and only
            // the arrow opens the menu; widgetForAction gives the QToolButton that addAction made.
            if (auto *tool = qobject_cast<QToolButton *>(m_tBar->widgetForAction(button)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }

    // The browser toolbar passes its buttons to the browser window.
    const char *const netButtons[][2] = {
        {"Back", "Go Back"}, {"Forward", "Go Forward"}, {"Stop", "Stop"}, {"Refresh", "Refresh"}};
    const QStyle::StandardPixmap netPictures[] = {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_BrowserStop,
                                                  QStyle::SP_BrowserReload};
    for (int i = 0; i < 4; ++i) {
        // Separators go before Stop and before Refresh, giving Back Forward | Stop | Refresh.
        if (i == 2 || i == 3)
            m_bands[1]->addSeparator();
        QAction *button = m_bands[1]->addAction(style()->standardIcon(netPictures[i]),
                                                QString::fromLatin1(netButtons[i][0]));
        button->setProperty("Key", QString::fromLatin1(netButtons[i][0]));
        button->setToolTip(QString::fromLatin1(netButtons[i][1]));
        // The Key property is read when the button is clicked, so tNetbar_ButtonClick receives a
        // name such as "Back".
        connect(button, &QAction::triggered, this,
                [this, button] { tNetbar_ButtonClick(button->property("Key").toString()); });
    }

    auto *caption = new QLabel(tr("Address "), m_bands[2]);
    m_bands[2]->addWidget(caption);
    m_cmbAddress = new QComboBox(m_bands[2]);
    m_cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    m_cmbAddress->setEditable(true);
    // At 1440 twips to the inch, 4680 twips is 3.25 inches, or 312 pixels at 96 dpi, so the box is
    // at least 156 pixels wide there and grows with the band.
    m_cmbAddress->setMinimumWidth(Twips::toPixels(4680, logicalDpiX()) / 2);
    m_cmbAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bands[2]->addWidget(m_cmbAddress);
    m_browser->wireAddressBox(*m_cmbAddress);
    // At this point the flags are still the design-time ones.
    applyBands();
}

const Command *frmMain::commandOfKey(const QString &key) const
{
    // The keys are the command ids (one written with a capital, "Delete").
    return key.isEmpty() ? nullptr : m_commands->find(key.toLower());
}

QToolBar *frmMain::band(int number) const
{
    // Bands are numbered from 1; any other number gives null.
    return number >= 1 && number <= 4 ? m_bands[number - 1] : nullptr;
}

bool frmMain::bandVisible(int number) const
{
    // Reports the stored flag, not what is on screen: with the band area off, a band can be
    // flagged shown yet stay hidden.
    return number >= 1 && number <= 4 && m_bandShown[number - 1];
}

QAction *frmMain::toolbarButton(const QString &key) const
{
    // Only the standard toolbar is searched, and the first action with an equal Key wins; the
    // comparison is case-sensitive.
    for (QAction *button : m_tBar->actions()) {
        if (button->property("Key").toString() == key)
            return button;
    }
    return nullptr;
}

void frmMain::applyBands()
{
    // A band shows only when both the band area and its own flag are on, so clearing m_bandArea
    // hides all four at once.
    for (int i = 0; i < 4; ++i)
        m_bands[i]->setVisible(m_bandArea && m_bandShown[i]);
}

bool frmMain::LoadToolBars()
{
    // m_bandArea is rebuilt from scratch and ends true only if one of bands 1 to 3 is stored as
    // shown.
    m_bandArea = false;
    for (int i = 1; i <= 3; ++i) {
        QAction *item = menuElement(QStringLiteral("tb"), i - 1);
        if (item)
            item->setText(QString::fromLatin1(kBandTags[i - 1]));
        const QVariant stored = ReadSetting(SettingsKeys::toolbarBand(i, m_bandShown[i - 1]));
        // The current flag is both the key's default and the fallback when the stored value is no
        // boolean, so a missing or unreadable setting keeps the design-time state.
        const bool shown = ToBoolean(stored).value_or(m_bandShown[i - 1]);
        if (item)
            item->setChecked(shown);
        m_bandShown[i - 1] = shown;
        if (shown)
            m_bandArea = true;
    }
    // The HTML band is not restored from settings; it starts hidden after every load.
    m_bandShown[3] = false;
    m_htmlBand = false;
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        for (QAction *button : bar->actions())
            button->setProperty("Description", button->toolTip());
        const QVariant area = ReadSetting(layoutSetting(bar->objectName()));
        const auto side = ToWholeNumber(area);
        // Only the four edge areas are taken (Qt's Left 1, Right 2, Top 4, Bottom 8): a stored 8
        // moves a top bar to the bottom, while 0 or 15 leaves it in place. addToolBar runs only
        // when the area differs.
        if (side
            && (*side == Qt::TopToolBarArea || *side == Qt::BottomToolBarArea || *side == Qt::LeftToolBarArea
                || *side == Qt::RightToolBarArea)
            && toolBarArea(bar) != Qt::ToolBarArea(*side))
            addToolBar(Qt::ToolBarArea(*side), bar);
    }
    applyBands();
    return true;
}

bool frmMain::SaveToolBars()
{
    // The values of all bars reach the settings file in one write.
    SettingsStore::Batch writes(SettingsStore::Hive::CurrentUser);
    bool ok = true;
    for (int i = 1; i <= 4; ++i)
        ok = SaveSetting(SettingsKeys::toolbarBand(i, m_bandShown[i - 1]), m_bandShown[i - 1]) && ok;
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        ok = SaveSetting(layoutSetting(bar->objectName()), int(toolBarArea(bar))) && ok;
    // A failed commit or any failed single write makes the result false.
    return writes.commit() && ok;
}

void frmMain::tb_Click(int index)
{
    QAction *item = menuElement(QStringLiteral("tb"), index);
    // Only items 0 to 2, which mirror bands 1 to 3, are handled, and the check is flipped here
    // rather than by the menu.
    if (!item || index < 0 || index > 2)
        return;
    item->setChecked(!item->isChecked());
    m_bandShown[index] = item->isChecked();
    // The band area is recomputed over all four flags, so turning off the last shown band hides
    // the whole area and turning one on brings it back.
    m_bandArea = std::any_of(std::begin(m_bandShown), std::end(m_bandShown), [](bool shown) { return shown; });
    applyBands();
}

void frmMain::cbMain_MouseDown(int button, const QPoint &globalPos)
{
    // Only button number 2 opens the toolbar menu; any other button, or a missing menu, does
    // nothing.
    if (button != 2)
        return;
    if (QMenu *toolbars = menu(QStringLiteral("mnutoolbar")))
        toolbars->popup(globalPos);
}

void frmMain::tBar_ButtonClick(QAction *button)
{
    const QString key = button->property("Key").toString();
    QMdiSubWindow *child = activeChild();
    // With no active view mode the mode counts as 0; only mode 1 with undo or redo goes to the
    // design control.
    const int viewMode = m_documentCommands.activeViewMode().value_or(0);
    if (viewMode == 1 && (key == QLatin1String("undo") || key == QLatin1String("redo"))) {
        // The design view's own undo and redo, without prompting.
        auto *document = qobject_cast<frmDoc *>(child);
        QWidget *design = document ? document->dhEdit() : nullptr;
        DesignControl(design).ExecCommand(key == QLatin1String("undo") ? DesignCmd::Undo : DesignCmd::Redo,
                                          DesignCmd::DontPromptUser);
        return;
    }
    ExecEntry(m_commands->commandOf(button));
    setFocus();
    refocusActiveChild();
}

void frmMain::tBar_ButtonMenuClick(QAction *item)
{
    const QString tag = item->property("Tag").toString();
    // A non-empty Tag names the document type to create, and the new document is brought forward;
    // entries without a Tag run their bound command.
    if (!tag.isEmpty()) {
        if (frmDoc *document = CreateNewDocument(this, tag)) {
            m_mdi->setActiveSubWindow(document);
            document->focusView();
        }
        return;
    }
    ExecEntry(m_commands->commandOf(item));
}

bool frmMain::TTLoadPanels()
{
    for (int i = 1; i <= m_panels->count(); ++i) {
        DockingPanel *panel = m_panels->panel(i);
        const QVariant stored = ReadSetting(InterfaceSetting{QStringLiteral("QeBars"), panel->key(), true});
        // Only a stored false hides a panel: a missing or unreadable value compares unequal to
        // false, so the panel keeps its state.
        if (ToBoolean(stored) == false)
            m_panels->hide(i);
    }
    const QString dir = ReadSetting(SettingsKeys::ProjectPath).toString();
    // A blank project path still returns success and leaves the file tree, the dialog and the
    // directory untouched.
    if (dir.trimmed().isEmpty())
        return true;
    // The same folder becomes the file tree's root, the file dialog's starting folder and, through
    // a "cd" command, the current directory.
    frmWork *work = workdesk();
    if (work && work->fftMain())
        work->fftMain()->SetRoot(dir);
    SharedFileDialog().initialDir = dir;
    QString command = QStringLiteral("cd ") + dir;
    ChangeDirCommand(command);
    return true;
}

bool frmMain::TTSavePanels()
{
    bool ok = true;
    for (int i = 1; i <= m_panels->count(); ++i) {
        DockingPanel *panel = m_panels->panel(i);
        // Each panel's visibility is written under QeBars by its key; a failed write does not stop
        // the others.
        ok = SaveSetting(InterfaceSetting{QStringLiteral("QeBars"), panel->key(), true}, panel->isVisible()) && ok;
    }
    return ok;
}

bool frmMain::SetMenuChecks()
{
    const struct {
        const char *item;
        const char *panel;
    } mirrors[] = {{"manager", "workpanel"}, {"mnuOutput", "outpanel"}, {"mnuLookup", "lookpanel"}};
    for (const auto &mirror : mirrors) {
        QAction *item = menuItem(QString::fromLatin1(mirror.item));
        DockingPanel *panel = m_panels->panel(QString::fromLatin1(mirror.panel));
        if (item && panel)
            item->setChecked(panel->isVisible());
    }
    return true;
}

void frmMain::RefreshPanel(const QVariant &which)
{
    bool isNumber = false;
    const int position = which.toInt(&isNumber);
    // A value that converts to a number picks a panel by position, anything else picks by key, so
    // the string "3" means the third panel, not one keyed "3".
    DockingPanel *panel = isNumber ? m_panels->panel(position) : m_panels->panel(which.toString());
    if (!panel)
        return;
    const int state = panel->state();
    // A visible panel is hidden and shown again; in every case the state read before is written
    // back.
    if (panel->isVisible()) {
        m_panels->hide(panel->key());
        m_panels->show(panel->key());
    }
    panel->setState(state);
}

void frmMain::ToggleLabels(const QVariant &)
{
    QAction *labels = menuItem(QStringLiteral("mnuLabels"));
    // A missing mnuLabels item counts as unchecked, which turns labels off.
    const bool on = labels && labels->isChecked();
    for (QToolBar *bar : findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        for (QAction *button : bar->actions())
            button->setIconText(on ? button->property("Description").toString() : QString());
    }
}

void frmMain::TTMain_PanelMouseDown(DockingPanel *panel, int button, const QPoint &globalPos)
{
    // Only button number 2 over a panel in state 1 opens the View menu.
    if (button != 2 || !panel || panel->state() != 1)
        return;
    if (QMenu *view = menu(QStringLiteral("view")))
        view->popup(globalPos);
}

QMenu *frmMain::createPopupMenu()
{
    // The band area's own menu is "&Toolbars" (cbMain_MouseDown).
    return nullptr;
}

} // namespace Dalvex
