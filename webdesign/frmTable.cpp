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

#include <cmath>

namespace Dalvex {

const QString frmTable::kRowsMessage = QStringLiteral(
    "Please specify a positive integer for the number of table rows.");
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

frmTable::frmTable(const DesignControl &design, QObject *param, QWidget *owner)
    : QDialog(owner), m_design(design), m_param(param)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Insert Table"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    setFixedSize(px(5160), py(2745));

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(px(120), py(60), px(4920), py(2595));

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
    int top = 180;
    for (const Row &row : rows) {
        auto *label = new QLabel(QString::fromLatin1(row.label), m_frame);
        label->setGeometry(px(120), py(top + 30), px(1695), py(255));
        auto *box = new QLineEdit(m_frame);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setGeometry(px(1860), py(top), px(2895), py(315));
        label->setBuddy(box);
        *row.box = box;
        top += 390;
    }

    m_ok = new QPushButton(QStringLiteral("OK"), m_frame);
    m_ok->setObjectName(QStringLiteral("OkCmd"));
    m_ok->setGeometry(px(2340), py(2130), px(1140), py(375));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_frame);
    m_cancel->setObjectName(QStringLiteral("CancelCmd"));
    m_cancel->setGeometry(px(3615), py(2130), px(1140), py(375));
    connect(m_ok, &QPushButton::clicked, this, &frmTable::OkCmd_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmTable::CancelCmd_Click);

    Form_Load();
}

void frmTable::showFor(const DesignControl &design, QWidget *owner)
{
    InsertTableParam param;
    auto *dialog = new frmTable(design, &param, owner);
    Forms::add(dialog);
    dialog->exec();
    Forms::unload(dialog);
}

void frmTable::Form_Load()
{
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
    accept();
}

void frmTable::CancelCmd_Click()
{
    reject();
}

void frmTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Forms::centreOver(this, parentWidget());
}

void frmTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Dalvex
