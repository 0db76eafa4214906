/*
 * Qt's file dialog is extended so that a typed name holding double quotes is taken as one whole
 * file name, not as a list of names. accept() first asks wholeTypedPath() for such a path. If
 * there is none, it tries acceptByteNames() for names that NativeFileName resolves to another
 * file, and otherwise falls back to Qt's own accept. The files accepted by either of the first two
 * routes are kept in m_chosen, which chosenFiles() prefers over selectedFiles(). setVisible()
 * hooks the name box once, so the Open or Save button follows the whole name.
 */
#include "platform/WholeNameFileDialog.h"

#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The name box of the dialog's own widgets; a platform dialog has none.
QLineEdit *nameBox(const QFileDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// "~" alone becomes the home path, and "~/x" becomes the home path plus "/x", since mid(1) keeps
// the slash; "~user" and any other text are left as they are.
QString expandHome(const QString &name)
{
    if (name == QLatin1String("~"))
        return QDir::homePath();
    if (name.startsWith(QLatin1String("~/")))
        return QDir::homePath() + name.mid(1);
    return name;
}

} // namespace

QString WholeNameFileDialog::wholeTypedPath() const
{
    const QLineEdit *box = nameBox(*this);
    // With no name box, or no quote in its text, the text is left to Qt's own reading.
    if (!box || !box->text().contains(QLatin1Char('"')))
        return QString();
    // A relative name is joined to the shown directory, and an absolute one is kept, so with /tmp
    // shown, a"b gives /tmp/a"b.
    const QString path = QDir(directory().absolutePath()).absoluteFilePath(expandHome(box->text()));
    // Where several files may be chosen, quotes mark several names unless
    // the whole text is the name of one file.
    if (fileMode() == ExistingFiles && !QFileInfo::exists(path))
        return QString();
    if (fileMode() == Directory)
        return QString();
    return path;
}

void WholeNameFileDialog::accept()
{
    const QString path = wholeTypedPath();
    if (path.isEmpty()) {
        // Cleared so that files from an earlier acceptance are not answered by chosenFiles() after
        // Qt's own accept.
        m_chosen.clear();
        if (!acceptByteNames())
            QFileDialog::accept();
        return;
    }
    const QFileInfo info(path);
    // A typed directory is opened in the dialog rather than accepted, and the name box is emptied
    // for the next name.
    if (info.isDir()) {
        setDirectory(path);
        nameBox(*this)->clear();
        return;
    }
    // Opening needs an existing file unless any name is allowed; the warning keeps the dialog
    // open.
    if (acceptMode() == AcceptOpen && fileMode() != AnyFile && !info.exists()) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(info.fileName()));
        return;
    }
    // No is the default button, so a plain Enter keeps the existing file.
    if (acceptMode() == AcceptSave && info.exists() && !testOption(DontConfirmOverwrite)) {
        const auto answer = QMessageBox::warning(
            this, windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    m_chosen = QStringList{path};
    // QDialog::accept is called directly, because QFileDialog::accept would read the quoted text
    // again as several names.
    QDialog::accept();
}

bool WholeNameFileDialog::acceptByteNames()
{
    const QStringList selected = selectedFiles();
    QStringList files;
    bool standsForAnother = false;
    for (const QString &name : selected) {
        // resolved() gives back a different name when the shown name stands for a file under other
        // bytes.
        const QString file = NativeFileName::resolved(name);
        if (file != name)
            standsForAnother = true;
        else if (acceptMode() == AcceptOpen && !QFileInfo::exists(name))
            return false; // Qt tells the file is not there
        files << file;
    }
    // When every name is its own file, Qt's accept handles them all.
    if (!standsForAnother || files.isEmpty())
        return false;
    if (acceptMode() == AcceptSave && NativeFileInfo(files.first()).isDir())
        return false;
    if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite)) {
        const auto answer = QMessageBox::warning(
            this, windowTitle(),
            tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(selected.first()).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Answering No still returns true, so the dialog stays open and Qt's accept does not run.
        if (answer != QMessageBox::Yes)
            return true;
    }
    m_chosen = files;
    QDialog::accept();
    return true;
}

QStringList WholeNameFileDialog::chosenFiles() const
{
    // m_chosen is empty when Qt's own accept was used, so Qt's selection is answered.
    return m_chosen.isEmpty() ? selectedFiles() : m_chosen;
}

void WholeNameFileDialog::setVisible(bool visible)
{
    QFileDialog::setVisible(visible);
    QLineEdit *box = nameBox(*this);
    // m_watchingNameBox keeps the connection to one, however often the dialog is shown.
    if (!visible || !box || m_watchingNameBox)
        return;
    m_watchingNameBox = true;
    // Connected after Qt's own check, so it has the last word.
    connect(box, &QLineEdit::textChanged, this, [this] { enableAcceptForWholeName(); });
    enableAcceptForWholeName();
}

void WholeNameFileDialog::enableAcceptForWholeName()
{
    const QString path = wholeTypedPath();
    auto *buttons = findChild<QDialogButtonBox *>();
    if (path.isEmpty() || !buttons)
        return;
    QPushButton *button = buttons->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    // The button is only ever enabled here; saving and AnyFile need no existing file, while other
    // opens need the path to exist.
    if (button && (acceptMode() == AcceptSave || fileMode() == AnyFile || QFileInfo::exists(path)))
        button->setEnabled(true);
}
