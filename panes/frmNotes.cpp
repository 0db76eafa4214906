/*
 * A note editor built on ListRowEditor. The constructor adds a category chooser between the
 * subject and note rows, seeded with the default categories. DoAction reloads the categories from
 * the file, fills the form for a new row or for an existing one, and shows it modally. When the
 * dialog saves, saveRow writes subject, category, note and a fresh timestamp into the row's four
 * columns.
 */
#include "panes/frmNotes.h"

#include "core/AppState.h"
#include "core/ListTimeStamp.h"
#include "platform/ListView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

namespace Dalvex {

namespace {

// These column positions must match the column order of the note list that frmOutput builds:
// Subject, Category, Notes, Date.
enum NoteColumn { Subject = 0, Category, Notes, Date };

// This small-icon number is given to new note rows; in frmOutput's image list, picture 3 is the
// "note" picture that the Notes tab uses.
constexpr int kNoteIcon = 3;

} // namespace

const QStringList frmNotes::kDefaultCategories{
    QStringLiteral("General"),          QStringLiteral("Bright Idea"), QStringLiteral("Business"),
    QStringLiteral("Bug Notification"), QStringLiteral("Literature"),  QStringLiteral("Personal"),
    QStringLiteral("Suggestion"),       QStringLiteral("Task"),        QStringLiteral("Software")};

frmNotes::frmNotes(ListView *lstNotes, const QString &categoriesFile, QWidget *parent)
    : ListRowEditor(lstNotes, QStringLiteral("Notes"), parent), m_categoriesFile(categoriesFile)
{
    setObjectName(QStringLiteral("frmNotes"));
    m_cmbMain = new QComboBox(this);
    m_cmbMain->setObjectName(QStringLiteral("cmbMain"));
    m_cmbMain->addItems(kDefaultCategories);
    fields()->addRow(QStringLiteral("Subject :"), txtTask());
    fields()->addRow(QStringLiteral("Category :"), m_cmbMain);
    fields()->addRow(QStringLiteral("Note :"), txtNote());
}

frmNotes::~frmNotes() = default;

void frmNotes::DoAction(const QString &Act, QTreeWidgetItem *It)
{
    setAction(Act);
    loadCategories(m_cmbMain, m_categoriesFile);
    // A new note starts on the first category, or on no selection (index -1) when the chooser is
    // empty.
    if (action() == QLatin1String("new")) {
        m_cmbMain->setCurrentIndex(m_cmbMain->count() > 0 ? 0 : -1);
        showModal();
    } else if (action() == QLatin1String("edit")) {
        // The row is stored even when it is null; saveRow then returns false and nothing is
        // written.
        m_row = It;
        if (It) {
            txtTask()->setText(It->text(Subject));
            selectText(m_cmbMain, It->text(Category));
            setNoteText(It->text(Notes));
            // The title shows the subject as it was when the edit began.
            setWindowTitle(QStringLiteral("Notes - ") + txtTask()->text());
        }
        showModal();
    }
}

QString frmNotes::blankNameMessage() const
{
    return QStringLiteral("Kindly enter a valid subject, before trying to save this note");
}

// A "new" action adds a row named by the subject and gives it the note icon; "edit" reuses the
// stored row. Any other action, or a null edit row, returns false. Every save restamps the Date
// column with the current time.
bool frmNotes::saveRow()
{
    QTreeWidgetItem *row = nullptr;
    if (action() == QLatin1String("new")) {
        row = list()->addItem(txtTask()->text());
        list()->setItemSmallIcon(row, kNoteIcon);
    } else if (action() == QLatin1String("edit")) {
        row = m_row;
    }
    if (!row)
        return false;
    row->setText(Subject, txtTask()->text());
    row->setText(Category, m_cmbMain->currentText());
    row->setText(Notes, noteText());
    row->setText(Date, ListTimeStamp::now());
    return true;
}

} // namespace Dalvex
