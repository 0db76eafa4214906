// The main window's Preferences command.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/HexSettings.h"
#include "binaryeditor/frmPreferences.h"
#include "platform/DialogSeam.h"

#include <QLineEdit>

#include <cmath>

namespace Tarvik {

void frmMain::cmdPreferences_Click()
{
    // A value typed into the cell is stored first: the redraw after the
    // dialog refills the cell from its byte.
    storeTypedValue();
    frmPreferences dialog(m_state, *this);
    dialog.exec();
    redrawAfterPreferences();
}

void frmMain::fitAppliedLayout()
{
    BinaryEditorState &s = m_state;
    const std::int32_t columns = s.storedCharsInRow();
    const std::int32_t rows = s.storedCharsInCol();
    const double chosenSize = s.ViewFont.pointSizeF();

    // A type size that even the smallest page cannot show on this screen
    // is made smaller, down to the smallest size the view takes.
    s.showPageShape(HexSettings::kMinCells, HexSettings::kMinCells);
    SetWindowSize();
    while (!(fitsWidth() && fitsHeight()) && s.ViewFont.pointSizeF() > HexSettings::kMinFontSize) {
        s.ViewFont.setPointSizeF(std::max<double>(HexSettings::kMinFontSize, std::ceil(s.ViewFont.pointSizeF()) - 1));
        SetWindowSize();
    }
    s.showPageShape(columns, rows);
    SetWindowSize();
    fitToScreen();
    keepOnScreen();

    const double shownSize = s.ViewFont.pointSizeF();
    if (s.CharsInRow == columns && s.CharsInCol == rows && shownSize == chosenSize)
        return;
    auto points = [](double size) { return QString::number(size, 'g', 4); };
    Dialogs::MsgBox(QStringLiteral("A page of %1 rows and %2 columns in %3 point type does not fit on this screen.")
                            .arg(rows)
                            .arg(columns)
                            .arg(points(chosenSize))
                        + QLatin1Char('\r')
                        + QStringLiteral("What fits is shown: %1 rows and %2 columns in %3 point type.")
                              .arg(s.CharsInCol)
                              .arg(s.CharsInRow)
                              .arg(points(shownSize)),
                    vbOKOnly | vbExclamation, BinEditor::kTitle);
}

void frmMain::redrawAfterPreferences()
{
    BinaryEditorState &s = m_state;
    if (s.EditMode && s.FileLoaded) {
        // The cell stays on its row and column, lowered onto the new page.
        placeEditCell(std::min(m_cellRow, s.CharsInCol - 1), std::min(m_cellColumn, s.CharsInRow - 1));
        m_editCell->show();
        finishEditMove();
        showOverwritePicture();
        return;
    }
    ShowPage(true, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
}

} // namespace Tarvik
