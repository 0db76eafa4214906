// The main window's edit mode: the mode toggle, the edit cell and its keys,
// the overwrite option and the store of a typed value.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/ByteCells.h"
#include "binaryeditor/PaneWidget.h"
#include "platform/DialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>

namespace Tarvik {

namespace {

// Tooltip set by setModePicture for picture 1. Picture 0 gets kViewTip, and any other number gets
// an empty tooltip.
const QString kEditTip = QStringLiteral("Edit Mode is on.  Toggle View/Edit Mode.");
const QString kViewTip = QStringLiteral("View Mode is on.  Toggle View/Edit Mode.");
// Shown in status panel 1 and as the cell's accessible description while a digit is refused.
// clearCellIsFullMessage compares panel 1 against this text to decide whether to restore the
// earlier text.
const QString kCellFullText = QStringLiteral(
    "The cell holds two digits and \"Overwrite in edit\" is off: delete or select a digit first.");

// The program's own small pictures, drawn once.
QPixmap modePixmap(int which)
{
    // A 16x16 transparent picture: an eye for 0 (view), a pencil for 1 (edit), and a grey square
    // for any other number.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == 0) { // view: an eye
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        p.setBrush(QColor(0, 0, 128));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    } else if (which == 1) { // edit: a pencil
        p.setPen(QPen(QColor(160, 0, 0), 2.5));
        p.drawLine(QPointF(3, 13), QPointF(13, 3));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(2, 14), QPointF(4, 12));
    } else { // none: a grey square
        p.setPen(QColor(160, 160, 160));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
    }
    return pixmap;
}

QPixmap overwritePixmap(bool on)
{
    // The 22x16 size matches the labels' geometry in buildModePictures: red "OVR" when overwrite
    // is on, green "INS" when it is off.
    QPixmap pixmap(22, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(200, 0, 0) : QColor(0, 128, 0));
    p.drawRoundedRect(QRectF(0, 1, 22, 14), 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 1, 22, 14), Qt::AlignCenter, on ? QStringLiteral("OVR") : QStringLiteral("INS"));
    return pixmap;
}

bool isHexDigit(int code)
{
    // Only uppercase digits pass. FilterHexKey upper-cases a–f first, and code 8 (backspace),
    // which FilterHexKey lets through, is rejected here.
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F');
}

} // namespace

void frmMain::buildModePictures()
{
    // The mode picture itself stays hidden: it holds the mode's picture and tip.
    m_imgEdit = new QLabel(this);
    m_imgEdit->setObjectName(QStringLiteral("imgEdit"));
    m_imgEdit->hide();
    // The grey square with no tooltip until a mode is chosen.
    setModePicture(2);

    // Both labels get the same spot, 2 px right of the edit-mode button. showOverwritePicture
    // shows at most one of them, because the conditions it passes them are opposite.
    const int x = m_cmdEditMode->x() + m_cmdEditMode->width() + 2;
    auto picture = [this, x](const QString &name, const QString &tip) {
        auto *label = new QLabel(m_headerStrip);
        label->setObjectName(name);
        label->setToolTip(tip);
        label->setGeometry(x, 3, 22, 16);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // The popup holds the same action as the main menu, so both places share one check mark.
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint &at) {
            QMenu popup(this);
            popup.addAction(m_mnuOverwrite);
            popup.exec(label->mapToGlobal(at));
        });
        label->hide();
        return label;
    };
    m_imgOverWriteOn = picture(QStringLiteral("imgOverWriteOn"),
                               QStringLiteral("Overwrite On (Use popup menu to change)"));
    m_imgOverwriteOff = picture(QStringLiteral("imgOverwriteOff"),
                                QStringLiteral("Overwrite Off (Use popup menu to change)"));
    // The buttons after the pair move right to make room for the pictures.
    const int shift = 24;
    for (QToolButton *button : {m_cmdPreferences, m_cmdHelp, m_cmdExit})
        button->move(button->x() + shift, button->y());
    // SetWindowSize takes the larger of this minimum and the navigation width, so the moved
    // buttons stay inside the strip.
    m_headerStrip->setMinimumWidth(m_headerStrip->minimumWidth() + shift);
}

