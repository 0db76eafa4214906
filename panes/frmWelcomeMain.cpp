/*
 * Shows a welcome dialog with three pages (a browser home page, a new-project page and a
 * document-type list) chosen from a pane list, beside command links and a random tip. Each Show
 * entry point goes through Init, which either skips the dialog, when it was not asked for and the
 * stored setting is 0, by unloading it and making a "Txt" document, or builds the home browser,
 * loads tips, folders and types and runs the dialog through Dialogs::ShowForm. The buttons, links
 * and text answers end in finish, which stores a follow-up; afterClose runs it once the dialog is
 * unloaded, so it reaches only the host. Pane numbers start at 1, one above the stacked page
 * index.
 */
#include "panes/frmWelcomeMain.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/SettingsKeys.h"
#include "core/TextFiles.h"
#include "languages/DocumentTypes.h"
#include "panes/PaneHost.h"
#include "panes/WelcomeLink.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/Twips.h"
#include "platform/browser/WebBrowserControl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Dalvex {

namespace {

const QString kCaption = QStringLiteral("Welcome To Quorbel Editor Professional 3.0 Freeware");
const QString kNoTips = QStringLiteral("Quorbel Editor Freeware Tips: Unable to display tips. Tips not found");

std::function<double()> &randomSource()
{
    // A function-local static, so setRandomSource replaces the source for every dialog; LoadTips
    // draws from it.
    static std::function<double()> source = [] { return QRandomGenerator::global()->generateDouble(); };
    return source;
}

// The whole number a stored "Welcome" value holds; text that is not a number is 0.
int welcomeNumber()
{
    bool isNumber = false;
    const int number = ReadSetting(SettingsKeys::ShowWelcome).toString().trimmed().toInt(&isNumber);
    // For example " 1 " gives 1, while "yes" fails toInt and gives 0, which Init takes as "do not
    // show".
    return isNumber ? number : 0;
}

} // namespace

frmWelcomeMain::frmWelcomeMain(PaneHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmWelcomeMain"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // Sizes are in twips (1440 per inch), turned into pixels at the logical DPI: at 96 DPI, 9900
    // twips come to 660 pixels.
    setFixedSize(Twips::toPixels(9900, dpiX), Twips::toPixels(6900, dpiY));

    buildLeftColumn();
    m_lblPane = new QLabel(tr(" Home"), this);
    m_lblPane->setObjectName(QStringLiteral("lblPane"));
    m_lblPane->setGeometry(Twips::toPixels(3000, dpiX), Twips::toPixels(120, dpiY), Twips::toPixels(6780, dpiX),
                           Twips::toPixels(330, dpiY));
    QFont bold = m_lblPane->font();
    bold.setBold(true);
    m_lblPane->setFont(bold);

    m_picHome = new QStackedWidget(this);
    m_picHome->setObjectName(QStringLiteral("picHome"));
    m_picHome->setGeometry(Twips::toPixels(3000, dpiX), Twips::toPixels(480, dpiY), Twips::toPixels(6780, dpiX),
                           Twips::toPixels(5700, dpiY));
    m_homePage = new QWidget(m_picHome);
    // Stack order: page 0 is home, 1 the project page, 2 the type list, so panes 1 to 3 match the
    // names Init adds to m_lstPane.
    m_picHome->addWidget(m_homePage);
    auto *projectPage = new QWidget(m_picHome);
    buildProjectPage(projectPage);
    m_picHome->addWidget(projectPage);
    m_lstFiles = new ListView(m_picHome);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    m_lstFiles->setColumns({tr("Document Type")});
    // One document is made: one type is chosen at a time.
    m_lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_picHome->addWidget(m_lstFiles);
    connect(m_lstFiles, &QTreeWidget::itemDoubleClicked, this, [this] { createSelectedDocument(); });

    buildButtons();
    // Centred on the screen the dialog is on.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Registered with Forms here; the destructor removes it.
    Forms::add(this);
}

frmWelcomeMain::~frmWelcomeMain()
{
    Forms::remove(this);
}

