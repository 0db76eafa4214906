// The Edit Language dialog's actions: opening, writing, reading and
// deleting a definition, and its OK and Cancel.
#include "languages/frmLangDef.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "languages/DefinitionFolder.h"
#include "languages/LanguageFile.h"
#include "languages/LanguageLoader.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace Dalvex {

namespace {

// Holds the dialog that DoAction is running modally, for loaded() to return. QPointer becomes null
// by itself once that dialog is destroyed, so loaded() never hands back a deleted dialog.
QPointer<frmLangDef> &shownDialog()
{
    static QPointer<frmLangDef> dialog;
    return dialog;
}

// Shown by nameAccepted when the chosen name belongs to another definition or to a language
// already in the menu.
const QString kAlreadyExists = QStringLiteral(
    "Language already exists. Kindly specify a different name for your language.");

// What OK says when a name cannot be written: its own text for each action.
QString writeRefusal(bool isNew)
{
    return isNew ? QStringLiteral("Unable to write the definition. The name of the language contains invalid "
                                  "characters. Try changing the name of the language")
                 : QStringLiteral("Unable to write the definition. Try changing the name");
}

// A check box's value as the definition file counts it: 0 clear, 1 ticked, 2 greyed.
int checkValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void setCheckValue(QCheckBox *box, int value)
{
    // Tristate is switched on only for 2, so a box loaded as 0 or 1 cannot be clicked into the
    // greyed state. Any value other than 1 or 2 clears the box.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A multi-line box shows its lines apart, whatever breaks the text carries.
QString boxText(const QString &text)
{
    // Only the CR LF pairs that WithCrLfLineEnds leaves are rewritten. Each one becomes the single
    // LF that QPlainTextEdit shows as a line break.
    return WithCrLfLineEnds(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

frmLangDef *frmLangDef::loaded()
{
    return shownDialog();
}

// m_action and m_file are kept for cmdOK_Click. The form is reset before any action, so nothing
// from an earlier use is left showing. cmbProp_Click then refreshes the property box from the
// cleared values.
void frmLangDef::DoAction(const QString &action, const QString &file)
{
    m_action = action;
    m_file = file;
    DoInit();
    cmbProp->setCurrentIndex(0);
    cmbStyle->setCurrentIndex(0);
    cmbBase->setCurrentIndex(0);
    cmbProp_Click();
    // Action words match in any letter case. "delete" never shows the dialog, and an unknown word
    // returns after the reset without showing anything.
    const QString word = action.toLower();
    if (word == QLatin1String("delete")) {
        deleteDefinition(file);
        return;
    }
    if (word == QLatin1String("edit")) {
        if (!LoadFromFile(file)) {
            Dialogs::MsgBox(
                QStringLiteral("Unable to load the definition file. Make sure that you selected a valid definition"),
                vbInformation);
            // The list is still told to refresh, so a definition file that failed to load is
            // re-read from disk.
            emit ListChanged();
            return;
        }
    } else if (word != QLatin1String("new")) {
        return;
    }
    // Registered before exec, which blocks until OK accepts or Cancel rejects. While it blocks,
    // loaded() returns this dialog.
    shownDialog() = this;
    Forms::add(this);
    // The dialog is centred only over an owner that is visible; otherwise it keeps its default
    // position.
    if (QWidget *owner = parentWidget(); owner && owner->isVisible())
        move(owner->geometry().center() - rect().center());
    exec();
    Forms::remove(this);
}

void frmLangDef::DoInit()
{
    cmbProp->clear();
    // The values are emptied in place, so m_values keeps its size.
    for (QString &value : m_values)
        value.clear();
    for (int row = 0; row < kLangPropCount; ++row)
        cmbProp->addItem(LangProps()[size_t(row)].Caption);
    cmbBase->clear();
    // "(None)" sits at index 0, which DoAction selects. importFrom refuses it, because no language
    // is registered under that name.
    cmbBase->addItem(QStringLiteral("(None)"));
    for (const LanguageMenuElement &element : LanguageMenuElements()) {
        // Menu entries whose caption is empty or "-" are left out, so they cannot be chosen as a
        // base.
        if (!element.caption.isEmpty() && element.caption != QLatin1String("-"))
            cmbBase->addItem(element.caption);
    }
}

void frmLangDef::deleteDefinition(const QString &file)
{
    // The path is cut after its last "/" and before its ".", so the question names the language
    // rather than the whole path.
    const QString name = GetPathHead(GetPathTail(file, QStringLiteral("/")), QStringLiteral("."));
    const int answer = Dialogs::MsgBox(QStringLiteral("Are you sure that you want to delete the language ") + name
                                           + QStringLiteral("? Click No if you are not sure what to do."),
                                       vbYesNo | vbQuestion);
    if (answer == vbYes) {
        const bool deleted = QFile::remove(file);
        emit ListChanged();
        if (!deleted)
            Dialogs::MsgBox(QStringLiteral("Unable to delete the file at this time. Kindly try again"), vbCritical);
    }
    // This runs whether the answer was Yes or No.
    emit ListChanged();
}

// The properties come from m_values, not from the property box. Any value still being typed
// therefore counts only after txtValues_Validate has stored it. Each command is read from the two
// columns of its list row.
LanguageFileRecord frmLangDef::record() const
{
    LanguageFileRecord result;
    result.name = txtName->text();
    result.author = txtCreated->text();
    result.description = WithCrLfLineEnds(txtDes->toPlainText());
    result.caseSensitive = checkValue(chkLang);
    result.breakBefore = checkValue(chkBreak);
    result.style = cmbStyle->currentIndex();
    result.extensions = WithCrLfLineEnds(txtExt->toPlainText());
    result.properties = m_values;
    for (int i = 0; i < lstCom->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lstCom->topLevelItem(i);
        result.commands.append(LanguageCommand{row->text(0), WithCrLfLineEnds(row->text(1))});
    }
    return result;
}

// lstCom is cleared first so that loading a file replaces the commands instead of adding to them.
void frmLangDef::showRecord(const LanguageFileRecord &record)
{
    txtName->setText(record.name);
    txtCreated->setText(record.author);
    txtDes->setPlainText(boxText(record.description));
    setCheckValue(chkLang, record.caseSensitive);
    setCheckValue(chkBreak, record.breakBefore);
    cmbStyle->setCurrentIndex(record.style);
    txtExt->setPlainText(boxText(record.extensions));
    m_values = record.properties;
    lstCom->clear();
    for (const LanguageCommand &command : record.commands)
        lstCom->addItem(command.menuName)->setText(1, command.lines);
}

bool frmLangDef::SaveToFile(const QString &fileName)
{
    // Must run before record(), which copies m_values, or the value still being edited would be
    // left out of the file.
    txtValues_Validate();
    LanguageFileRecord written = record();
    const bool saved = Dalvex::SaveToFile(written, fileName);
    // The writer reduces doubled blanks in the values; the dialog keeps the reduced values.
    m_values = written.properties;
    return saved;
}

bool frmLangDef::LoadFromFile(const QString &fileName)
{
    // The record starts from the dialog's current state and is shown only when the load succeeds.
    // A failed load leaves every control as it was.
    LanguageFileRecord read = record();
    if (!Dalvex::LoadFromFile(fileName, read))
        return false;
    showRecord(read);
    // The property box shows the first property's value, taken from the loaded m_values.
    cmbProp->setCurrentIndex(0);
    cmbProp_Click();
    return true;
}

// The checks run in order: an empty name, then an unusable name, then a name already taken. Only
// the first two put the focus back on the name box.
bool frmLangDef::nameAccepted(const QString &name, bool isNew)
{
    if (name.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("Kindly specify a valid name for the language"), vbInformation);
        txtName->setFocus();
        return false;
    }
    if (!IsUsableLanguageName(name)) {
        Dialogs::MsgBox(writeRefusal(isNew), vbInformation);
        txtName->setFocus();
        return false;
    }
    // Never overwrite another definition, loaded or not.
    bool taken = isNew && LangMenuExists(name);
    // For an edit, only a file of that name other than m_file counts as taken. For example, saving
    // Pascal.qel2 under the same name passes, while renaming it to C when C.qel2 exists is
    // refused. For a new definition, any file of that name, or any menu entry of that name, is
    // taken.
    for (const QString &existing : DefinitionFilesNamed(m_languageFolder, name + QStringLiteral(".qel2")))
        taken = taken || isNew || !IsSameFile(existing, m_file);
    if (taken) {
        Dialogs::MsgBox(kAlreadyExists, vbInformation);
        return false;
    }
    return true;
}

void frmLangDef::cmdOK_Click()
{
    // Spaces are removed, so "My Lang" becomes "MyLang". The cleaned name is written back so the
    // box matches the file name.
    QString name = txtName->text();
    name.remove(QLatin1Char(' '));
    txtName->setText(name);
    const QString word = m_action.toLower();
    const bool isNew = word == QLatin1String("new");
    if (!isNew && word != QLatin1String("edit"))
        return;
    if (!nameAccepted(name, isNew))
        return;
    const QString path = Paths::join({m_languageFolder, name + QStringLiteral(".qel2")});
    // On failure the dialog stays open for another name.
    if (!SaveToFile(path)) {
        Dialogs::MsgBox(writeRefusal(isNew), vbInformation);
        txtName->setFocus();
        return;
    }
    // A renamed definition lives under its new name only; the old file goes
    // once the new one is written, and only when it is another file.
    if (!isNew && !m_file.isEmpty() && QFileInfo::exists(m_file) && !IsSameFile(m_file, path))
        QFile::remove(m_file);
    // The list is told to refresh only after a successful write.
    accept();
    emit ListChanged();
}

void frmLangDef::cmdCancel_Click()
{
    // Nothing is written, and ListChanged is not emitted.
    reject();
}

} // namespace Dalvex