void frmMain::setModePicture(int which)
{
    m_imgEdit->setPixmap(modePixmap(which));
    m_imgEdit->setToolTip(which == 1 ? kEditTip : which == 0 ? kViewTip : QString());
}

bool frmMain::overwriteOn() const
{
    return m_mnuOverwrite->isChecked();
}

void frmMain::showOverwritePicture()
{
    // The same three conditions that PopUpOverWrite_Click uses before giving the cell focus.
    const bool shown = m_state.EditMode && m_editCell->isVisible() && m_editCell->isEnabled();
    // Each picture is drawn when it is first shown (in edit mode only), not
    // while the window is made.
    auto reveal = [](QLabel *label, bool visible, bool on) {
        // A picture is drawn only the first time it is shown; after that its pixmap is kept.
        if (visible && label->pixmap().isNull())
            label->setPixmap(overwritePixmap(on));
        label->setVisible(visible);
    };
    reveal(m_imgOverWriteOn, shown && overwriteOn(), true);
    reveal(m_imgOverwriteOff, shown && !overwriteOn(), false);
}

void frmMain::imgEdit_Click()
{
    BinaryEditorState &s = m_state;
    // The menu entry shows the mode, also when the toggle does nothing.
    m_mnuEditMode->setChecked(s.EditMode);
    if (!s.FileLoaded || s.ViewOnly)
        return;
    if (s.EditMode) {
        s.EditMode = false;
        setModePicture(0);
        m_panels[6]->setText(QStringLiteral("View Mode"));
        m_mnuEditMode->setChecked(false);
        m_editCell->hide();
        m_imgOverWriteOn->hide();
        m_imgOverwriteOff->hide();
        m_cmdLeft->setEnabled(false);
        m_cmdRight->setEnabled(false);
        // A value typed and not yet stored is dropped.
        ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
        m_hexPane->setFocus();
        return;
    }
    // Kernel files and a failed backup keep the window in view mode, with the menu entry
    // unchecked.
    if (refuseEdit())
        return;
    s.EditMode = true;
    setModePicture(1);
    m_panels[6]->setText(QStringLiteral("Edit Mode"));
    m_mnuEditMode->setChecked(true);
    // The cell starts on the page's first byte. ShowPage then highlights that byte in red and
    // yellow, fills the cell from it and records the text.
    placeEditCell(0, 0);
    m_editCell->show();
    ShowPage(true, s.pageStart, s.pageStart, BinEditor::kRed, BinEditor::kYellow);
    showOverwritePicture();
    m_cmdLeft->setEnabled(true);
    m_cmdRight->setEnabled(true);
    m_editCell->setFocus();
    // This is the baseline that CommitPendingEdit compares against, so an untouched cell stores
    // nothing.
    s.EditTextAtPlace = m_editCell->text();
}

bool frmMain::refuseEdit()
{
    const BinaryEditorState &s = m_state;
    if (s.KernelFile) {
        m_mnuEditMode->setChecked(false);
        Dialogs::MsgBox(BinEditor::kernelFileText(s.OpenFilePath, BinEditor::KernelFileRefusal::Edit),
                        vbOKOnly | vbExclamation, BinEditor::kTitle);
        return true;
    }
    // The backup may still be being copied: its outcome decides.
    if (s.MakeBackup && m_files.backupCopy().pending()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_files.settleBackup();
        QApplication::restoreOverrideCursor();
    }
    // With backups off, or no failure recorded, editing is allowed.
    if (!s.MakeBackup || s.BackupFailure.isEmpty())
        return false;
    m_mnuEditMode->setChecked(false);
    Dialogs::MsgBox(QStringLiteral("No backup copy of this file could be made:") + QLatin1Char('\r')
                        + FileOperations::backupPath(s.OpenFilePath) + QLatin1Char('\r') + s.BackupFailure
                        + QLatin1Char('\r') + QLatin1Char('\r')
                        + QStringLiteral("The file is open for viewing only. To edit it without a ")
                        + QStringLiteral("backup, turn off \"Make backup copies\" in Preferences."),
                    vbOKOnly | vbExclamation, BinEditor::kTitle);
    return true;
}

