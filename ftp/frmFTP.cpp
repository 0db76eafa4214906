/*
 * Runs the single FTP browser window: a static slot holds the one instance, and the entry commands
 * set it up for open or save mode before showing it. The handlers log in, list folders into the
 * tree and files into the list, and unload the window. Each server call runs through RunFtpWork
 * while m_busy counts it. If the window closes during a call, done() only marks the call cancelled
 * and aborts the sessions; each handler that ran work then calls finishPendingUnload, so the
 * unload happens after the call has returned. Tree nodes keep their remote path as a key in
 * Qt::UserRole, and the root node's key is the login folder taken at connect.
 */
#include "ftp/frmFTP.h"

#include "core/AppState.h"
#include "core/CommandText.h"
#include "ftp/FtpWork.h"
#include "ftp/modEncrypt.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/ftp/FtpErrors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

// A QPointer reads null once the window has been destroyed, so instance() then builds a new one
// instead of using a dangling pointer.
QPointer<frmFTP> &browserSlot()
{
    static QPointer<frmFTP> slot;
    return slot;
}

const QString kError = QStringLiteral("Error");
// Shared by ListDir for both a missing connection and a server that cannot be reached.
const char kNotConnectedForListing[] = "You are not connected. Kindly establish a network connection, "
                                       "before trying FTP";

} // namespace

// Creates the window only when the slot is empty, but repoints m_host on every call. Form_Load
// runs again only after unloadNow has cleared m_loaded, which refills the account box.
frmFTP *frmFTP::instance(FtpHost &host)
{
    QPointer<frmFTP> &slot = browserSlot();
    if (!slot)
        slot = new frmFTP(host, Dialogs::parentWindow());
    slot->m_host = &host;
    if (!slot->m_loaded)
        slot->Form_Load();
    return slot;
}

frmFTP *frmFTP::existing()
{
    return browserSlot();
}

void frmFTP::UnloadBrowser()
{
    // Goes through done(), so a running transfer is cancelled rather than cut off; with no window
    // this does nothing.
    if (frmFTP *browser = existing())
        browser->done(QDialog::Rejected);
}

// The "&Open" caption is what isOpenMode reads to tell the modes apart. The window is shown
// modeless, so this returns at once.
void frmFTP::OpenFromFtp(FtpHost &host, QWidget *owner)
{
    frmFTP *browser = instance(host);
    browser->setWindowTitle(QStringLiteral("Open From FTP"));
    browser->PB->setValue(0);
    browser->txtFile->clear();
    browser->cmdOpen->setText(QStringLiteral("&Open"));
    // Passing the current window flags keeps the dialog a top-level window, because setParent with
    // a parent alone resets the flags.
    if (owner && browser->parentWidget() != owner)
        browser->setParent(owner, browser->windowFlags());
    browser->setModal(false);
    browser->show();
    browser->raise();
}

// exec() blocks until the window closes; the upload bytes stay in SaveString only for that time.
void frmFTP::SaveToFtp(FtpHost &host, QWidget *owner, const QByteArray &bytes, int slot)
{
    frmFTP *browser = instance(host);
    browser->setWindowTitle(QStringLiteral("Save Document"));
    browser->cmdOpen->setText(QStringLiteral("&Save"));
    browser->SaveString = bytes;
    browser->ActiveDocIndex = slot;
    if (owner && browser->parentWidget() != owner)
        browser->setParent(owner, browser->windowFlags());
    browser->exec();
    // The window may have been destroyed during exec(); existing() is then null and there is
    // nothing to clear.
    if (frmFTP *still = existing())
        still->SaveString.clear();
}