void frmWelcomeMain::buildLeftColumn()
{
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto place = [&](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(left, dpiX), Twips::toPixels(top, dpiY), Twips::toPixels(width, dpiX),
                       Twips::toPixels(height, dpiY));
    };
    auto heading = [&](const QString &text, int top) {
        auto *label = new QLabel(text, this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        place(label, 120, top, 2760, 285);
    };
    heading(tr(" Select A Pane"), 120);
    m_lstPane = new QListWidget(this);
    m_lstPane->setObjectName(QStringLiteral("lstPane"));
    place(m_lstPane, 120, 420, 2760, 1080);
    connect(m_lstPane, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { choosePane(m_lstPane->row(item) + 1); });
    // However the entry is chosen (the arrow keys, a screen reader's action,
    // a click), its page shows; the focus stays in the list, so the keys go on.
    connect(m_lstPane, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> chosen = m_lstPane->selectedItems();
        if (!chosen.isEmpty())
            showPane(m_lstPane->row(chosen.constFirst()) + 1);
    });

    heading(tr(" Other Tasks"), 1620);
    const QStringList captions = {tr("Open Document"), tr("Open From FTP"), tr("Open Project Folder"),
                                  tr("Help & Support")};
    for (int i = 0; i < captions.size(); ++i) {
        // Each link gets its position from 1 as its number; its activated signal goes to
        // runCommand.
        auto *link = new WelcomeLink(captions.at(i), i + 1, this);
        link->setObjectName(QStringLiteral("lblCommand%1").arg(i + 1));
        place(link, 360, 1920 + i * 300, 2520, 270);
        connect(link, &WelcomeLink::activated, this, &frmWelcomeMain::runCommand);
        m_links << link;
    }

    heading(tr(" Tip Of The Day"), 3240);
    m_lblTipText = new QLabel(this);
    m_lblTipText->setObjectName(QStringLiteral("lblTipText"));
    m_lblTipText->setWordWrap(true);
    m_lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_lblTipText, 120, 3540, 2760, 2640);
}

void frmWelcomeMain::buildButtons()
{
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    m_chkStartup = new QCheckBox(tr("&Show this dialog box when I start"), this);
    m_chkStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    m_chkStartup->setGeometry(Twips::toPixels(120, dpiX), Twips::toPixels(6360, dpiY), Twips::toPixels(4200, dpiX),
                              Twips::toPixels(330, dpiY));
    connect(m_chkStartup, &QCheckBox::toggled, this,
            [](bool checked) { SaveSetting(SettingsKeys::ShowWelcome, checked ? 1 : 0); });
    auto button = [&](const QString &name, const QString &text, int left) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setGeometry(Twips::toPixels(left, dpiX), Twips::toPixels(6300, dpiY), Twips::toPixels(1215, dpiX),
                       Twips::toPixels(375, dpiY));
        return b;
    };
    connect(button(QStringLiteral("cmdOK"), tr("OK"), 7200), &QPushButton::clicked, this, &frmWelcomeMain::cmdOK_Click);
    connect(button(QStringLiteral("cmdCancel"), tr("Cancel"), 8520), &QPushButton::clicked, this,
            &frmWelcomeMain::cmdCancel_Click);
}

WelcomeLink *frmWelcomeMain::lblCommand(int command) const
{
    // Command numbers start at 1; any number outside the links gives null.
    return command >= 1 && command <= m_links.size() ? m_links.at(command - 1) : nullptr;
}

void frmWelcomeMain::setRandomSource(std::function<double()> source)
{
    // An empty function restores the global generator, so the source is never left empty.
    randomSource() = source ? std::move(source)
                            : std::function<double()>([] { return QRandomGenerator::global()->generateDouble(); });
}

void frmWelcomeMain::ShowWelcome(bool Explicit)
{
    Init(Explicit, WelcomePane);
}

void frmWelcomeMain::ShowNewProj(bool Explicit)
{
    Init(Explicit, NewProjectPane);
}

void frmWelcomeMain::ShowNewFile(bool Explicit)
{
    Init(Explicit, NewFilePane);
}

