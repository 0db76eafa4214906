#pragma once

#include <QDialog>
#include <QPointer>

class FolderFileTree;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Dalvex {

// "Export File To Library": asks for a folder and a name in one step, either
// in the library (the export commands) or anywhere on the computer (a new
// project's folder and name). It only returns the choice; the callers make
// the files or folders. The folder of the last OK stays with the instance.
class frmDir : public QDialog
{
    Q_OBJECT
public:
    // Library mode shows the tree of `libraryFolder`.
    explicit frmDir(const QString &libraryFolder, QWidget *parent = nullptr);
    ~frmDir() override;

    // Shows the dialog modally and returns the name typed (untrimmed), or ""
    // when the user cancelled; `LibPath` receives the chosen folder, ending
    // in "/" (after a Cancel: the folder of this instance's last OK). In
    // library mode the caption and labels keep their own texts and only
    // `IfSel` changes the caption; otherwise the caller's texts are shown.
    Q_INVOKABLE QString GetLibPath(QString &LibPath, const QString &FormCaption, const QString &Desc,
                                   const QString &BottomCap, bool IfSel, bool ForLibrary);

    static const QString kInvalidName;

    // The workdesk's library tree, whose selection the library mode starts
    // from; null (or gone) starts from the library's root.
    void setLibraryTree(FolderFileTree *library);

    FolderFileTree *fftMain() const { return m_fftMain; }
    QLabel *lblCaption() const { return m_lblCaption; }
    QLabel *lblName() const { return m_lblName; }
    QLineEdit *txtMain() const { return m_txtMain; }
    QPushButton *cmdNew() const { return m_cmdNew; }
    QPushButton *OKButton() const { return m_okButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

    // A name the dialog accepts: not blank, not "." or "..", no "/".
    static bool isValidName(const QString &name);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The fixed size: as drawn, or larger so that every text shows whole.
    void fitToTexts();
    void Form_Load();
    void preselectLibraryFolder();
    void OKButton_Click();

    FolderFileTree *m_fftMain = nullptr;
    QPointer<FolderFileTree> m_library;
    QLabel *m_lblCaption = nullptr;
    QLabel *m_lblName = nullptr;
    QLineEdit *m_txtMain = nullptr;
    QPushButton *m_cmdNew = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_forLibrary = true;
    QString m_libraryFolder;
    bool m_treeFocusPending = false;
    QString m_chosenName;
    QString m_chosenFolder;
};

} // namespace Dalvex
