/*
 * Builds the editor dialog that the task and note editors share: a name box, a note box of several
 * lines, and OK and Cancel, with a form layout above a button row that subclasses fill through
 * fields(). Both text boxes strip the lists' field separator as text is typed or pasted. The
 * caption follows the name box, and the dialog centres itself over its owner's window each time it
 * is shown. OK refuses a blank name, then calls the subclass's saveRow and closes only when that
 * returns true.
 */
#include "panes/ListRowEditor.h"

#include "core/AppState.h"
#include "core/ShellHelpers.h"
#include "core/TextFiles.h"
#include "platform/DialogSeam.h"
#include "platform/MessageBoxFlags.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

// Kept out of both boxes, since it separates the fields of a stored row.
const QChar kFieldSeparator(0x04);

// Drops the lists' field separator from what was typed or pasted.
void dropSeparator(QLineEdit *box)
{
    // textEdited fires only for the user's edits and not for setText, so the stripped text set
    // here does not run this handler again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        if (text.contains(kFieldSeparator))
            box->setText(QString(text).remove(kFieldSeparator));
    });
}

void dropSeparator(QPlainTextEdit *box)
{
    // textChanged also fires for setPlainText, so the handler runs once more on the stripped text,
    // finds no separator and stops.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        if (text.contains(kFieldSeparator))
            box->setPlainText(QString(text).remove(kFieldSeparator));
    });
}

} // namespace

ListRowEditor::ListRowEditor(ListView *list, const QString &caption, QWidget *parent)
    : QDialog(parent), m_list(list), m_caption(caption)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    m_txtTask = new QLineEdit(this);
    m_txtTask->setObjectName(QStringLiteral("txtTask"));
    dropSeparator(m_txtTask);
    m_txtNote = new QPlainTextEdit(this);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    m_txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtNote->setFont(QFont(QStringLiteral("Comic Sans MS"), 9.75));
    // Tab moves to the next control instead of typing a tab into the note.
    m_txtNote->setTabChangesFocus(true);
    dropSeparator(m_txtNote);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Only OK acts on Enter, even while Cancel has the focus.
    m_cancelButton->setAutoDefault(false);

    // The form has no parent until it is added to the main layout below.
    m_fields = new QFormLayout;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addLayout(buttons);

    // With the caption "Task" and the name "Report", the title reads "Task - Report".
    connect(m_txtTask, &QLineEdit::textChanged, this,
            [this](const QString &name) { setWindowTitle(m_caption + QStringLiteral(" - ") + name); });
    connect(m_okButton, &QPushButton::clicked, this, &ListRowEditor::OKButton_Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ListRowEditor::~ListRowEditor() = default;

QString ListRowEditor::noteText() const
{
    // The box ends its lines with LF, so "a\nb" comes back as "a\r\nb".
    return m_txtNote->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void ListRowEditor::setNoteText(const QString &text)
{
    // CR LF comes first in the pattern so the pair becomes one LF, not two: "a\r\nb\rc" becomes
    // "a\nb\nc".
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r"));
    m_txtNote->setPlainText(QString(text).replace(lineEnd, QStringLiteral("\n")));
}

void ListRowEditor::loadCategories(QComboBox *categories, const QString &file)
{
    LoadComboFromFile(file, categories);
}

void ListRowEditor::selectText(QComboBox *combo, const QString &text)
{
    QString wanted = text;
    SelectComboText(combo, wanted);
}

void ListRowEditor::showModal()
{
    exec();
}

void ListRowEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without an owner, the dialog stays where the window system placed it.
    if (QWidget *owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    m_txtTask->setFocus();
}

void ListRowEditor::OKButton_Click()
{
    // A name made only of blanks is refused, and the dialog stays open.
    if (TrimBlanks(m_txtTask->text()).isEmpty()) {
        Dialogs::MsgBox(blankNameMessage(), vbInformation, AppTitle);
        m_txtTask->setFocus();
        return;
    }
    if (saveRow())
        accept();
}

} // namespace Dalvex
