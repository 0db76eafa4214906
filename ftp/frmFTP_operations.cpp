/*
 * Builds the FTP window's File and Edit menus and carries out its server commands: rename, create
 * a folder, and delete files or a folder. Menu items and Escape act only when the matching toolbar
 * or command button is enabled, and toolbar commands are dispatched by key string in
 * tbMain_ButtonClick. Each server call goes through runOnSession, which hands it to RunFtpWork and
 * counts nesting in m_busy. After a call each command checks m_cancelled: when it is set, the
 * command only calls finishPendingUnload; otherwise it refreshes the view or reports the error.
 */
#include "ftp/frmFTP.h"

#include "core/frmInput.h"
#include "ftp/FtpWork.h"
#include "ftp/frmAccount.h"
#include "platform/ListView.h"
#include "platform/ftp/FtpErrors.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace Dalvex {

namespace {

// This hint is shown by both the rename prompt and the new-directory prompt.
const QString kAcceptHint = QStringLiteral("Press OK to accept changes");

} // namespace

void frmFTP::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    mnuAccounts = file->addAction(QStringLiteral("&Accounts"));
    mnuAccounts->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    file->addSeparator();
    mnuConnect = file->addAction(QStringLiteral("&Connect"));
    mnuConnect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuRefresh = file->addAction(QStringLiteral("&Refresh"));
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("&Exit"));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    mnuNewdir = edit->addAction(QStringLiteral("&Create Directory"));
    edit->addSeparator();
    mnuRename = edit->addAction(QStringLiteral("&Rename"));
    mnuRename->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuDelete = edit->addAction(QStringLiteral("&Delete"));

    // The window holds the shortcuts too, so they act wherever the focus is;
    // a text box that has the focus keeps Ctrl+A and Ctrl+C for itself.
    for (QAction *action : {mnuAccounts, mnuConnect, mnuRefresh, mnuExit, mnuNewdir, mnuRename, mnuDelete}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    // Each menu item checks the toolbar button with the same key, so the menu and toolbar agree. A
    // missing button makes the item do nothing.
    connect(mnuAccounts, &QAction::triggered, this,
            [this] { runIfEnabled(toolbarButton(QStringLiteral("setup")), QStringLiteral("setup")); });
    connect(mnuConnect, &QAction::triggered, this, [this] {
        if (cmdConnect->isEnabled())
            cmdConnect_Click();
    });
    connect(mnuRefresh, &QAction::triggered, this,
            [this] { runIfEnabled(toolbarButton(QStringLiteral("refresh")), QStringLiteral("refresh")); });
    connect(mnuExit, &QAction::triggered, this, [this] {
        if (cmdCancel->isEnabled())
            cmdCancel_Click();
    });
    connect(mnuNewdir, &QAction::triggered, this,
            [this] { runIfEnabled(toolbarButton(QStringLiteral("create")), QStringLiteral("create")); });
    connect(mnuRename, &QAction::triggered, this,
            [this] { runIfEnabled(toolbarButton(QStringLiteral("rename")), QStringLiteral("rename")); });
    connect(mnuDelete, &QAction::triggered, this,
            [this] { runIfEnabled(toolbarButton(QStringLiteral("delete")), QStringLiteral("delete")); });
}

void frmFTP::runIfEnabled(QAction *button, const QString &key)
{
    // button may be null; then nothing runs.
    if (button && button->isEnabled())
        tbMain_ButtonClick(key);
}

void frmFTP::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape is handled. It is consumed even when Cancel is disabled, so QDialog's own
    // Escape handling never rejects the window in that state.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cmdCancel->isEnabled())
            cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmFTP::cmdCancel_Click()
{
    // The progress bar is cleared before the window is rejected.
    PB->setValue(0);
    reject();
}

void frmFTP::tbMain_ButtonClick(const QString &key)
{
    // An unknown key does nothing.
    if (key == QLatin1String("setup"))
        frmAccount::ShowAccounts(this, cboAccount);
    else if (key == QLatin1String("refresh"))
        RefreshView();
    else if (key == QLatin1String("rename"))
        renameFile();
    else if (key == QLatin1String("create"))
        createDirectory();
    else if (key == QLatin1String("delete"))
        deleteSelection();
}

