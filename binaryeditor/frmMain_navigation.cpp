// The main window's navigation: the page and row moves, the byte moves of
// the edit cell, and the keys that run them.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/PaneWidget.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace Tarvik {

using BinEditor::NavOp;

BinEditor::NavPosition frmMain::navigationPosition() const
{
    const BinaryEditorState &s = m_state;
    BinEditor::NavPosition p;
    p.size = s.FileSize;
    p.pageSize = s.mPageSize;
    p.columns = s.CharsInRow;
    p.rows = s.CharsInCol;
    p.pageStart = s.pageStart;
    p.pageEnd = s.pageEnd;
    p.cellRow = m_cellRow;
    p.cellColumn = m_cellColumn;
    p.editMode = s.EditMode;
    return p;
}

void frmMain::runNavigation(NavOp op)
{
    BinaryEditorState &s = m_state;
    if (!s.FileLoaded)
        return;
    const BinEditor::NavStep step = BinEditor::navigate(navigationPosition(), op);
    // A typed value goes into the byte it was typed over, before anything moves.
    const bool stored = step.commit && CommitPendingEdit();
    if (step.focusHexPane)
        m_hexPane->setFocus();
    s.pageStart = step.next.pageStart;
    s.pageEnd = step.next.pageEnd;
    if (s.EditMode)
        placeEditCell(int(step.next.cellRow), int(step.next.cellColumn));
    switch (step.draw) {
    case BinEditor::NavDraw::ViewPage: ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack); break;
    case BinEditor::NavDraw::EditFinish: finishEditMove(); break;
    case BinEditor::NavDraw::None:
        // A stored value shows at once, the cell staying where it stands.
        if (stored)
            finishEditMove();
        break;
    }
}

void frmMain::ShowFirstPage()
{
    runNavigation(NavOp::FirstPage);
}
void frmMain::ShowPreviousPage()
{
    runNavigation(NavOp::PreviousPage);
}
void frmMain::ScrollLineUp()
{
    runNavigation(NavOp::LineUp);
}
void frmMain::ShowLastPage()
{
    runNavigation(NavOp::LastPage);
}
void frmMain::ShowNextPage()
{
    runNavigation(NavOp::NextPage);
}
void frmMain::ScrollLineDown()
{
    runNavigation(NavOp::LineDown);
}
void frmMain::cmdLeft_Click()
{
    runNavigation(NavOp::ByteLeft);
}
void frmMain::cmdRight_Click()
{
    runNavigation(NavOp::ByteRight);
}

void frmMain::cmdBtn_Click(int index)
{
    switch (index) {
    case 0: ShowFirstPage(); break;
    case 1: ShowPreviousPage(); break;
    case 2: ScrollLineUp(); break;
    case 3: ShowLastPage(); break;
    case 4: ShowNextPage(); break;
    case 5: ScrollLineDown(); break;
    default: break;
    }
}

void frmMain::Form_KeyUp(int keyCode, bool modifier)
{
    const BinaryEditorState &s = m_state;
    if (!s.FileLoaded)
        return;
    switch (keyCode) {
    case 33: runNavigation(s.EditMode && modifier ? NavOp::CellToPageFirst : NavOp::PreviousPage); break;
    case 34: runNavigation(s.EditMode && modifier ? NavOp::CellToPageLast : NavOp::NextPage); break;
    case 35: ShowLastPage(); break;
    case 36: ShowFirstPage(); break;
    case 38: ScrollLineUp(); break;
    case 40: ScrollLineDown(); break;
    case 37:
        if (s.EditMode)
            cmdLeft_Click();
        break;
    case 39:
        if (s.EditMode)
            cmdRight_Click();
        break;
    case 46:
        if (s.EditMode)
            m_editCell->setFocus();
        break;
    default: break;
    }
}

// The key preview: a key released anywhere in this window acts once, on
// release; the releases X11 repeats while a key is held do nothing.
bool frmMain::previewKeyRelease(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return false;
    // The same release on its way up through the parents of its first
    // receiver acts no more.
    if (event == m_keyInHand && m_keyReceiver) {
        auto *first = qobject_cast<QWidget *>(m_keyReceiver.data());
        if (first && widget != first && widget->isAncestorOf(first))
            return false;
    }
    m_keyInHand = event;
    m_keyReceiver = watched;
    int code = 0;
    switch (key->key()) {
    case Qt::Key_PageUp: code = 33; break;
    case Qt::Key_PageDown: code = 34; break;
    case Qt::Key_End: code = 35; break;
    case Qt::Key_Home: code = 36; break;
    case Qt::Key_Left: code = 37; break;
    case Qt::Key_Up: code = 38; break;
    case Qt::Key_Right: code = 39; break;
    case Qt::Key_Down: code = 40; break;
    case Qt::Key_Delete: code = 46; break;
    default: return false;
    }
    const bool modifier = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Form_KeyUp(code, modifier);
    return false;
}

bool frmMain::event(QEvent *event)
{
    // The window is the last stop of a release: the next one is a new key.
    if (event->type() == QEvent::KeyRelease) {
        m_keyInHand = nullptr;
        m_keyReceiver = nullptr;
    }
    return QMainWindow::event(event);
}

} // namespace Tarvik
