#pragma once

#include "webdesign/DesignControl.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Dalvex {

// "Insert Table": the size, attributes and caption of a new table, inserted
// into the design view with the insert-table command and the insert-table
// parameter object.
class frmTable : public QDialog
{
    Q_OBJECT
public:
    static const QString kRowsMessage;
    static const QString kColsMessage;
    // The largest counts taken: a larger table would stall the design view.
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxCols = 100;

    // `param` is the insert-table parameter object (its properties NumRows,
    // NumCols, TableAttrs, CellAttrs and Caption, reached by name); null
    // when it could not be made: the boxes then open empty.
    frmTable(const DesignControl &design, QObject *param, QWidget *owner = nullptr);

    // Makes a parameter object, shows the dialog modal over the owner and
    // unloads it when it closes.
    static void showFor(const DesignControl &design, QWidget *owner);

    // A count as typed: read as a number the way the locale reads it and
    // rounded to the nearest whole number, halves to the even neighbour;
    // nullopt when it is empty, not a number, below 1 or above `maximum`.
    static std::optional<int> countFromText(const QString &text, int maximum);

    QGroupBox *frame() const { return m_frame; }
    QLineEdit *Rows() const { return m_rows; }
    QLineEdit *Cols() const { return m_cols; }
    QLineEdit *TableAttrs() const { return m_tableAttrs; }
    QLineEdit *CellAttrs() const { return m_cellAttrs; }
    QLineEdit *TableCaption() const { return m_caption; }
    QPushButton *OkCmd() const { return m_ok; }
    QPushButton *CancelCmd() const { return m_cancel; }

    Q_INVOKABLE void OkCmd_Click();
    Q_INVOKABLE void CancelCmd_Click();

protected:
    void showEvent(QShowEvent *event) override;
    // Esc does not cancel this dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    // Places the controls as the dialog was drawn, with room for each text.
    void placeControls();

    DesignControl m_design;
    QPointer<QObject> m_param;
    QGroupBox *m_frame;
    QList<QLabel *> m_labels;
    QLineEdit *m_rows;
    QLineEdit *m_cols;
    QLineEdit *m_tableAttrs;
    QLineEdit *m_cellAttrs;
    QLineEdit *m_caption;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace Dalvex
