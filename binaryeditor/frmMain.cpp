/*
 * Builds the main window's widgets: the menu bar, the row of tool buttons on the header strip, the
 * page panes with their edit cell, the column of navigation buttons and the status bar. It also
 * starts a one-second auto-save timer. Each menu entry and button is connected to a frmMain
 * method, and the builders keep the widgets in members that those methods use later. The
 * FileOperationsHost callbacks here commit the edit cell's typed value and swap the status text
 * around an auto-save, with hidden status panel 0 holding panel 1's text meanwhile.
 */
#include "binaryeditor/frmMain.h"

#include "binaryeditor/AutoSaveSound.h"
#include "binaryeditor/Calculator.h"
#include "binaryeditor/HelpLinks.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/frmQuickHelp.h"
#include "binaryeditor/frmSplash.h"
#include "platform/AccessibleNames.h"
#include "platform/DeferredIcon.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace Tarvik {

namespace {

// Makes a 23×22 auto-raised tool button that shows either the style's picture (when text is empty)
// or the given text. For example, Print gets the letter "P" and the accessible name "Print current
// page".
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &tip, QStyle::StandardPixmap icon,
                        const QString &text = QString())
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // The style's picture is read (every size it comes in) when the button
    // is first drawn, not while the window is being made: the window is
    // shown that much sooner, and the pictures are the style's own.
    if (text.isEmpty())
        button->setIcon(DeferredIcon::make([button = QPointer<QToolButton>(button), icon] {
            // The QPointer reads null if the button is gone before its picture is asked for; the
            // application's style is used then.
            return (button ? button->style() : QApplication::style())->standardIcon(icon);
        }));
    else
        button->setText(text);
    // A screen reader reads the tip: a lone letter says nothing. (A button
    // with a picture alone is named after its tip by AccessibleNames.)
    if (!text.isEmpty())
        button->setAccessibleName(tip);
    // The fixed size is what place() in buildToolbarStrip steps by.
    button->setFixedSize(23, 22);
    return button;
}

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(BinEditor::kWindowCaption);
    // Clearing the hint removes the maximise button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // Picture-only buttons and pictures are read by their tips.
    AccessibleNames::install(this);

    // The window owns this viewer; m_viewer may later point to another viewer through
    // setDocumentViewer, and falls back to this one.
    m_ownViewer = std::make_unique<QuickHelpViewer>(m_state, this);
    m_viewer = m_ownViewer.get();
    m_sound = new AutoSaveSound(this);

    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(m_central);
    buildMenus();
    buildToolbarStrip();
    buildPanes();
    buildNavigation();
    buildStatusBar();
    buildModePictures();
    // The key preview: every key released anywhere in this window.
    qApp->installEventFilter(this);

    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    // The timer ticks every second; AutoSaveTimer_Timer decides on each tick whether anything is
    // saved.
    m_autoSaveTimer->setInterval(1000);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &frmMain::AutoSaveTimer_Timer);
    // The timer starts as soon as the window is made, before any file is open.
    m_autoSaveTimer->start();
}

frmMain::~frmMain() = default;

void frmMain::storeTypedValue()
{
    // The page is redrawn and the cell refilled only when CommitPendingEdit reports true.
    if (CommitPendingEdit())
        finishEditMove();
}

void frmMain::autoSaveStarting()
{
    // Calls must pair with autoSaveFinished: a second start before the finish would copy
    // "Auto-Saving" into panel 0 and lose the kept text.
    m_panels[0]->setText(m_panels[1]->text()); // panel 0 keeps the text meanwhile
    m_panels[1]->setText(QStringLiteral("Auto-Saving"));
    if (m_state.AutoSaveSound) // the "Sound" box of the preferences
        m_sound->play(m_state.AppDir + BinEditor::kSoundName);
}

void frmMain::autoSaveFinished()
{
    // Puts back the text panel 0 kept during autoSaveStarting.
    m_panels[1]->setText(m_panels[0]->text());
}