void frmMain::cmdViewMode_Click()
{
    // Only entering edit mode is checked here, so a refusal leaves the buttons as they were.
    if (!m_state.EditMode && refuseEdit())
        return;
    m_cmdViewMode->hide();
    m_cmdViewMode->setEnabled(false);
    m_cmdEditMode->show();
    m_cmdEditMode->setEnabled(true);
    imgEdit_Click();
}

void frmMain::cmdEditMode_Click()
{
    m_cmdEditMode->hide();
    m_cmdEditMode->setEnabled(false);
    m_cmdViewMode->show();
    m_cmdViewMode->setEnabled(true);
    imgEdit_Click();
}

void frmMain::PopUpOverWrite_Click()
{
    // The entry flips its own check mark when it is triggered; a direct call
    // flips it here.
    if (sender() != m_mnuOverwrite)
        m_mnuOverwrite->setChecked(!m_mnuOverwrite->isChecked());
    showOverwritePicture();
    // Gives focus back to the cell so typing goes on after the option changes.
    if (m_state.EditMode && m_editCell->isVisible() && m_editCell->isEnabled())
        m_editCell->setFocus();
}

int frmMain::FilterHexKey(int mInkey) const
{
    // Code 8 is backspace. Lowercase a–f map to uppercase by subtracting 32, e.g. 'c' (99) becomes
    // 'C' (67). Anything else gives 0.
    if ((mInkey >= '0' && mInkey <= '9') || (mInkey >= 'A' && mInkey <= 'F') || mInkey == 8)
        return mInkey;
    if (mInkey >= 'a' && mInkey <= 'f')
        return mInkey - 32;
    return 0;
}

void frmMain::placeEditCell(int row, int column)
{
    m_cellRow = row;
    m_cellColumn = column;
    const int border = m_hexPane->border();
    // x is border + column × HexCellW − editCellShift. With a border of 2, HexCellW 20, shift 1
    // and column 3, x = 2 + 60 − 1 = 61.
    m_editCell->move(border + column * m_state.HexCellW - m_layout.editCellShift, border + row * m_state.HexRowH);
}

std::int64_t frmMain::byteUnderCell() const
{
    // A 1-based byte number: with pageStart 1, 16 columns, row 2 and column 3, the result is 1 +
    // 32 + 3 = 36. Widening to 64 bits keeps the product from overflowing.
    return std::int64_t(m_state.pageStart) + std::int64_t(m_cellRow) * m_state.CharsInRow + m_cellColumn;
}

bool frmMain::CommitPendingEdit()
{
    BinaryEditorState &s = m_state;
    if (!s.EditMode)
        return false;
    const QString text = m_editCell->text().trimmed();
    // Nothing is stored for a half-typed value (one digit) or for text unchanged since the cell
    // was placed.
    if (text.size() != 2 || m_editCell->text() == s.EditTextAtPlace)
        return false;
    // A point 2 px inside the cell's top-left corner. ShowPage uses the same offset with
    // HexTextAt, so both resolve to the byte under the cell.
    StoreEditedByte(m_cellColumn * s.HexCellW + 2, m_cellRow * s.HexRowH + 2);
    // The stored text is the cell's new baseline.
    s.EditTextAtPlace = m_editCell->text();
    return true;
}

void frmMain::StoreEditedByte(double x, double y)
{
    BinaryEditorState &s = m_state;
    const std::int64_t i = BinEditor::ByteIndexAt(s, x, y);
    // i is 1-based. A cell past the end of the file, on a short last page, stores nothing.
    if (i < 1 || i > s.FileSize)
        return;
    const QString text = m_editCell->text().trimmed();
    // Typing the byte's current value leaves Dirty untouched.
    if (text == BinEditor::hexText(s.byteAt(i)))
        return;
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok || value < 0 || value > 255)
        return;
    // FileData is 0-based, hence i − 1.
    s.FileData[i - 1] = static_cast<char>(value);
    s.Dirty = true;
    s.DirtySinceAutoSave = true;
}

