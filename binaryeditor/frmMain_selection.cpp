// The main window's pointer selection and the readout of the selected byte.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/ByteCells.h"
#include "binaryeditor/ByteReadout.h"
#include "binaryeditor/SharedOps.h"

#include <QLabel>

namespace Tarvik {

// Turns a release point on the hex pane into a byte number. Right-button releases are ignored. In
// view mode it marks the byte and shows its readout; in edit mode it moves the edit cell there.
void frmMain::picHexDisp_MouseUp(int button, double x, double y)
{
    BinaryEditorState &s = m_state;
    if (button == int(Qt::RightButton) || !s.FileLoaded || s.HexCellW <= 0 || s.HexRowH <= 0)
        return;
    // Only a point of the cell grid selects; left of the first column counts
    // as column 0.
    const std::int32_t row = BinEditor::NoFraction(y / s.HexRowH);
    const std::int32_t column = BinEditor::NoFraction(std::max(x, double(s.CharW)) / s.HexCellW);
    if (y < 0 || row >= s.CharsInCol || column >= s.CharsInRow)
        return;
    // Byte numbers count from 1 and pageStart is the page's first byte: with pageStart 1 and 16
    // columns, row 2, column 3 gives byte 36.
    const std::int64_t i = s.pageStart + std::int64_t(row) * s.CharsInRow + column;
    // A partly filled last page leaves cells past pageEnd, which select nothing.
    if (i > s.pageEnd || i > s.FileSize)
        return;
    if (!s.EditMode) {
        ShowPage(true, i, i, BinEditor::kYellow, BinEditor::kBlue);
        writeReadout(i);
        return;
    }
    // The value pending in the edit cell is committed before the cell leaves its byte.
    CommitPendingEdit();
    placeEditCell(row, column);
    ShowPage(true, i, i, BinEditor::kRed, BinEditor::kYellow);
}

// The character pane selects only in view mode and takes any button.
void frmMain::picChrDisp_MouseUp(int, double x, double y)
{
    BinaryEditorState &s = m_state;
    if (!s.FileLoaded || s.EditMode || s.ChrCellW <= 0 || s.ChrRowH <= 0)
        return;
    if (x < 0 || y < 0)
        return;
    const std::int32_t row = BinEditor::NoFraction(y / s.ChrRowH);
    const std::int32_t column = BinEditor::NoFraction(x / s.ChrCellW);
    if (row >= s.CharsInCol || column >= s.CharsInRow)
        return;
    const std::int64_t i = s.pageStart + std::int64_t(row) * s.CharsInRow + column;
    if (i > s.pageEnd || i > s.FileSize)
        return;
    ShowPage(true, i, i, BinEditor::kYellow, BinEditor::kBlue);
    writeReadout(i);
}

// The octal and binary readouts are made from the byte's hex text.
void frmMain::writeReadout(std::int64_t byteNumber)
{
    const unsigned char value = m_state.byteAt(byteNumber);
    const QString hex = BinEditor::hexText(value);
    m_panels[3]->setText(QStringLiteral("Dec=") + QString::number(value));
    m_panels[4]->setText(QStringLiteral("Oct=") + BinEditor::ByteToOctal(hex));
    m_panels[5]->setText(QStringLiteral("Bin=") + BinEditor::ByteToBinary(hex));
}

} // namespace Tarvik
