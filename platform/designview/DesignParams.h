#pragma once

#include <QObject>
#include <QStringList>

// The block-format names that ExecCommand(GetBlockFormatNames, ...) fills in.
class BlockFormatNamesParam : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Names READ Names WRITE setNames)
public:
    using QObject::QObject;
    QStringList Names() const { return m_names; }
    void setNames(const QStringList &names) { m_names = names; }

private:
    QStringList m_names;
};

// What ExecCommand(InsertTable, ...) inserts. A new object starts as a two by
// two table with a border, one pixel of padding and spacing, three quarters of
// the page wide, no cell attributes and no caption.
class InsertTableParam : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int NumRows READ NumRows WRITE setNumRows)
    Q_PROPERTY(int NumCols READ NumCols WRITE setNumCols)
    Q_PROPERTY(QString TableAttrs READ TableAttrs WRITE setTableAttrs)
    Q_PROPERTY(QString CellAttrs READ CellAttrs WRITE setCellAttrs)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    using QObject::QObject;
    int NumRows() const { return m_rows; }
    void setNumRows(int rows) { m_rows = rows; }
    int NumCols() const { return m_cols; }
    void setNumCols(int cols) { m_cols = cols; }
    QString TableAttrs() const { return m_tableAttrs; }
    void setTableAttrs(const QString &attrs) { m_tableAttrs = attrs; }
    QString CellAttrs() const { return m_cellAttrs; }
    void setCellAttrs(const QString &attrs) { m_cellAttrs = attrs; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    int m_rows = 2;
    int m_cols = 2;
    QString m_tableAttrs = QStringLiteral("border=1 cellPadding=1 cellSpacing=1 width=\"75%\"");
    QString m_cellAttrs;
    QString m_caption;
};
