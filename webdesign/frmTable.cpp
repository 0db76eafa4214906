/*
 * Insert Table dialog. The constructor builds five labelled text boxes and OK and Cancel buttons.
 * placeControls positions them in twips, widening them for their text, and Form_Load fills them
 * from the parameter object's properties. OK checks the row and column counts with countFromText,
 * writes the values back into the parameter object and runs the insert-table command with it.
 * showFor keeps that object alive for as long as the dialog runs. Esc is swallowed, so only Cancel
 * and the close box dismiss the dialog without inserting.
 */
#include "webdesign/frmTable.h"

#include "core/Forms.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/DesignParams.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace Dalvex {

// Shown by OK when the Rows box fails countFromText; the dialog stays open.
const QString frmTable::kRowsMessage = QStringLiteral(
    "Please specify a positive integer for the number of table rows.");
// Shown when the rows are valid but the Cols box fails.
const QString frmTable::kColsMessage = QStringLiteral(
    "Please specify a positive integer for the number of table columns.");

namespace {

// The parameter object's five values, in the order of its interface.
const char *const kRowsProperty = "NumRows";
const char *const kColsProperty = "NumCols";
const char *const kTableAttrsProperty = "TableAttrs";
const char *const kCellAttrsProperty = "CellAttrs";
const char *const kCaptionProperty = "Caption";

} // namespace

// m_param is a QPointer, so it becomes null if the object is destroyed; Form_Load and OK check it
// before use.
frmTable::frmTable(const DesignControl &design, QObject *param, QWidget *owner)
    : QDialog(owner), m_design(design), m_param(param)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Insert Table"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));

    // The row order fixes the order of m_labels, which placeControls pairs by index with its list
    // of boxes, so the two orders must match.
    struct Row {
        const char *label;
        const char *name;
        QLineEdit **box;
    } rows[] = {
        {"Number of rows:", "Rows", &m_rows},
        {"Number of columns:", "Cols", &m_cols},
        {"Table Tag Attributes:", "TableAttrs", &m_tableAttrs},
        {"Cell Tag Attributes:", "CellAttrs", &m_cellAttrs},
        {"Caption:", "TableCaption", &m_caption},
    };
    for (const Row &row : rows) {
        auto *label = new QLabel(QString::fromLatin1(row.label), m_frame);
        auto *box = new QLineEdit(m_frame);
        box->setObjectName(QString::fromLatin1(row.name));
        label->setBuddy(box);
        m_labels << label;
        *row.box = box;
    }

    m_ok = new QPushButton(QStringLiteral("OK"), m_frame);
    m_ok->setObjectName(QStringLiteral("OkCmd"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_frame);
    m_cancel->setObjectName(QStringLiteral("CancelCmd"));
    // A first placement; showEvent places the controls again once they are polished.
    placeControls();
    connect(m_ok, &QPushButton::clicked, this, &frmTable::OkCmd_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmTable::CancelCmd_Click);

    // Runs after every box exists, since it writes into all five.
    Form_Load();
}

void frmTable::placeControls()
{
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    // The places the dialog was drawn with, in twips; a text that needs more
    // room than its control was given there gets it: the labels' column
    // widens into the boxes' (the boxes keep at least half their width),
    // and what still does not fit makes the dialog larger.
    int labelWidth = px(1695);
    int labelHeight = py(255);
    for (const QLabel *label : std::as_const(m_labels)) {
        labelWidth = std::max(labelWidth, label->sizeHint().width());
        labelHeight = std::max(labelHeight, label->sizeHint().height());
    }
    // For example, labels needing 1995 twips widen by 300, so the boxes shrink from 2895 to 2595.
    // The boxes never go below 1447, half of 2895.
    const int labelsGrowth = labelWidth - px(1695);
    const int boxWidth = std::max(px(2895) - labelsGrowth, px(2895) / 2);
    // A taller text makes each row taller by as much.
    const int textGrowth = std::max(0, labelHeight - py(255));
    const int boxHeight = py(315) + textGrowth;
    const int buttonWidth = std::max({px(1140), m_ok->sizeHint().width(), m_cancel->sizeHint().width()});
    const int buttonHeight = std::max({py(375), m_ok->sizeHint().height(), m_cancel->sizeHint().height()});
    // The pitch grows with the text height, so taller rows do not overlap.
    const int rowPitch = py(390) + textGrowth;

    const int labelLeft = px(120);
    const int boxLeft = labelLeft + labelWidth + px(45);
    // The right edge is the end of the boxes, or enough room for both buttons and their 135-twip
    // gap, whichever is further.
    const int right = std::max(boxLeft + boxWidth, labelLeft + 2 * buttonWidth + px(135));
    int top = py(180);
    const QList<QLineEdit *> boxes{m_rows, m_cols, m_tableAttrs, m_cellAttrs, m_caption};
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        boxes.at(i)->setGeometry(boxLeft, top, right - boxLeft, boxHeight);
        // The label's text stands on the box's text line.
        m_labels.at(i)->setGeometry(labelLeft, top + (boxHeight - labelHeight) / 2, labelWidth, labelHeight);
        top += rowPitch;
    }
    // The buttons are right-aligned in one row below the last box.
    m_cancel->setGeometry(right - buttonWidth, top, buttonWidth, buttonHeight);
    m_ok->setGeometry(right - 2 * buttonWidth - px(135), top, buttonWidth, buttonHeight);
    const QSize frameSize(right + px(165), top + buttonHeight + py(90));
    m_frame->setGeometry(px(120), py(60), frameSize.width(), frameSize.height());
    // The dialog never shrinks below its drawn size of 5160 by 2745 twips.
    setFixedSize(QSize(frameSize.width() + px(240), frameSize.height() + py(150)).expandedTo({px(5160), py(2745)}));
}

