#pragma once

#include "ftp/FtpAccounts.h"
#include "ftp/FtpHost.h"
#include "ftp/modFTP.h"
#include "platform/ImageList.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ListView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Dalvex {

// The largest file a download fetches: the largest the editor opens from
// disk (SourceView::kLargestFile).
inline constexpr qint64 kLargestFtpDownload = qint64(512) << 20;

// The FTP browser: pick an account, connect, walk the server's folders in a
// tree, see the files of the current folder, and open remote files as
// documents bound to their server ("&Open" on the action button) or save the
// active document to the server (any other caption). One instance; the
// entry commands show it modeless to open and modal to save. Transfers run
// off the user-interface thread while the window shows their progress;
// closing the window cancels a running transfer and ends the session.
class frmFTP : public QDialog
{
    Q_OBJECT
public:
    // The one browser window, created on first use; it serves the host of
    // the latest call.
    static frmFTP *instance(FtpHost &host);
    // The browser window when one exists; null otherwise.
    static frmFTP *existing();
    // Ends the session and hides the window; a running transfer is cancelled.
    static void UnloadBrowser();

    // The "open_from_ftp" command: open mode, shown modeless over `owner`.
    static void OpenFromFtp(FtpHost &host, QWidget *owner);
    // The "save_to_ftp" command: save mode for the bytes of the document in
    // `slot`, shown modal over `owner`.
    static void SaveToFtp(FtpHost &host, QWidget *owner, const QByteArray &bytes, int slot);

    ~frmFTP() override;

    // The text to upload in save mode, and the slot of its document.
    QByteArray SaveString;
    int ActiveDocIndex = 0;

    bool isOpenMode() const;
    void Form_Load();

    // Event handlers (the controls are wired to them; tests call them too).
    void cmdConnect_Click();
    void cmdOpen_Click();
    void lstMain_Click();
    void lstMain_DblClick();
    void tvMain_NodeClick(QTreeWidgetItem *node);
    void RefreshView();
    // The toolbar's operations by button key: "setup", "refresh", "rename",
    // "create", "delete"; any other key does nothing.
    void tbMain_ButtonClick(const QString &key);
    // The Close button (also "&Exit" and Esc): the progress bar to 0, then
    // the window closes, which ends the session.
    void cmdCancel_Click();

    // Layout, in twips measured from the window's outer left edge: the tree
    // left of the splitter, the list right of it. The tree and the list stay
    // 1500 from either edge; the drag bar may go to 500.
    void SizeControls(int x);
    int WidthTwips() const;
    int treeWidthTwips() const { return m_treeWidth; }
    int splitterLeftTwips() const { return m_splitterLeft; }
    int listLeftTwips() const { return m_listLeft; }
    int listWidthTwips() const { return m_listWidth; }
    int dragBarLeftTwips() const { return m_barLeft; }
    bool SplitterMoving() const { return m_splitterMoving; }
    // The splitter's mouse events; `xInImage` is in twips from its left.
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(int xInImage);
    void imgSplitter_MouseUp();

    // Controls.
    QComboBox *cboAccount = nullptr;
    QPushButton *cmdConnect = nullptr;
    QLineEdit *txtFilter = nullptr;
    QToolBar *tbMain = nullptr;
    QTreeWidget *tvMain = nullptr;
    ListView *lstMain = nullptr;
    QLineEdit *txtFile = nullptr;
    QProgressBar *PB = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdCancel = nullptr;
    QCheckBox *chkClose = nullptr;
    QLabel *lblDir = nullptr;
    // The pictures of the tree and the list (FtpFileIcons).
    ImageList imlNavigate;
    QWidget *imgSplitter = nullptr;
    QWidget *picSplitter = nullptr;

    // Menus.
    QAction *mnuAccounts = nullptr;
    QAction *mnuConnect = nullptr;
    QAction *mnuRefresh = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuNewdir = nullptr;
    QAction *mnuRename = nullptr;
    QAction *mnuDelete = nullptr;

    QString RootDir() const { return m_rootDir; }
    QString RemoteAccount() const { return m_remoteAccount; }
    QTreeWidgetItem *nodeByKey(const QString &key) const;
    // The node of a folder: by its key, else by the same path spelled with
    // single slashes.
    QTreeWidgetItem *nodeForFolder(const QString &dir) const;
    static QString nodeKey(const QTreeWidgetItem *node);
    QAction *toolbarButton(const QString &key) const;
    TransferProgress progress() const;
    bool transferRunning() const { return m_busy > 0; }

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmFTP(FtpHost &host, QWidget *parent);
    void buildControls();
    void buildMenus(QMenuBar *bar);
    QWidget *buildSplitArea();
    void placePanes();
    int toPixels(int twips) const;
    int toTwips(int pixels) const;

    // The toolbar's server operations.
    void renameFile();
    void createDirectory();
    void deleteSelection();
    // Runs one server call off the user-interface thread, after any call
    // already running on the session.
    FtpSession::Result runOnSession(const std::function<FtpSession::Result(FtpSession &)> &call);
    void runIfEnabled(QAction *button, const QString &key);

    enum class ConnectMessages { Browser, OnDemand };
    bool connectSession(ConnectMessages messages);
    void ListDir(const QString &dir);
    void addRootNode();
    void updateDirLabel();
    // Fetches a remote file into its local copy; the copy's path, or nothing
    // when the download failed (reported) or was cancelled.
    std::optional<QString> DownloadFtpFile(const QString &name);
    bool UploadFtpFile(const QString &name);
    void showProgress(const QString &captionPrefix);
    void unloadNow();
    void finishPendingUnload();

    QString m_remoteHost;
    QString m_remotePort;
    QString m_remoteUser;
    QString m_remotePassword;
    QString m_remoteAccount;
    QString m_sessionAccount; // the account the open session logged in with
    // The session that is logging in, until it is the browser's: Close ends
    // its login as it ends any other operation.
    std::shared_ptr<FtpSession> m_loggingIn;
    QString m_rootDir;
    bool m_loaded = false;
    int m_busy = 0;
    bool m_cancelled = false;
    bool m_unloadPending = false;
    QWidget *m_splitArea = nullptr;
    int m_treeWidth = 2655;
    int m_splitterLeft = 2655;
    int m_listLeft = 2745;
    // The editor the browser opens downloads in and reports to.
    FtpHost *m_host;
    int m_listWidth = 5130;
    int m_barLeft = 2655;
    bool m_splitterMoving = false;
    mutable std::mutex m_progressMutex;
    TransferProgress m_progress;
};

} // namespace Dalvex