void frmMain::tellCellIsFull()
{
    QApplication::beep();
    // Every refused digit beeps, but the panel's earlier text is saved only once, so the message
    // never becomes its own "earlier text".
    if (m_cellFullShown)
        return;
    m_cellFullShown = true;
    m_panel1BeforeCellFull = m_panels[1]->text();
    m_panels[1]->setText(kCellFullText);
    m_editCell->setAccessibleDescription(kCellFullText);
}

void frmMain::clearCellIsFullMessage()
{
    if (!m_cellFullShown)
        return;
    m_cellFullShown = false;
    // If something else has replaced the message in the meantime, that newer text is kept.
    if (m_panels[1]->text() == kCellFullText)
        m_panels[1]->setText(m_panel1BeforeCellFull);
    m_editCell->setAccessibleDescription(QString());
}

void frmMain::finishEditMove()
{
    // Runs even outside edit mode, so a leftover "cell full" message never outlives a move.
    clearCellIsFullMessage();
    BinaryEditorState &s = m_state;
    if (!s.EditMode || !s.FileLoaded)
        return;
    BinEditor::NavPosition at = navigationPosition();
    BinEditor::keepCellOnPage(at);
    placeEditCell(int(at.cellRow), int(at.cellColumn));
    // The byte under the cell is highlighted alone, as both the start and the end.
    const auto i = static_cast<std::int32_t>(at.byteUnderCell());
    ShowPage(true, i, i, BinEditor::kRed, BinEditor::kYellow);
}

// The edit cell's own events: typed keys pass the hex filter and the
// overwrite rule; nothing but hex digits gets in.
bool frmMain::editCellEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Menu shortcuts (Ctrl+X "E&xit" among them) win over the text box's
        // own editing shortcuts.
        auto *key = static_cast<QKeyEvent *>(event);
        // Ignoring the override lets the shortcut system give Ctrl and Alt chords to the window's
        // actions instead of the text box.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            event->ignore();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Clipboard and undo keys are swallowed, so no text enters the cell other than filtered
        // digits.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy))
            return true;
        if (key->key() == Qt::Key_Backspace)
            return false; // the text box's own behaviour
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false; // on to the next control
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Delete)
            return false; // caret keys, Delete and the like
        // For example, Ctrl+C gives 3, which FilterHexKey turns into 0, and Ctrl+H gives 8, which
        // isHexDigit rejects. So no control chord inserts anything.
        int code = text.at(0).unicode();
        if (key->modifiers() & Qt::ControlModifier) {
            // A control chord types its control code.
            if (code >= 'a' && code <= 'z')
                code -= 96;
            else if (code >= 'A' && code <= 'Z')
                code -= 64;
            else
                code = 0;
        }
        const int filtered = FilterHexKey(code);
        if (filtered == 0 || !isHexDigit(filtered))
            return true;
        // In insert mode, a full cell takes a digit only when some text is selected to replace.
        if (!overwriteOn() && !m_editCell->hasSelectedText() && m_editCell->text().size() >= m_editCell->maxLength()) {
            // The cell is full and the digit would go nowhere: said, not
            // dropped without a word.
            tellCellIsFull();
            return true;
        }
        clearCellIsFullMessage();
        // The selection covers the one character at the caret or selection end, clamped to index
        // 1, so the digit replaces it. With the caret at 0 the first digit is replaced; at the end
        // (2), the second digit is.
        if (overwriteOn()) {
            int end = m_editCell->hasSelectedText()
                          ? m_editCell->selectionStart() + int(m_editCell->selectedText().size())
                          : m_editCell->cursorPosition();
            if (end > 1)
                end = 1;
            m_editCell->setSelection(end, 1);
        }
        // insert replaces whatever is selected.
        m_editCell->insert(QString(QChar(filtered)));
        return true;
    }
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    // Input methods, drops and the text box's own context menu could bring in text that bypasses
    // the filter, so they are swallowed.
    case QEvent::ContextMenu: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // On X11 a middle click pastes the selection.
        if (mouse->button() == Qt::MiddleButton)
            return true; // no selection paste
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
            // The right-button press never reaches the text box, so neither the caret nor the
            // selection changes.
            m_editCell->setEnabled(false);
            m_editCell->setEnabled(true);
            return true;
        }
        return false;
    }
    default: return false;
    }
}

} // namespace Tarvik