FtpSession::Result frmFTP::runOnSession(const std::function<FtpSession::Result(FtpSession &)> &call)
{
    // Holding a shared_ptr copy keeps the session alive for the whole call. A missing or closed
    // session yields a failed Result with kInvalidHandle, and no work runs.
    const std::shared_ptr<FtpSession> session = FtpClientSession();
    if (!session || !session->isOpen()) {
        FtpSession::Result none;
        none.error = FtpErrors::kInvalidHandle;
        return none;
    }
    // m_cancelled is cleared only by the outermost call. A cancel raised during one call therefore
    // stays visible to later calls until the busy count falls back to zero.
    if (m_busy == 0)
        m_cancelled = false;
    ++m_busy;
    const FtpSession::Result result = RunFtpWork([session, call] { return call(*session); });
    --m_busy;
    return result;
}

void frmFTP::renameFile()
{
    // Renames the list's current item, whether or not other rows are selected.
    const QTreeWidgetItem *current = lstMain->currentItem();
    if (!current)
        return;
    const QString from = current->text(0);
    const QString to = frmInput::GetInput(QStringLiteral("Please enter the new filename."),
                                          QStringLiteral("Rename File"), from, kAcceptHint);
    // An empty answer ends the command without a server call.
    if (to.isEmpty())
        return;
    const FtpSession::Result result = runOnSession(
        [from, to](FtpSession &session) { return session.rename(from, to); });
    // After a cancel, no refresh and no error message.
    if (m_cancelled) {
        finishPendingUnload();
        return;
    }
    if (result.ok)
        RefreshView();
    else
        ReportFtpError(*m_host, result.error, QStringLiteral("Rename"), result.response);
    finishPendingUnload();
}

void frmFTP::createDirectory()
{
    const QString name = frmInput::GetInput(QStringLiteral("Please enter the new Directory's title."),
                                            QStringLiteral("New Directory"), QString(), kAcceptHint);
    if (name.isEmpty())
        return;
    // An empty name ends the command before this point.
    const FtpSession::Result result = runOnSession([name](FtpSession &session) { return session.makeDirectory(name); });
    if (m_cancelled) {
        finishPendingUnload();
        return;
    }
    if (result.ok)
        RefreshView();
    else
        ReportFtpError(*m_host, result.error, QStringLiteral("Create Directory"), result.response);
    finishPendingUnload();
}

void frmFTP::deleteSelection()
{
    // The selected files, when there are any; otherwise the selected folder.
    // The tree's node marks where the user is browsing, so it is removed only
    // when no file is chosen, and leaves the tree only when the server
    // removed the folder.
    QStringList files;
    // The names come from the first column of every selected top-level row.
    for (int i = 0; i < lstMain->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lstMain->topLevelItem(i);
        if (row->isSelected())
            files.append(row->text(0));
    }
    const QTreeWidgetItem *node = tvMain->currentItem();
    // A folder is chosen only when no file row is selected and the tree's current node is itself
    // selected.
    const QString folder = files.isEmpty() && node && node->isSelected() ? nodeKey(node) : QString();
    if (!files.isEmpty()) {
        // This call's result is not examined; the refresh below shows what the server now holds.
        runOnSession([files](FtpSession &session) { return session.removeFiles(files); });
    } else if (!folder.isEmpty()) {
        const FtpSession::Result removed = runOnSession(
            [folder](FtpSession &session) { return session.removeDirectory(folder); });
        if (removed.ok && !m_cancelled) {
            // The node is looked up again by its key after the call. If it is no longer there, the
            // tree is left as it is.
            if (QTreeWidgetItem *gone = nodeByKey(folder)) {
                QTreeWidgetItem *parent = gone->parent();
                // Deleting the item also takes it and its children out of the tree.
                delete gone;
                // The folder the user was in is gone: go up to its parent.
                if (parent) {
                    const QString up = nodeKey(parent);
                    tvMain->setCurrentItem(parent);
                    // The server is moved to the parent folder so that the refresh lists where the
                    // tree now points.
                    runOnSession([up](FtpSession &session) { return session.changeDirectory(up); });
                }
            }
        }
    }
    // This check covers every path above, including the nested calls.
    if (m_cancelled) {
        finishPendingUnload();
        return;
    }
    RefreshView();
}

} // namespace Dalvex
