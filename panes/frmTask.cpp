/*
 * Builds the Taskpad editor over a task list's rows: a status combo, a category combo and a
 * ten-step progress slider, added to the name and note fields that ListRowEditor supplies.
 * DoAction picks the path: "new" and "edit" fill the form and show it modally, "check" applies a
 * row's check box at once through applyState. saveRow writes the form back into a new or edited
 * row. The combo and the slider are wired to follow each other, and progress is kept as a
 * percentage text that progressStep turns back into a slider step.
 */
#include "panes/frmTask.h"

#include "core/AppState.h"
#include "core/ListTimeStamp.h"
#include "platform/ListView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>

namespace Dalvex {

namespace {

// Column indexes used with text and setText for each field of a task row.
enum TaskColumn { Name = 0, Status, Progress, Details, Category, ModifiedAt };

const QString kCompletedSuffix = QStringLiteral("% Completed");
// Small-icon indexes given to open and completed rows; applyState switches between them.
constexpr int kOpenIcon = 4;
constexpr int kCompletedIcon = 2;

} // namespace

const QStringList frmTask::kDefaultCategories{
    QStringLiteral("General"), QStringLiteral("Bug"),     QStringLiteral("Feature"), QStringLiteral("Documentation"),
    QStringLiteral("Testing"), QStringLiteral("Release"), QStringLiteral("Personal")};
const QString frmTask::kNotCompleted = QStringLiteral("Not Completed");
const QString frmTask::kCompleted = QStringLiteral("Task Completed");

frmTask::frmTask(ListView *lstTodo, const QString &categoriesFile, QWidget *parent)
    : ListRowEditor(lstTodo, QStringLiteral("Taskpad"), parent), m_categoriesFile(categoriesFile)
{
    setObjectName(QStringLiteral("frmTask"));
    m_cmbMain = new QComboBox(this);
    m_cmbMain->setObjectName(QStringLiteral("cmbMain"));
    m_cmbMain->addItems({kNotCompleted, kCompleted});
    m_cmbCats = new QComboBox(this);
    m_cmbCats->setObjectName(QStringLiteral("cmbCats"));
    m_cmbCats->addItems(kDefaultCategories);
    m_sldMain = new QSlider(Qt::Horizontal, this);
    m_sldMain->setObjectName(QStringLiteral("sldMain"));
    // Steps 0 to 10 are ten percent each: saveRow writes value * 10, so step 4 is stored as "40%
    // Completed".
    m_sldMain->setRange(0, 10);
    m_sldMain->setSingleStep(1);
    m_sldMain->setPageStep(1);
    m_sldMain->setTickPosition(QSlider::TicksBelow);

    fields()->addRow(QStringLiteral("Task:"), txtTask());
    fields()->addRow(QStringLiteral("Status :"), m_cmbMain);
    fields()->addRow(QStringLiteral("Category :"), m_cmbCats);
    fields()->addRow(QStringLiteral("Details :"), txtNote());
    fields()->addRow(QStringLiteral("Progress :"), m_sldMain);

    // Status and progress follow each other, whoever changed the one.
    connect(m_cmbMain, &QComboBox::currentIndexChanged, this, [this](int status) {
        // Index 0 is kNotCompleted and 1 is kCompleted, in the order added above. Moving the
        // slider fires valueChanged, which sets the combo to the index it already has, so the pair
        // settles there.
        if (status == 1)
            m_sldMain->setValue(10);
        else if (status == 0)
            m_sldMain->setValue(0);
    });
    // Only step 10 counts as completed; any lower step, such as 9 (90%), makes the task not
    // completed.
    connect(m_sldMain, &QSlider::valueChanged, this,
            [this](int step) { m_cmbMain->setCurrentIndex(step == 10 ? 1 : 0); });
}

frmTask::~frmTask() = default;

int frmTask::progressStep(const QString &progress)
{
    // An optional sign and a decimal number at the start, after blanks; the suffix is removed
    // first, so "45% Completed" leaves "45".
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QString number = QString(progress).remove(kCompletedSuffix);
    const QRegularExpressionMatch found = leadingNumber.match(number);
    if (!found.hasMatch())
        return 0;
    // Percent to step: 45 / 10 = 4.5, and nearbyint under the default rounding gives 4, while 55
    // gives 6; below 0 clamps to 0 and above 100 clamps to 10.
    const double step = std::nearbyint(found.captured(0).trimmed().toDouble() / 10.0);
    return int(std::clamp(step, 0.0, 10.0));
}

void frmTask::applyState(ListView *list, QTreeWidgetItem *row, bool completed)
{
    if (!list || !row)
        return;
    row->setText(Status, completed ? kCompleted : kNotCompleted);
    // Progress is written only for a completed row; a row that is not completed keeps the progress
    // its caller set.
    if (completed)
        row->setText(Progress, QStringLiteral("100") + kCompletedSuffix);
    list->setItemSmallIcon(row, completed ? kCompletedIcon : kOpenIcon);
    list->setItemGhosted(row, completed);
}

void frmTask::DoAction(const QString &Act, QTreeWidgetItem *It)
{
    setAction(Act);
    loadCategories(m_cmbCats, m_categoriesFile);
    if (action() == QLatin1String("new")) {
        m_cmbMain->setCurrentIndex(0);
        // A new task starts not completed (the slider follows to 0) and on the first category, or
        // on none when there is none.
        m_cmbCats->setCurrentIndex(m_cmbCats->count() > 0 ? 0 : -1);
        showModal();
    } else if (action() == QLatin1String("edit")) {
        fillFrom(It);
        showModal();
    } else if (action() == QLatin1String("check") && It) {
        // The check box has already changed; its new state drives the row, and unchecking resets
        // progress to 0%, which applyState leaves alone.
        const bool completed = ListView::itemChecked(It);
        applyState(list(), It, completed);
        if (!completed)
            It->setText(Progress, QStringLiteral("0") + kCompletedSuffix);
    }
}

void frmTask::fillFrom(QTreeWidgetItem *row)
{
    // Kept even when null, so a later saveRow for this "edit" returns false.
    m_row = row;
    if (!row)
        return;
    txtTask()->setText(row->text(Name));
    selectText(m_cmbMain, row->text(Status));
    selectText(m_cmbCats, row->text(Category));
    // The slider is set after the status, so the status follows the progress: a row reading "Task
    // Completed" but "90% Completed" opens as not completed.
    m_sldMain->setValue(progressStep(row->text(Progress)));
    setNoteText(row->text(Details));
    setWindowTitle(QStringLiteral("Taskpad - ") + txtTask()->text());
}

QString frmTask::blankNameMessage() const
{
    return QStringLiteral("Kindly enter a valid name, before trying to save this task");
}

bool frmTask::saveRow()
{
    QTreeWidgetItem *row = nullptr;
    if (action() == QLatin1String("new")) {
        // A new row gets the typed name and the open icon; applyState below may change the icon.
        row = list()->addItem(txtTask()->text());
        list()->setItemSmallIcon(row, kOpenIcon);
    } else if (action() == QLatin1String("edit")) {
        row = m_row;
    }
    if (!row)
        return false;
    row->setText(Name, txtTask()->text());
    row->setText(Status, m_cmbMain->currentText());
    row->setText(Progress, QString::number(m_sldMain->value() * 10) + kCompletedSuffix);
    row->setText(Details, noteText());
    row->setText(Category, m_cmbCats->currentText());
    row->setText(ModifiedAt, ListTimeStamp::now());
    // Completion comes from the combo index, and the check box, icon and greyed look follow it.
    const bool completed = m_cmbMain->currentIndex() == 1;
    list()->setItemChecked(row, completed);
    applyState(list(), row, completed);
    return true;
}

} // namespace Dalvex
