#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <functional>

class ListView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class WebBrowserControl;

namespace Dalvex {

class PaneHost;
class WelcomeLink;

// The welcome dialog: the start dialog of the editor and its way into new
// work (a local welcome page, new projects from templates, new documents by
// type), with four links, a tip of the day and the start-up check box. It is
// made on demand over the main window that hosts it and unloads itself
// whenever it closes.
class frmWelcomeMain : public QDialog
{
    Q_OBJECT
public:
    enum Pane { WelcomePane = 1, NewProjectPane = 2, NewFilePane = 3 };
    enum Command {
        CreateProjectCommand = 0,
        OpenDocumentCommand,
        OpenFromFtpCommand,
        OpenProjectFolderCommand,
        HelpCommand,
        CancelCommand
    };

    explicit frmWelcomeMain(PaneHost &host, QWidget *parent = nullptr);
    ~frmWelcomeMain() override;

    // Each opens the dialog on its pane and returns when it has closed; with
    // Explicit false and the start-up check box off, a new text document
    // opens instead and the dialog is never seen.
    Q_INVOKABLE void ShowWelcome(bool Explicit);
    Q_INVOKABLE void ShowNewProj(bool Explicit);
    Q_INVOKABLE void ShowNewFile(bool Explicit);
    void Init(bool Explicit, int pane);

    // Reads the tips (one a line) and shows one drawn at random; false when
    // there is no such file.
    bool LoadTips(const QString &sFile);
    void DisplayCurrentTip();
    // The New Project pane: templates, and the project made from the boxes.
    void LoadFolders();
    bool CreateProject();
    void LoadFiles();
    Q_INVOKABLE void SetBackGround(const QVariant &) {}

    // The pane list's entry chosen (1 to 3), as a click on it does.
    void choosePane(int pane);
    int currentPane() const;
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFolder_Click();
    void runCommand(int command);
    // The New File list's selected type is created once the dialog closes.
    void createSelectedDocument();

    // Replaces the source of random fractions in [0, 1) (tests).
    static void setRandomSource(std::function<double()> source);

    const QStringList &tips() const { return m_tips; }
    int currentTip() const { return m_currentTip; }
    bool wasShown() const { return m_shown; }

    QListWidget *lstPane() const { return m_lstPane; }
    QListWidget *lstNew() const { return m_lstNew; }
    ListView *lstFiles() const { return m_lstFiles; }
    QLineEdit *txtName() const { return m_txtName; }
    QLineEdit *txtFolder() const { return m_txtFolder; }
    QLineEdit *txtUrl() const { return m_txtUrl; }
    QPlainTextEdit *txtInfo() const { return m_txtInfo; }
    QLabel *lblTipText() const { return m_lblTipText; }
    QLabel *lblPane() const { return m_lblPane; }
    QCheckBox *chkLoadTipsAtStartup() const { return m_chkStartup; }
    QStackedWidget *picHome() const { return m_picHome; }
    WebBrowserControl *wbHome() const { return m_wbHome; }
    WelcomeLink *lblCommand(int command) const;

signals:
    // The welcome page was put into the browser control (the address).
    void welcomePageRequested(const QString &path);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLeftColumn();
    void buildProjectPage(QWidget *page);
    void buildButtons();
    void showTemplateInfo(const QListWidgetItem *item);
    // The template OK makes a project from: the selected one, else the current one.
    QListWidgetItem *chosenTemplate() const;
    // Shows the pane's page and its heading; false for no such pane.
    bool showPane(int pane);
    // Closes the dialog for good; `then` runs once it is closed.
    void finish(std::function<void()> then = {});
    // A scripted answer in place of the user: Cancel, OK, "OK <pane>".
    void answer(const QString &text);
    // The steps after the dialog closed.
    void afterClose();
    static QString defaultProjectFolder();

    PaneHost &m_host;
    QListWidget *m_lstPane = nullptr;
    QLabel *m_lblPane = nullptr;
    QStackedWidget *m_picHome = nullptr;
    QWidget *m_homePage = nullptr;
    WebBrowserControl *m_wbHome = nullptr;
    QListWidget *m_lstNew = nullptr;
    QPlainTextEdit *m_txtInfo = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtFolder = nullptr;
    QLineEdit *m_txtUrl = nullptr;
    ListView *m_lstFiles = nullptr;
    QLabel *m_lblTipText = nullptr;
    QCheckBox *m_chkStartup = nullptr;
    QList<WelcomeLink *> m_links;
    QStringList m_tips;
    int m_currentTip = 0;
    bool m_shown = false;
    bool m_closing = false;
    std::function<void()> m_afterClose;
};

} // namespace Dalvex
