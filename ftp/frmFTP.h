#pragma once

#include "ftp/FtpAccounts.h"
#include "ftp/modFTP.h"

#include <QDialog>

#include <mutex>
#include <optional>

class ListView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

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
    // The one browser window (created on first use unless `create` is false).
    static frmFTP *instance(bool create = true);
    // Ends the session and hides the window; a running transfer is cancelled.
    static void UnloadBrowser();

    // The "open_from_ftp" command: open mode, shown modeless over `owner`.
    static void OpenFromFtp(QWidget *owner);
    // The "save_to_ftp" command: save mode for the bytes of the document in
    // `slot`, shown modal over `owner`.
    static void SaveToFtp(QWidget *owner, const QByteArray &bytes, int slot);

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

    QString RootDir() const { return m_rootDir; }
    QString RemoteAccount() const { return m_remoteAccount; }
    QTreeWidgetItem *nodeByKey(const QString &key) const;
    static QString nodeKey(const QTreeWidgetItem *node);
    QAction *toolbarButton(const QString &key) const;
    TransferProgress progress() const;
    bool transferRunning() const { return m_busy > 0; }

signals:
    // A toolbar button whose operation another part of the window carries out.
    void toolbarClicked(const QString &key);

public slots:
    void done(int result) override;

private:
    explicit frmFTP(QWidget *parent = nullptr);
    void buildControls();

    enum class ConnectMessages { Browser, OnDemand };
    bool connectSession(ConnectMessages messages);
    void ListDir(const QString &dir);
    void addRootNode();
    void updateDirLabel();
    std::optional<QByteArray> DownloadFtpFile(const QString &name);
    bool UploadFtpFile(const QString &name);
    void showProgress(const QString &captionPrefix);
    void unloadNow();
    void finishPendingUnload();

    QString m_remoteHost;
    QString m_remotePort;
    QString m_remoteUser;
    QString m_remotePassword;
    QString m_remoteAccount;
    QString m_sessionAccount;  // the account the open session logged in with
    QString m_rootDir;
    bool m_loaded = false;
    int m_busy = 0;
    bool m_cancelled = false;
    bool m_unloadPending = false;
    mutable std::mutex m_progressMutex;
    TransferProgress m_progress;
};