void frmWelcomeMain::Init(bool Explicit, int pane)
{
    m_lstPane->clear();
    m_lstPane->addItems({tr("Welcome"), tr("New Project"), tr("New File")});
    const int number = welcomeNumber();
    m_chkStartup->setChecked(number != 0);
    // Not asked for and switched off: the dialog is unloaded unseen and a text document is made
    // instead. The host is held in a local first, since the unload may end the dialog and its
    // m_host member.
    if (!Explicit && number == 0) {
        PaneHost &host = m_host;
        Forms::unload(this);
        host.newDocument(QStringLiteral("Txt"));
        return;
    }
    // The page is made only for a dialog about to be seen.
    m_wbHome = WebBrowserControl::create(m_homePage);
    m_wbHome->setObjectName(QStringLiteral("wbHome"));
    auto *fill = new QVBoxLayout(m_homePage);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_wbHome);
    // AppData is joined to the name with no separator added.
    const QString page = m_host.appState().Folders.AppData + QStringLiteral("Welcome.htm");
    m_wbHome->Navigate(page);
    emit welcomePageRequested(page);

    // A missing tips file shows kNoTips; an empty file returns true with no tips, leaving the
    // label blank.
    if (!LoadTips(m_host.appState().Folders.AppData + QStringLiteral("tips.dat")))
        m_lblTipText->setText(kNoTips);
    LoadFolders();
    LoadFiles();
    choosePane(pane);
    // choosePane shows the page, then setCurrentRow selects the matching row, whose selection
    // signal shows the same page again.
    m_lstPane->setCurrentRow(pane - 1);

    m_shown = true;
    // ShowForm gets the caption, a way to run the dialog modally and a way to answer it with text.
    Dialogs::ShowForm(
        kCaption, [this] { exec(); }, [this](const QString &text) { answer(text); });
    // Runs once ShowForm returns, however the dialog ended.
    afterClose();
}

void frmWelcomeMain::afterClose()
{
    // The project folder field is saved on every close, whichever button ended it.
    SaveSetting(SettingsKeys::ProjectFolder(), m_txtFolder->text());
    // The follow-up is taken out and cleared before the unload, so it runs once, after the dialog
    // is unloaded.
    std::function<void()> then = std::move(m_afterClose);
    m_afterClose = nullptr;
    Forms::unload(this);
    if (then)
        then();
}

bool frmWelcomeMain::LoadTips(const QString &sFile)
{
    // An empty name or a path that is not a file returns false, so Init shows kNoTips.
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile())
        return false;
    QString text = ReadTextFile(sFile);
    // Every line ends with a line break: the last one closes the last tip.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    // A file holding only "\r\n" leaves empty text but has size 2, so it adds one empty tip; a
    // file of size 0 adds none.
    if (!text.isEmpty() || QFileInfo(sFile).size() > 0)
        m_tips << text.split(QStringLiteral("\r\n"));
    if (m_tips.isEmpty())
        return true;
    // The clamp keeps the index in range: with 5 tips, 0.999999999 * 5 gives 4, so tip 5, and 0.0
    // gives tip 1; m_currentTip starts at 1.
    const double fraction = std::clamp(randomSource()(), 0.0, 0.999999999);
    m_currentTip = int(fraction * m_tips.size()) + 1;
    DisplayCurrentTip();
    return true;
}

void frmWelcomeMain::DisplayCurrentTip()
{
    if (m_tips.isEmpty() || m_currentTip < 1 || m_currentTip > m_tips.size())
        return;
    m_lblTipText->setText(m_tips.at(m_currentTip - 1));
}

void frmWelcomeMain::LoadFiles()
{
    FillDocTypeList(m_lstFiles);
    // The first type starts selected, so OK on the New File page has a type even if the user
    // picked none.
    if (m_lstFiles->topLevelItemCount() > 0)
        m_lstFiles->setCurrentItem(m_lstFiles->topLevelItem(0));
}

