#pragma once

#include "languages/LangProps.h"

#include <QDialog>

#include <array>

class ListView;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabBar;
class QWidget;
class SourceView;

namespace Dalvex {

class LanguageHost;

struct LanguageFileRecord;

// "Edit Language": edits one language definition (its attributes, the
// values of its thirteen properties, its file extensions and its Run
// commands) and writes it into the language folder under the language's
// name. The Language Manager drives it through DoAction; the manager's list
// is refreshed through ListChanged. The property values can also be filled
// from a language registered with the source views ("Import >>").
class frmLangDef : public QDialog
{
    Q_OBJECT
public:
    // Definitions are saved in `languageFolder`; the host shows the command
    // dialog's help.
    frmLangDef(const QString &languageFolder, LanguageHost *host, QWidget *parent = nullptr);

    // "new" shows the dialog modal for a new definition; "edit" reads the
    // file (a full path) and shows the dialog modal; "delete" asks, deletes
    // the file and never shows the dialog. The word is taken in any letter
    // case. Returns when the dialog is done.
    Q_INVOKABLE void DoAction(const QString &action, const QString &file = QString());
    // Fills the property list, the values and the import box.
    Q_INVOKABLE void DoInit();

    // Writes the dialog's state to a definition file (full path), the values
    // box's text first committed to its property; false when it cannot be written.
    Q_INVOKABLE bool SaveToFile(const QString &fileName);
    // Reads a definition file into the dialog and shows the first property;
    // false, with the dialog unchanged, when it cannot be read.
    Q_INVOKABLE bool LoadFromFile(const QString &fileName);

    // The dialog while DoAction shows it (tests and scripts answer it).
    static frmLangDef *loaded();

    // The definition file given to DoAction ("" for "new").
    QString definitionFile() const { return m_file; }
    // The values of a property (LangProps row), as the hidden list holds them.
    QString PropertyValues(int row) const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdImp_Click();
    void cmdDoImp_Click();
    // Shows the values, tooltip and hint of the property chosen in cmbProp.
    void cmbProp_Click();
    // Stores the values box's text with the property chosen in cmbProp.
    void txtValues_Validate();
    void tbMain_Click();

    // The dialog's height: normal, and while the import strip shows.
    static constexpr int kHeightTwips = 4665;
    static constexpr int kImportHeightTwips = 5380;

    QTabBar *tbMain = nullptr;
    std::array<QFrame *, 3> fr{};
    QLineEdit *txtName = nullptr;
    QLineEdit *txtCreated = nullptr;
    QComboBox *cmbStyle = nullptr;
    QPlainTextEdit *txtDes = nullptr;
    QCheckBox *chkLang = nullptr;
    QCheckBox *chkBreak = nullptr;
    QComboBox *cmbProp = nullptr;
    QPlainTextEdit *txtValues = nullptr;
    QPlainTextEdit *txtExt = nullptr;
    ListView *lstCom = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdImp = nullptr;
    QWidget *picImp = nullptr;
    QComboBox *cmbBase = nullptr;
    QPushButton *cmdDoImp = nullptr;
    QStatusBar *sB = nullptr;
    SourceView *cMax = nullptr;

signals:
    // The definitions in the language folder changed (or may have): the
    // manager refills its list.
    void ListChanged();

private:
    void buildControls();
    QWidget *buildAttributesFrame();
    QWidget *buildDefinitionFrame();
    QWidget *buildFilesFrame();
    void setHeightTwips(int twips);
    void setStatusText(const QString &text);
    void deleteDefinition(const QString &file);
    // OK's checks of the name; false after the message that refused it.
    bool nameAccepted(const QString &name, bool isNew);
    LanguageFileRecord record() const;
    void showRecord(const LanguageFileRecord &record);
    void importFrom(const QString &language);

    QString m_languageFolder;
    LanguageHost *m_host;
    QString m_action;
    QString m_file;
    // The hidden property list: the values of each LangProps row.
    std::array<QString, kLangPropCount> m_values;
};

} // namespace Dalvex