void frmMain::setDocumentViewer(DocumentViewer *viewer)
{
    // Passing null returns to the window's own viewer.
    m_viewer = viewer ? viewer : m_ownViewer.get();
}

QAction *frmMain::action(const QString &objectName) const
{
    // findChild searches all descendants, so actions whose parent is a menu are found too; it
    // returns null when no object has the name.
    return findChild<QAction *>(objectName);
}

QString frmMain::statusText(int panel) const
{
    // Only panels 1 to 6 are real panels; panel 0 is the hidden holder, and any other number gives
    // an empty string.
    return panel >= 1 && panel <= 6 ? m_panels[panel]->text() : QString();
}

void frmMain::buildMenus()
{
    // slot is a generic parameter, so any callable connects; an empty shortcut leaves the entry
    // without one.
    auto add = [this](QMenu *menu, const QString &name, const QString &caption, auto slot,
                      const QKeySequence &shortcut = QKeySequence()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Hidden entries are made invisible and disabled, so they cannot be triggered.
    auto hidden = [](QAction *action) {
        action->setVisible(false);
        action->setEnabled(false);
        return action;
    };
    // Connecting an entry to this makes it run nothing.
    auto none = [] {};

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    add(
        file, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open"), [this] { cmdFileOpen_Click(); },
        QKeySequence(Qt::CTRL | Qt::Key_O));
    add(file, QStringLiteral("mnuFileClose"), QStringLiteral("&Close"), [this] { close(); });
    hidden(add(file, QStringLiteral("mnuFileReload"), QStringLiteral("&Reload"), none));
    file->addSeparator();
    // "&Save" and "Save &As..." run the save, as the Save button does.
    add(
        file, QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), [this] { cmdSave_Click(); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    // Save As runs the same save as Save.
    add(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), [this] { cmdSave_Click(); });
    file->addSeparator();
    QMenu *recent = file->addMenu(QStringLiteral("Recent&Files"));
    // Entries are numbered from 1, and m_recentActions has 7 slots with slot 0 unused, so
    // kRecentCount may be at most 6.
    for (int i = 1; i <= BinEditor::kRecentCount; ++i) {
        // The placeholder text stays until the recent list is filled in; only the first entry is
        // visible at the start.
        QAction *entry = recent->addAction(QStringLiteral(" "));
        entry->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i));
        entry->setVisible(i == 1);
        // i is captured by value, so each entry passes its own number (1 for the first).
        connect(entry, &QAction::triggered, this, [this, i] { mnuFileRecent_Click(i); });
        m_recentActions[i] = entry;
    }
    file->addSeparator();
    hidden(add(file, QStringLiteral("mnuFilePrintSetup"), QStringLiteral("Print Setup..."), none));
    add(file, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print Current Page..."),
        [this] { cmdPrintPage_Click(); });
    file->addSeparator();
    add(
        file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { close(); },
        QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    hidden(add(edit, QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"), none));
    hidden(add(edit, QStringLiteral("mnuEditRedo"), QStringLiteral("&Redo"), none));
    // The clipboard entries are shown but run nothing.
    add(edit, QStringLiteral("mnuEditCut"), QStringLiteral("&Cut"), none);
    add(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("Copy"), none);
    add(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("&Paste"), none);
    add(edit, QStringLiteral("mnuEditDelete"), QStringLiteral("&Delete"), none);
    edit->addSeparator();
    // The entry is checkable, so its tick reflects the mode; the click runs imgEdit_Click.
    m_mnuEditMode = add(edit, QStringLiteral("mnuEditMode"), QStringLiteral("&Edit Mode"), [this] { imgEdit_Click(); });
    m_mnuEditMode->setCheckable(true);
    m_mnuOverwrite = add(edit, QStringLiteral("mnuEditOverwrite"), QStringLiteral("Overwrite in edit"),
                         [this] { PopUpOverWrite_Click(); });
    m_mnuOverwrite->setCheckable(true);
    // Overwrite starts ticked.
    m_mnuOverwrite->setChecked(true);

    QMenu *search = menuBar()->addMenu(QStringLiteral("&Search"));
    add(search, QStringLiteral("mnuSearchFind"), QStringLiteral("&Find..."), [this] { mnuSearchFind_Click(); });
    add(
        search, QStringLiteral("mnuSearchFindNext"), QStringLiteral("Find &Next"),
        [this] { mnuSearchFindNext_Click(); }, QKeySequence(Qt::Key_F3));
    add(search, QStringLiteral("mnuSearchGoTo"), QStringLiteral("&Go To..."), [this] { mnuSearchGoTo_Click(); });
    hidden(add(search, QStringLiteral("mnuSearchReplace"), QStringLiteral("&Replace..."), none));
    search->addSeparator();
    add(search, QStringLiteral("mnuSearchHome"), QStringLiteral("Home"), [this] { ShowFirstPage(); });
    add(search, QStringLiteral("mnuSearchPageUp"), QStringLiteral("Page Up"), [this] { ShowPreviousPage(); });
    add(search, QStringLiteral("mnuSearchUp"), QStringLiteral("Up"), [this] { ScrollLineUp(); });
    add(search, QStringLiteral("mnuSearchDown"), QStringLiteral("Down"), [this] { ScrollLineDown(); });
    add(search, QStringLiteral("mnuSearchPageDown"), QStringLiteral("Page Down"), [this] { ShowNextPage(); });
    add(search, QStringLiteral("mnuSearchEnd"), QStringLiteral("End Page"), [this] { ShowLastPage(); });

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    // The status bar entry is hidden and disabled but starts checked.
    QAction *statusBarEntry = hidden(
        add(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("&Status Bar"), none));
    statusBarEntry->setCheckable(true);
    statusBarEntry->setChecked(true);
    // The whole View menu is hidden and disabled along with its one entry.
    view->menuAction()->setVisible(false);
    view->menuAction()->setEnabled(false);

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    add(options, QStringLiteral("mnuOptionsPreferences"), QStringLiteral("&Preferences..."),
        [this] { cmdPreferences_Click(); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    add(tools, QStringLiteral("mnuToolsCalc"), QStringLiteral("&Calculator..."), [] { Calculator::start(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("mnuHelpContents"), QStringLiteral("&Tarvik-Readme..."), [this] { cmdHelp_Click(); });
    add(help, QStringLiteral("mnuHelpOnline"), QStringLiteral("Online &Support..."),
        [] { HelpLinks::open(HelpLinks::contactPage()); });
    add(help, QStringLiteral("mnuHelpUserForum"), QStringLiteral("&User Forum..."),
        [] { HelpLinks::open(HelpLinks::forumPage()); });
    help->addSeparator();
    add(help, QStringLiteral("mnuHelpWeb"), QStringLiteral("&Orvane On the Web..."),
        [] { HelpLinks::open(HelpLinks::homePage()); });
    help->addSeparator();
    add(help, QStringLiteral("mnuHelpTip"), QStringLiteral("&Tip of the Day..."), [this] { mnuHelpTip_Click(); });
    add(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("About..."), [this] { mnuHelpAbout_Click(); });
}

void frmMain::buildToolbarStrip()
{
    m_headerStrip = new QWidget(m_central);
    m_headerStrip->setObjectName(QStringLiteral("picHeader"));
    m_headerStrip->setAutoFillBackground(true);
    int x = 4;
    // Moves the button to x, then advances x by the button's width plus the gap. Starting at 4,
    // Open sits at 4, Save at 27 and Print at 50, and the 6-pixel gap after Print puts Find at 79.
    auto place = [&x](QToolButton *button, int gapAfter = 0) {
        button->move(x, 0);
        x += button->width() + gapAfter;
    };
    m_cmdFileOpen = toolButton(m_headerStrip, QStringLiteral("cmdFileOpen"), QStringLiteral("Open file"),
                               QStyle::SP_DialogOpenButton);
    m_cmdSave = toolButton(m_headerStrip, QStringLiteral("cmdSave"), QStringLiteral("Save"),
                           QStyle::SP_DialogSaveButton);
    m_cmdPrintPage = toolButton(m_headerStrip, QStringLiteral("cmdPrintPage"), QStringLiteral("Print current page"),
                                QStyle::SP_FileIcon, QStringLiteral("P"));
    m_cmdFind = toolButton(m_headerStrip, QStringLiteral("cmdFind"), QStringLiteral("Search from start"),
                           QStyle::SP_FileDialogContentsView);
    m_cmdFindNext = toolButton(m_headerStrip, QStringLiteral("cmdFindNext"), QStringLiteral("Search / find next"),
                               QStyle::SP_ArrowForward);
    m_cmdGoTo = toolButton(m_headerStrip, QStringLiteral("cmdGoTo"), QStringLiteral("Go to"), QStyle::SP_FileIcon,
                           QStringLiteral("G"));
    m_cmdViewMode = toolButton(m_headerStrip, QStringLiteral("cmdViewMode"),
                               QStringLiteral("Toggles between View/Edit Mode"), QStyle::SP_FileIcon,
                               QStringLiteral("V"));
    m_cmdEditMode = toolButton(m_headerStrip, QStringLiteral("cmdEditMode"),
                               QStringLiteral("Toggles between View/Edit Mode"), QStyle::SP_FileIcon,
                               QStringLiteral("E"));
    m_cmdEditMode->hide();
    m_cmdEditMode->setEnabled(false);
    m_cmdPreferences = toolButton(m_headerStrip, QStringLiteral("cmdPreferences"), QStringLiteral("Set Preferences"),
                                  QStyle::SP_FileDialogDetailedView);
    m_cmdHelp = toolButton(m_headerStrip, QStringLiteral("cmdHelp"), QStringLiteral("Help Contents"),
                           QStyle::SP_DialogHelpButton);
    m_cmdExit = toolButton(m_headerStrip, QStringLiteral("cmdExit"), QStringLiteral("Exit"),
                           QStyle::SP_DialogCloseButton);
    place(m_cmdFileOpen);
    place(m_cmdSave);
    place(m_cmdPrintPage, 6);
    place(m_cmdFind);
    place(m_cmdFindNext);
    place(m_cmdGoTo, 6);
    // Placed without advancing x, so the Edit Mode and View Mode buttons take the same spot; the
    // Edit Mode button starts hidden and disabled.
    m_cmdEditMode->move(x, 0); // the pair shares one place
    place(m_cmdViewMode, 6);
    place(m_cmdPreferences);
    place(m_cmdHelp, 6);
    place(m_cmdExit);
    // With 23-pixel buttons and the three gaps, x ends at 258, so the strip is at least 262 wide
    // (4 pixels of margin on each side).
    m_headerStrip->setMinimumWidth(x + 4);

    connect(m_cmdFileOpen, &QToolButton::clicked, this, [this] { cmdFileOpen_Click(); });
    connect(m_cmdSave, &QToolButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_cmdPrintPage, &QToolButton::clicked, this, [this] { cmdPrintPage_Click(); });
    connect(m_cmdFind, &QToolButton::clicked, this, [this] { cmdFind_Click(); });
    // The toolbar's Find Next runs the menu's Find Next handler, and Find runs cmdFind_Click.
    connect(m_cmdFindNext, &QToolButton::clicked, this, [this] { mnuSearchFindNext_Click(); });
    connect(m_cmdGoTo, &QToolButton::clicked, this, [this] { mnuSearchGoTo_Click(); });
    connect(m_cmdViewMode, &QToolButton::clicked, this, [this] { cmdViewMode_Click(); });
    connect(m_cmdEditMode, &QToolButton::clicked, this, [this] { cmdEditMode_Click(); });
    connect(m_cmdPreferences, &QToolButton::clicked, this, [this] { cmdPreferences_Click(); });
    connect(m_cmdHelp, &QToolButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(m_cmdExit, &QToolButton::clicked, this, [this] { close(); });
}

void frmMain::buildPanes()
{
    m_container = new QWidget(m_central);
    m_container->setObjectName(QStringLiteral("picContainer"));
    m_container->setAutoFillBackground(true);
    QPalette palette = m_container->palette();
    // Without setAutoFillBackground above, this window colour would not be painted behind the
    // panes.
    palette.setColor(QPalette::Window, QColor(222, 234, 254));
    m_container->setPalette(palette);

    m_columnHeader = new PaneWidget(0, m_container);
    m_columnHeader->setObjectName(QStringLiteral("picOffset2"));
    m_offsetColumn = new PaneWidget(0, m_container);
    m_offsetColumn->setObjectName(QStringLiteral("picOffSet1"));
    // Only the hex pane is made with 1; the offset column, column header and character pane get 0.
    m_hexPane = new PaneWidget(1, m_container);
    m_hexPane->setObjectName(QStringLiteral("picHexDisp"));
    m_chrPane = new PaneWidget(0, m_container);
    m_chrPane->setObjectName(QStringLiteral("picChrDisp"));
    // A screen reader names the panes, and Tab reaches them: a key released
    // there moves through the file as anywhere in the window.
    m_hexPane->setAccessibleName(QStringLiteral("Hex display"));
    m_chrPane->setAccessibleName(QStringLiteral("Character display"));
    // StrongFocus lets both Tab and a click give the pane the focus.
    m_hexPane->setFocusPolicy(Qt::StrongFocus);
    m_chrPane->setFocusPolicy(Qt::StrongFocus);
    // released forwards the mouse button and the position unchanged to the selection handlers.
    connect(m_hexPane, &PaneWidget::released, this,
            [this](int button, double x, double y) { picHexDisp_MouseUp(button, x, y); });
    connect(m_chrPane, &PaneWidget::released, this,
            [this](int button, double x, double y) { picChrDisp_MouseUp(button, x, y); });

    // The cell is a child of the hex pane, so its position is set in the pane's coordinates; two
    // characters hold one byte in hex.
    m_editCell = new QLineEdit(m_hexPane);
    m_editCell->setObjectName(QStringLiteral("txbEdit"));
    m_editCell->setAccessibleName(QStringLiteral("Byte value in hex"));
    m_editCell->setMaxLength(2);
    m_editCell->setFrame(false);
    m_editCell->setAlignment(Qt::AlignCenter);
    m_editCell->setStyleSheet(QStringLiteral("background: red; color: yellow;"));
    // Only hex digits reach the cell: no paste, drop, undo or context menu.
    m_editCell->setAcceptDrops(false);
    m_editCell->setContextMenuPolicy(Qt::NoContextMenu);
    m_editCell->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_editCell->setTextMargins(0, 0, 0, 0);
    // The cell stays hidden until edit mode places it.
    m_editCell->hide();

    m_chrHeading = new QLabel(QStringLiteral("Character Display"), m_container);
    m_chrHeading->setObjectName(QStringLiteral("Label1"));
    m_chrHeading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_sizeHeading = new QLabel(QStringLiteral("Byte"), m_container);
    m_sizeHeading->setObjectName(QStringLiteral("lblFileSize"));
    m_sizeHeading->setToolTip(QStringLiteral("File size"));
    m_sizeHeading->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_image1 = new QLabel(m_container);
    m_image1->setObjectName(QStringLiteral("Image1"));
    // Unlike the tool buttons, this picture is taken from the style at once, at 14×14.
    m_image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(14, 14));
    m_image1->setAccessibleName(QStringLiteral("Column numbers"));
}

void frmMain::buildNavigation()
{
    m_navFrame = new QWidget(m_central);
    m_navFrame->setObjectName(QStringLiteral("fraNav"));
    struct Nav {
        const char *name;
        const char *text;
        const char *tip;
        void (frmMain::*command)();
    };
    // Top to bottom: first page, page up, line up, the two byte buttons
    // side by side, line down, page down, last page.
    const Nav buttons[] = {
        {"cmdBtn0", "|<", "Display the first page (Home or Ctrl+Home)", &frmMain::ShowFirstPage},
        {"cmdBtn1", "<<", "Move up one page (PgUp)", &frmMain::ShowPreviousPage},
        {"cmdBtn2", "^", "Move up ine line (UpArrow)", &frmMain::ScrollLineUp},
        {"cmdLeft", "<", "Move Left one character", &frmMain::cmdLeft_Click},
        {"cmdRight", ">", "Move Right one character", &frmMain::cmdRight_Click},
        {"cmdBtn5", "v", "Move Down one line (DnArrow)", &frmMain::ScrollLineDown},
        {"cmdBtn4", ">>", "Move Down one page (PgDn)", &frmMain::ShowNextPage},
        {"cmdBtn3", ">|", "Display the last page (End or Ctrl+End)", &frmMain::ShowLastPage},
    };
    // Each full row is 26 pixels tall plus a 4-pixel gap, so y steps by 30.
    int y = 0;
    for (const Nav &nav : buttons) {
        auto *button = new QToolButton(m_navFrame);
        const QLatin1String name(nav.name);
        button->setObjectName(name);
        button->setText(QLatin1String(nav.text));
        button->setToolTip(QLatin1String(nav.tip));
        button->setAccessibleName(QLatin1String(nav.tip));
        // Reached by Tab, not taken by a click: the edit cell keeps the focus.
        button->setFocusPolicy(Qt::TabFocus);
        // The button's name decides its place: Left and Right share one row, and every other
        // button spans the frame's width.
        if (name == QLatin1String("cmdLeft")) {
            button->setGeometry(0, y, 51, 26);
            m_cmdLeft = button;
        } else if (name == QLatin1String("cmdRight")) {
            // 51 + 3 + 51 = 105, the frame's width; y advances only after Right, so Left and Right
            // share a row.
            button->setGeometry(54, y, 51, 26);
            m_cmdRight = button;
            y += 30;
        } else {
            button->setGeometry(0, y, 105, 26);
            y += 30;
        }
        // The member pointer is copied so the lambda captures it by value and each button runs its
        // own command.
        const auto command = nav.command;
        connect(button, &QToolButton::clicked, this, [this, command] { (this->*command)(); });
    }
    // Left and Right start disabled.
    m_cmdLeft->setEnabled(false);
    m_cmdRight->setEnabled(false);
    // Seven rows of 30 make the frame 105 × 210.
    m_navFrame->setFixedSize(105, y);
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sb"));
    bar->setSizeGripEnabled(false);
    // m_panels[0] is a hidden holder for panel 1's text during an auto-save.
    m_panels[0] = new QLabel(this);
    m_panels[0]->hide();
    for (int i = 1; i <= 6; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // Panel 1 gets stretch 1 and takes the spare width; panels 2 to 6 keep their natural
        // sizes.
        bar->addWidget(panel, i == 1 ? 1 : 0);
        m_panels[i] = panel;
    }
    m_panels[1]->setText(BinEditor::kProductText);
    m_panels[2]->setText(QStringLiteral("Bytes in File"));
    m_panels[2]->setAlignment(Qt::AlignCenter);
    m_panels[2]->setToolTip(QStringLiteral("File Size"));
    m_panels[3]->setToolTip(QStringLiteral("Decimal value of highlighted character"));
    m_panels[4]->setToolTip(QStringLiteral("Octal value of highlighted character"));
    m_panels[5]->setToolTip(QStringLiteral("Binary value of highlighted character"));
    // The window starts in view mode, and panel 6 says so.
    m_panels[6]->setText(QStringLiteral("View Mode"));
}

} // namespace Tarvik