void frmWelcomeMain::choosePane(int pane)
{
    if (!showPane(pane))
        return;
    // The focus moves only while the dialog is active; changeEvent moves it when the dialog
    // becomes active.
    if (pane == NewProjectPane && isActiveWindow())
        m_txtName->setFocus();
}

bool frmWelcomeMain::showPane(int pane)
{
    // A pane of 0 or past the page count changes nothing and returns false.
    if (pane < 1 || pane > m_picHome->count())
        return false;
    m_picHome->setCurrentIndex(pane - 1);
    // The heading takes the pane list's name for the page.
    if (QListWidgetItem *entry = m_lstPane->item(pane - 1))
        m_lblPane->setText(entry->text());
    return true;
}

int frmWelcomeMain::currentPane() const
{
    return m_picHome->currentIndex() + 1;
}

void frmWelcomeMain::cmdOK_Click()
{
    // OK acts on the page shown: it makes a project, makes a document, or on the home page just
    // closes.
    switch (currentPane()) {
    case NewProjectPane: runCommand(CreateProjectCommand); break;
    case NewFilePane: createSelectedDocument(); break;
    default: finish(); break;
    }
}

void frmWelcomeMain::cmdCancel_Click()
{
    runCommand(CancelCommand);
}

void frmWelcomeMain::runCommand(int command)
{
    // Slot 0 is empty, so the three command numbers index the array directly.
    const char *const commands[] = {nullptr, "open_document", "open_from_ftp", "open_project_folder"};
    switch (command) {
    case CreateProjectCommand: CreateProject(); break;
    case OpenDocumentCommand:
    case OpenFromFtpCommand:
    case OpenProjectFolderCommand: {
        const QString name = QString::fromLatin1(commands[command]);
        // The dialog is gone when the command runs: its host is not.
        finish([host = &m_host, name] { host->runCommand(name); });
        break;
    }
    // Help opens without closing the dialog.
    case HelpCommand: m_host.openHelp(); break;
    // Any other number, CancelCommand among them, closes with no follow-up.
    default: finish(); break;
    }
}

void frmWelcomeMain::createSelectedDocument()
{
    // The selected type, also when a screen reader selected it without
    // moving the current row.
    const QList<QTreeWidgetItem *> selected = m_lstFiles->selectedItems();
    QTreeWidgetItem *row = selected.isEmpty() ? m_lstFiles->currentItem() : selected.constFirst();
    if (!row)
        return;
    const QString tag = row->data(0, kDocTypeTagRole).toString();
    // The dialog is gone when the document is made: its host is not.
    finish([host = &m_host, tag] { host->newDocument(tag); });
}

void frmWelcomeMain::finish(std::function<void()> then)
{
    m_afterClose = std::move(then);
    // done ends exec, after which Init calls afterClose; when the dialog is not visible, only the
    // follow-up and the flag are stored.
    m_closing = true;
    if (isVisible())
        done(QDialog::Accepted);
}

void frmWelcomeMain::answer(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Any answer not starting with "OK" (any case) cancels. For "OK New File" the pane name "New
    // File" matches row 2, pane 3 shows, and cmdOK_Click makes the selected document; a bare "OK"
    // keeps the current page.
    if (!trimmed.startsWith(QStringLiteral("OK"), Qt::CaseInsensitive)) {
        cmdCancel_Click();
        return;
    }
    const QString paneName = trimmed.mid(2).trimmed();
    for (int row = 0; !paneName.isEmpty() && row < m_lstPane->count(); ++row) {
        if (m_lstPane->item(row)->text().compare(paneName, Qt::CaseInsensitive) == 0) {
            m_lstPane->setCurrentRow(row);
            choosePane(row + 1);
        }
    }
    cmdOK_Click();
}

void frmWelcomeMain::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Whenever the dialog becomes active on the project page, the name field gets the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && currentPane() == NewProjectPane)
        m_txtName->setFocus();
}

bool frmWelcomeMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtName, &QLineEdit::selectAll);
    if (watched == m_lstNew && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return or Enter in m_lstNew makes the project and is consumed; every other event goes on
        // to QDialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runCommand(CreateProjectCommand);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Dalvex
