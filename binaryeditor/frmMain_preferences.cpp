// The main window's Preferences command.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/frmPreferences.h"

#include <QLineEdit>

namespace Tarvik {

void frmMain::cmdPreferences_Click()
{
    frmPreferences dialog(m_state, *this);
    dialog.exec();
    redrawAfterPreferences();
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