frmFTP::frmFTP(FtpHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_host(&host)
{
    buildControls();
}

// Ends the shared client session only when this object is the registered browser.
frmFTP::~frmFTP()
{
    if (browserSlot() == this)
        CloseFtpClientSession();
}

void frmFTP::buildControls()
{
    setWindowTitle(QStringLiteral("Open From FTP"));
    auto *layout = new QVBoxLayout(this);
    // The panes are laid out in twips from the window's edge (SizeControls);
    // the window itself may become as narrow as the layout rule allows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // 45 twips on every side, converted to pixels for the screen.
    layout->setContentsMargins(toPixels(45), toPixels(45), toPixels(45), toPixels(45));
    auto *menuBar = new QMenuBar(this);
    buildMenus(menuBar);
    layout->setMenuBar(menuBar);

    tbMain = new QToolBar(this);
    struct Button {
        const char *caption;
        const char *key;
        bool enabled;
    };
    // A null caption adds a separator. The entries with an empty caption and key become blank,
    // disabled actions with no handler. Only "setup" and "refresh" start enabled; connecting
    // enables "create", "rename" and "delete".
    const Button buttons[] = {
        {"Accounts   ", "setup", true},    {nullptr, nullptr, false}, {"New Dir", "create", false},     {"", "", false},
        {"Rename      ", "rename", false}, {"", "", false},           {"Delete     ", "delete", false}, {"", "", false},
        {"Refresh", "refresh", true}};
    for (const Button &button : buttons) {
        if (!button.caption) {
            tbMain->addSeparator();
            continue;
        }
        QAction *action = tbMain->addAction(QString::fromLatin1(button.caption));
        // The key stored in the action's data is what toolbarButton looks up.
        action->setData(QString::fromLatin1(button.key));
        action->setEnabled(button.enabled);
        const QString key = QString::fromLatin1(button.key);
        if (key.isEmpty())
            continue;
        connect(action, &QAction::triggered, this, [this, key] { tbMain_ButtonClick(key); });
    }
    layout->addWidget(tbMain);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Account :"), this));
    cboAccount = new QComboBox(this);
    cboAccount->setEditable(false);
    cboAccount->setMinimumContentsLength(16);
    top->addWidget(cboAccount, 1);
    cmdConnect = new QPushButton(QStringLiteral("&Connect"), this);
    top->addWidget(cmdConnect);
    top->addWidget(new QLabel(QStringLiteral("Filter :"), this));
    txtFilter = new QLineEdit(QStringLiteral("*.*"), this);
    txtFilter->setMaximumWidth(90);
    top->addWidget(txtFilter);
    layout->addLayout(top);

    layout->addWidget(buildSplitArea(), 1);

    auto *bottom = new QGridLayout;
    auto *fileLabel = new QLabel(QStringLiteral("File Name:"), this);
    bottom->addWidget(fileLabel, 0, 0);
    txtFile = new QLineEdit(this);
    // A screen reader names the box by its label.
    fileLabel->setBuddy(txtFile);
    bottom->addWidget(txtFile, 0, 1);
    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen->setDefault(true);
    bottom->addWidget(cmdOpen, 0, 2);
    bottom->addWidget(new QLabel(QStringLiteral("Progress:"), this), 1, 0);
    PB = new QProgressBar(this);
    PB->setTextVisible(false);
    PB->setRange(0, 100);
    bottom->addWidget(PB, 1, 1);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    bottom->addWidget(cmdCancel, 1, 2);
    chkClose = new QCheckBox(QStringLiteral("Close when complete"), this);
    chkClose->setChecked(true);
    bottom->addWidget(chkClose, 2, 1);
    layout->addLayout(bottom);

    lblDir = new QLabel(this);
    layout->addWidget(lblDir);

    connect(cmdConnect, &QPushButton::clicked, this, &frmFTP::cmdConnect_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmFTP::cmdOpen_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFTP::cmdCancel_Click);
    // Every change of selection rebuilds the File Name box through lstMain_Click.
    connect(lstMain, &QTreeWidget::itemSelectionChanged, this, &frmFTP::lstMain_Click);
    connect(lstMain, &QTreeWidget::itemDoubleClicked, this, [this] { lstMain_DblClick(); });
    connect(tvMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { tvMain_NodeClick(node); });
    // Only the height gets a minimum; the width stays free because the layout has no size
    // constraint.
    setMinimumHeight(layout->minimumSize().height());
    resize(QSize(toPixels(7890), toPixels(6030)));
}

// Any caption other than exactly "&Open" counts as save mode.
bool frmFTP::isOpenMode() const
{
    return cmdOpen->text() == QLatin1String("&Open");
}

void frmFTP::Form_Load()
{
    m_loaded = true;
    LoadFtpAccountNames(cboAccount);
    if (cboAccount->count() > 0)
        cboAccount->setCurrentIndex(0);
    // Open mode lets several files be picked at once; save mode allows one.
    lstMain->setSelectionMode(isOpenMode() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Returns null for a key no action holds. The callers here dereference the result only for
// "create", "rename" and "delete", which buildControls always adds.
QAction *frmFTP::toolbarButton(const QString &key) const
{
    for (QAction *action : tbMain->actions()) {
        if (action->data().toString() == key)
            return action;
    }
    return nullptr;
}

TransferProgress frmFTP::progress() const
{
    // m_progress is read and written under m_progressMutex; the caller gets a copy.
    std::lock_guard lock(m_progressMutex);
    return m_progress;
}

QString frmFTP::nodeKey(const QTreeWidgetItem *node)
{
    // A null node, or a node without a key, gives an empty string.
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

// Searches the tree breadth-first, level by level, and returns the first node whose key matches
// exactly.
QTreeWidgetItem *frmFTP::nodeByKey(const QString &key) const
{
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tvMain->topLevelItemCount(); ++i)
        pending.append(tvMain->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeFirst();
        if (nodeKey(node) == key)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    return nullptr;
}

QTreeWidgetItem *frmFTP::nodeForFolder(const QString &dir) const
{
    if (QTreeWidgetItem *exact = nodeByKey(dir))
        return exact;
    // The server spells a folder with single slashes, while keys below a
    // login folder of "/" begin with two: the same folder either way.
    static const QRegularExpression slashes(QStringLiteral("/{2,}"));
    // For example, with a login folder of "/", a subfolder "pub" gets the key "/" + "/" + "pub" =
    // "//pub". The server reports "/pub", and collapsing runs of slashes makes both read "/pub".
    const QString wanted = QString(dir).replace(slashes, QStringLiteral("/"));
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tvMain->topLevelItemCount(); ++i)
        pending.append(tvMain->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeFirst();
        if (nodeKey(node).replace(slashes, QStringLiteral("/")) == wanted)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    return nullptr;
}

void frmFTP::addRootNode()
{
    // Rebuilds the tree as one ".." node keyed with the login folder. ListDir then hangs
    // subfolders under whichever node matches the folder being listed.
    tvMain->clear();
    auto *root = new QTreeWidgetItem(tvMain, {QStringLiteral("..")});
    root->setData(0, Qt::UserRole, m_rootDir);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    root->setExpanded(true);
}

void frmFTP::updateDirLabel()
{
    lblDir->setText(cboAccount->currentText() + QStringLiteral(" : ") + GetFtpCurrentDir());
}

// Returns false after a message on each failure, and without a message when the window closed
// during the login. The Browser messages point to the Accounts button and the accounts folder; the
// OnDemand ones are shorter.
bool frmFTP::connectSession(ConnectMessages messages)
{
    const bool browser = messages == ConnectMessages::Browser;
    const QString account = cboAccount->currentText();
    if (account.isEmpty()) {
        Dialogs::MsgBox(browser ? QStringLiteral("Please select an account to access first, or create a "
                                                 "new account by selecting the Accounts button.")
                                : QStringLiteral("Please select an account to access first."),
                        vbCritical, kError);
        return false;
    }
    const QString path = AccountFilePath(account);
    // Refuses a name that IsPlainAccountName rejects before the file is read, and refuses an
    // account file that is missing.
    if (!IsPlainAccountName(account) || !QFileInfo(path).isFile()) {
        if (browser)
            Dialogs::MsgBox(QStringLiteral("There was an error reading the FTP file. Make sure that you "
                                           "have your FTP account files in the directory ")
                                + FtpAccountsFolder(),
                            vbCritical);
        else
            Dialogs::MsgBox(QStringLiteral("There was an error reading the FTP file."), vbOKOnly, AppTitle);
        return false;
    }
    AccountRecord record;
    ReadAccountRecord(path, record);
    m_remoteHost = record.host;
    m_remotePort = QString::number(AccountPort(record));
    m_remoteUser = record.userName;
    // The password is stored Base64-encoded in the account file and decoded here.
    m_remotePassword = Base64Decode(record.password);
    if (m_remoteHost.isEmpty() || m_remotePort.isEmpty() || m_remoteUser.isEmpty() || m_remotePassword.isEmpty()) {
        // The decoded password is not kept when the record is refused.
        m_remotePassword.clear();
        if (browser)
            Dialogs::MsgBox(QStringLiteral("There was an error reading the FTP account. Make sure that you "
                                           "provided a valid FTP URL, FTP Port, Username and Password."),
                            vbInformation, QStringLiteral("FTP Connection"));
        else
            Dialogs::MsgBox(QStringLiteral("There was an error reading the FTP directory."), vbOKOnly, AppTitle);
        return false;
    }
    m_remoteAccount = account;

    // A new session replaces the one that was open.
    CloseFtpClientSession();
    auto session = std::make_shared<FtpSession>();
    const QString host = m_remoteHost;
    const int port = m_remotePort.toInt();
    const QString user = m_remoteUser;
    const QString password = m_remotePassword;
    // The login works from the copies taken by the lambda; the member holding the password is
    // emptied before the call starts.
    m_remotePassword.clear();
    // m_loggingIn lets done() abort this login while it is still running.
    m_loggingIn = session;
    ++m_busy;
    const FtpSession::Result result = RunFtpWork(
        [session, host, port, user, password] { return session->open(host, port, user, password); });
    --m_busy;
    m_loggingIn.reset();
    if (!result.ok) {
        if (m_cancelled)
            return false;
        // A server that refused the login says so in its reply (530): the
        // message tells the person what to change.
        const QString response = result.response.trimmed();
        // For example, a reply of "530 Login incorrect.\n..." adds "(530 Login incorrect.)" to the
        // message. Any other reply adds nothing.
        const QString refused = response.startsWith(QLatin1String("530"))
                                    ? QStringLiteral("\n\nThe server refused the user name or password (")
                                          + response.section(QLatin1Char('\n'), 0, 0).trimmed() + QStringLiteral(").")
                                    : QString();
        // An invalid URL or an internal error gets the short message without the refusal text.
        if (result.error == FtpErrors::kInvalidUrl || result.error == FtpErrors::kInternalError)
            Dialogs::MsgBox(browser ? QStringLiteral("Unable to connect to the server.")
                                    : QStringLiteral("Unable to connect. Make sure that you opened a valid "
                                                     "account, and your session is still active."),
                            vbCritical, kError);
        else
            Dialogs::MsgBox(browser ? QStringLiteral("Unable to connect. Make sure that you are connected to "
                                                     "the Internet, and you provided a valid FTP destination, "
                                                     "username and password. Use the 'Accounts' button to "
                                                     "manage FTP accounts")
                                          + refused
                                    : QStringLiteral("Unable to connect. Make sure that you are connected to "
                                                     "the Internet, you selected a valid account, and your "
                                                     "session is still active.")
                                          + refused,
                            vbCritical, kError);
        return false;
    }
    if (m_cancelled)
        return false; // the window closed meanwhile; the new session ends here
    // Only a successful login that was not cancelled becomes the shared client session.
    FtpClientSession() = session;
    m_sessionAccount = account;
    return true;
}

void frmFTP::cmdConnect_Click()
{
    // Clears a cancel left over from an earlier close, so this login's results are reported.
    m_cancelled = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool connected = connectSession(ConnectMessages::Browser);
    if (connected) {
        // The folder the server puts the login in becomes the tree's root. The empty argument then
        // makes ListDir list that same folder.
        m_rootDir = GetFtpCurrentDir();
        addRootNode();
        ListDir(QString());
        for (const char *key : {"create", "rename", "delete"})
            toolbarButton(QString::fromLatin1(key))->setEnabled(true);
    } else if (!FtpConnected()) {
        // The session that was open ended with the failed login: its folders
        // and files no longer belong to any connection.
        m_rootDir.clear();
        tvMain->clear();
        lstMain->clear();
        txtFile->clear();
        lblDir->clear();
    }
    QApplication::restoreOverrideCursor();
    // The window may have been closed during the login; the deferred unload runs now that no call
    // is counted.
    finishPendingUnload();
}

void frmFTP::ListDir(const QString &dirGiven)
{
    // Clears the list, so no files stay on view without a connection.
    if (!FtpConnected()) {
        lstMain->clear();
        Dialogs::MsgBox(QString::fromUtf8(kNotConnectedForListing), vbCritical, kError);
        return;
    }
    // An empty argument means the server's current folder. The folder chosen here is also the one
    // whose tree node receives the subfolders.
    const QString dir = dirGiven.isEmpty() ? GetFtpCurrentDir() : dirGiven;
    const auto session = FtpClientSession();
    // The Filter box's text goes to the server's listing as its pattern.
    const QString pattern = txtFilter->text();
    std::vector<FtpListing::Entry> entries;
    ++m_busy;
    const FtpSession::Result result = RunFtpWork(
        [session, pattern, &entries] { return session->list(pattern, entries); });
    --m_busy;
    const FtpSession::Limits limits = session->limits();
    // A listing stopped at the size limit takes the success branch, so the entries received up to
    // the limit are shown.
    if (!result.ok && !result.listingTooLarge) {
        // A listing that failed leaves the rows that were shown. The cause
        // goes to the assistant pane; a server that refused the listing has
        // said why there, one that sent it too slowly is told so, and one
        // that cannot be reached gets the listing's own not-connected
        // message (not the upload's).
        if (!m_cancelled && result.error != FtpErrors::kOperationCancelled) {
            WriteFtpErrorReport(*m_host, result.error, QStringLiteral("ListDir"), result.response);
            if (result.error == FtpErrors::kTimeout)
                Dialogs::MsgBox(QStringLiteral("The listing of the folder was stopped: the server sent it too slowly "
                                               "(less than %1 bytes a second for %2 seconds).")
                                    .arg(limits.lowSpeedBytes)
                                    .arg(limits.lowSpeedSeconds),
                                vbCritical, kError);
            else if (result.error != FtpErrors::kExtendedError)
                Dialogs::MsgBox(QString::fromUtf8(kNotConnectedForListing), vbCritical, kError);
        }
    } else {
        // The list is rebuilt only here, so a failed listing leaves the earlier rows in place.
        lstMain->clear();
        for (const FtpListing::Entry &entry : entries) {
            if (!entry.isFolder()) {
                // Files go to the list; folders become tree nodes under the listed folder.
                QTreeWidgetItem *row = lstMain->addItem(entry.name);
                // The editor's picture of the file's type; a key the list
                // holds no picture for gets the plain page.
                if (!lstMain->setItemSmallIcon(row, m_host->FileIcon(entry.name)))
                    lstMain->setItemSmallIcon(row, 1);
                // Columns 1 to 3 hold the size in bytes, the created time and the modified time.
                row->setText(1, QString::number(entry.size));
                row->setText(2, FileTimeToLocalDate(entry.created));
                row->setText(3, FileTimeToLocalDate(entry.modified));
                continue;
            }
            QTreeWidgetItem *parent = nodeForFolder(dir);
            // A folder entry is dropped when no node stands for the listed folder, for example
            // after the tree was cleared.
            if (!parent)
                continue;
            const QString key = nodeKey(parent) + QLatin1Char('/') + entry.name;
            // Listing the same folder again does not add its subfolders a second time.
            if (nodeByKey(key))
                continue;
            auto *node = new QTreeWidgetItem(parent, {entry.name});
            node->setData(0, Qt::UserRole, key);
            node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            node->setExpanded(true);
        }
    }
    updateDirLabel();
    if (result.listingTooLarge && !m_cancelled) {
        // The folder holds more than the browser takes in: what came until
        // the limit is shown, and the person is told why the rest is not.
        WriteFtpErrorReport(*m_host, result.error, QStringLiteral("ListDir"), result.response);
        // The byte limit is shown in MB with three significant digits; for example, 3145728 bytes
        // / 1048576 shows "3".
        Dialogs::MsgBox(QStringLiteral("The listing of the folder was stopped at %1 entries (or %2 MB): the "
                                       "folder holds more than the browser shows. The entries received until "
                                       "then are listed; use the Filter to list fewer.")
                            .arg(limits.listingLines)
                            .arg(double(limits.listingBytes) / (1 << 20), 0, 'g', 3),
                        vbExclamation, kError);
    }
}

void frmFTP::tvMain_NodeClick(QTreeWidgetItem *node)
{
    // A null node falls back to the tree's current item, and nothing happens when there is none
    // either.
    if (!node)
        node = tvMain->currentItem();
    if (!node)
        return;
    tvMain->setCurrentItem(node);
    node->setExpanded(true);
    // Deletes the node's children so that the listing below rebuilds them from the server.
    qDeleteAll(node->takeChildren());
    const QString key = nodeKey(node);
    if (const auto session = FtpClientSession()) {
        ++m_busy;
        // The result of the change of folder is not checked; the listing below uses the node's key
        // directly.
        RunFtpWork([session, key] { return session->changeDirectory(key); });
        --m_busy;
    }
    updateDirLabel();
    ListDir(key);
    finishPendingUnload();
}

// At the login folder the whole tree is rebuilt. Below it the tree is kept, and only new
// subfolders of the current folder are added.
void frmFTP::RefreshView()
{
    if (GetFtpCurrentDir() == m_rootDir)
        addRootNode();
    ListDir(QString());
    finishPendingUnload();
}

void frmFTP::lstMain_Click()
{
    QStringList names;
    // Names are collected in list order, not in the order they were selected, and each is quoted
    // so a name with spaces stays one name.
    for (int i = 0; i < lstMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstMain->topLevelItem(i);
        if (row->isSelected())
            names.append(QuoteText(row->text(0)));
    }
    txtFile->setText(names.join(QLatin1Char(' ')));
}

void frmFTP::lstMain_DblClick()
{
    if (!FtpConnected()) {
        Dialogs::MsgBox(QStringLiteral("Error: You are not connected."), vbCritical, kError);
        return;
    }
    // Does nothing without a current row; otherwise it does what the action button does.
    if (lstMain->currentItem())
        cmdOpen_Click();
}

void frmFTP::done(int result)
{
    // While a call runs, the session is not closed under it: both sessions are aborted and the
    // window hides at once. The unload waits for finishPendingUnload.
    if (m_busy > 0) {
        // The running transfer ends as cancelled; the window unloads when it
        // has returned.
        m_cancelled = true;
        m_unloadPending = true;
        if (const auto session = FtpClientSession())
            session->abort();
        if (m_loggingIn)
            m_loggingIn->abort();
        QDialog::done(result);
        return;
    }
    unloadNow();
    QDialog::done(result);
}

void frmFTP::unloadNow()
{
    // Only the session and the views are cleared; the window object stays and is reused. Clearing
    // m_loaded makes the next instance() call run Form_Load again.
    CloseFtpClientSession();
    m_loaded = false;
    m_unloadPending = false;
    tvMain->clear();
    lstMain->clear();
    lblDir->clear();
    for (const char *key : {"create", "rename", "delete"})
        toolbarButton(QString::fromLatin1(key))->setEnabled(false);
}

void frmFTP::finishPendingUnload()
{
    // In nested calls, such as tvMain_NodeClick reaching ListDir, m_busy drops back to 0 between
    // server calls. This check makes the unload wait until no call is counted.
    if (m_unloadPending && m_busy == 0)
        unloadNow();
}

} // namespace Dalvex