void frmTable::showFor(const DesignControl &design, QWidget *owner)
{
    // param lives on this stack frame; exec returns and the dialog is unloaded before it goes out
    // of scope.
    InsertTableParam param;
    auto *dialog = new frmTable(design, &param, owner);
    Forms::add(dialog);
    dialog->exec();
    Forms::unload(dialog);
}

void frmTable::Form_Load()
{
    // With no parameter object, the boxes stay empty.
    if (!m_param)
        return;
    m_rows->setText(QString::number(m_param->property(kRowsProperty).toInt()));
    m_cols->setText(QString::number(m_param->property(kColsProperty).toInt()));
    m_tableAttrs->setText(m_param->property(kTableAttrsProperty).toString());
    m_cellAttrs->setText(m_param->property(kCellAttrsProperty).toString());
    m_caption->setText(m_param->property(kCaptionProperty).toString());
}

std::optional<int> frmTable::countFromText(const QString &text, int maximum)
{
    bool ok = false;
    // Read the locale's way, so the decimal separator follows the locale; "inf" and "nan" are
    // rejected by the next check.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Nearest whole number, a half going to the even neighbour.
    const double rounded = std::nearbyint(value);
    if (rounded < 1 || rounded > maximum)
        return std::nullopt;
    return static_cast<int>(rounded);
}

void frmTable::OkCmd_Click()
{
    const std::optional<int> rows = countFromText(m_rows->text(), kMaxRows);
    // Rows are checked first, so when both counts are bad only the rows message is shown.
    if (!rows) {
        Dialogs::MsgBox(kRowsMessage, vbCritical | vbOKOnly);
        return;
    }
    const std::optional<int> cols = countFromText(m_cols->text(), kMaxCols);
    if (!cols) {
        Dialogs::MsgBox(kColsMessage, vbCritical | vbOKOnly);
        return;
    }
    if (m_param) {
        // The counts are stored as whole numbers, whatever decimal was typed.
        m_param->setProperty(kRowsProperty, *rows);
        m_param->setProperty(kColsProperty, *cols);
        // An empty box keeps the value the object had when the dialog opened.
        const struct {
            QLineEdit *box;
            const char *property;
        } texts[] = {
            {m_tableAttrs, kTableAttrsProperty}, {m_cellAttrs, kCellAttrsProperty}, {m_caption, kCaptionProperty}};
        for (const auto &entry : texts) {
            if (!entry.box->text().isEmpty())
                m_param->setProperty(entry.property, entry.box->text());
        }
        // A failed insert still closes the dialog.
        m_design.ExecCommand(DesignCmd::InsertTable, DesignCmd::DontPromptUser,
                             QVariant::fromValue<QObject *>(m_param.data()));
    }
    // Accepts even when there was no parameter object and nothing was inserted.
    accept();
}

void frmTable::CancelCmd_Click()
{
    reject();
}

void frmTable::showEvent(QShowEvent *event)
{
    // The controls are polished now: their sizes follow the font in force.
    placeControls();
    // Controls are placed before the base showEvent, so the fixed size is final when the dialog is
    // centred.
    QDialog::showEvent(event);
    Forms::centreOver(this, parentWidget());
}

void frmTable::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc is eaten; Esc with any modifier still goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Dalvex
