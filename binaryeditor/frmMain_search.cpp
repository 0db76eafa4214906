// The main window's searches and Go To.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/ByteSearch.h"
#include "binaryeditor/LeadingNumber.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmFind.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QLineEdit>

#include <cmath>

namespace Tarvik {

namespace {

// The hourglass for as long as a search runs, on every path.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

void message(const QString &text)
{
    Dialogs::MsgBox(text, vbOKOnly, BinEditor::kTitle);
}

} // namespace

void frmMain::setSearchHex(bool hex)
{
    if (hex == m_searchHex)
        return; // the reset runs only on a real change of type
    m_searchHex = hex;
    m_state.TextCopySelStart = 0;
    m_state.TextCopySelLength = 0;
    m_state.LastFoundPos = 0;
    if (!hex) {
        m_ckbCaseSensitive = true;
        return;
    }
    m_ckbCaseSensitive = false;
    if (!m_txbSearch.isEmpty()) {
        m_txbSearch.remove(QLatin1Char(' '));
        m_txbSearch = m_txbSearch.toUpper();
    }
}

void frmMain::cmdSearchFromStart_Click()
{
    m_state.TextCopySelStart = 0;
    m_state.TextCopySelLength = 0;
    m_state.LastFoundPos = 0;
    cmdSearchOrFindNext_Click();
}

void frmMain::cmdSearchOrFindNext_Click()
{
    if (!m_state.FileLoaded)
        return;
    if (m_txbSearch.isEmpty()) {
        message(QStringLiteral("No search text entered yet"));
        return;
    }
    if (!m_searchHex) {
        FindTextNext();
        return;
    }
    if (!BinEditor::hexPattern(m_txbSearch)) {
        message(QStringLiteral("Incorrect hex value entered"));
        return;
    }
    FindHexNext();
}

void frmMain::showPageOfByte(std::int64_t byte)
{
    BinaryEditorState &s = m_state;
    s.pageStart = BinEditor::pageStartOf(byte, s.mPageSize);
    s.pageEnd = std::min<std::int64_t>(s.pageStart + s.mPageSize - 1, s.FileSize);
}

void frmMain::showHit(std::int64_t start, std::int64_t length)
{
    CommitPendingEdit();
    showPageOfByte(start);
    const std::int64_t end = std::min<std::int64_t>(start + length - 1, m_state.pageEnd);
    ShowPage(true, int(start), int(end), BinEditor::kCyan, BinEditor::kRed);
}

void frmMain::searchedToEnd()
{
    message(m_txbSearch + QStringLiteral("\r\n\r\n") + QStringLiteral("Searched to end."));
}

void frmMain::FindTextNext()
{
    BinaryEditorState &s = m_state;
    std::int64_t pos = 0;
    std::int64_t length = 0;
    {
        BusyPointer busy;
        // On from the character after the last hit's first one, or from the start.
        const std::int64_t start = s.TextCopySelLength > 0 ? s.TextCopySelStart + 2 : 1;
        const auto pattern = BinEditor::textPattern(m_txbSearch);
        if (pattern) {
            const char *data = s.FileData.constData();
            const std::int64_t at = m_ckbCaseSensitive
                                        ? BinEditor::findBytes(data, s.FileSize, *pattern, start - 1)
                                        : BinEditor::findBytesCaseless(data, s.FileSize, *pattern, start - 1);
            pos = at + 1;
            length = pattern->size();
        }
        if (pos == s.LastFoundPos)
            s.LastFoundPos = 0; // the same hit again counts as none
        else
            s.LastFoundPos = static_cast<std::int32_t>(pos);
        if (pos != 0) {
            s.TextCopySelStart = static_cast<std::int32_t>(pos - 1);
            s.TextCopySelLength = static_cast<std::int32_t>(length);
        } else {
            s.TextCopySelStart = 0;
            s.TextCopySelLength = 0;
        }
    }
    if (s.TextCopySelLength > 0 && s.LastFoundPos > 0) {
        showHit(pos, length);
        return;
    }
    s.TextCopySelStart = 0;
    s.TextCopySelLength = 0;
    searchedToEnd();
}

void frmMain::FindHexNext()
{
    BinaryEditorState &s = m_state;
    const QByteArray pattern = *BinEditor::hexPattern(m_txbSearch);
    std::int64_t at = -1;
    {
        BusyPointer busy;
        at = BinEditor::findBytes(s.FileData.constData(), s.FileSize, pattern, s.LastFoundPos);
    }
    if (at >= 0) {
        s.LastFoundPos = static_cast<std::int32_t>(at + 1);
        showHit(at + 1, pattern.size());
        return;
    }
    s.LastFoundPos = 0;
    searchedToEnd();
}

frmFind *frmMain::loadFindDialog()
{
    if (!m_find)
        m_find = new frmFind(m_state, *this, this);
    return m_find;
}

void frmMain::mnuSearchFind_Click()
{
    frmFind *dialog = loadFindDialog();
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    dialog->exec();
}

void frmMain::cmdFind_Click()
{
    frmFind *dialog = loadFindDialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void frmMain::mnuSearchFindNext_Click()
{
    loadFindDialog()->cmdFindNext_Click();
}

int frmMain::FilterNumericKey(int inkey) const
{
    return (inkey >= '0' && inkey <= '9') || inkey == 8 ? inkey : 0;
}

void frmMain::mnuSearchGoTo_Click()
{
    BinaryEditorState &s = m_state;
    if (!s.FileLoaded)
        return;
    // The Go To box: "Go To" on Enter, "Cancel" on Esc.
    Dialogs::InputBoxRequest request;
    request.prompt = QStringLiteral("Byte Number");
    request.title = QStringLiteral("Quorbel BinEditor - Go To");
    request.acceptText = QStringLiteral("Go To");
    request.cancelText = QStringLiteral("Cancel");
    request.textTip = QStringLiteral("Press OK to continue.");
    const std::optional<QString> entry = Dialogs::provider().inputBox(request);
    if (!entry || entry->isEmpty())
        return;
    const std::optional<double> x = BinEditor::leadingNumber(*entry);
    // The offset counts from 0; the byte number from 1.
    const double i = x ? std::nearbyint(*x + 1) : 0;
    if (!x || *x >= s.FileSize || i > s.FileSize) {
        message(QStringLiteral("Entry exceeds file size"));
        return;
    }
    CommitPendingEdit();
    const auto byte = static_cast<std::int64_t>(i);
    if (byte > s.mPageSize) {
        showPageOfByte(byte);
    } else {
        s.pageStart = 1;
        s.pageEnd = std::min<std::int64_t>(s.mPageSize, s.FileSize);
    }
    const int mark = byte >= 1 ? int(byte) : 0;
    ShowPage(true, mark, mark, BinEditor::kYellow, BinEditor::kBlue);
}

frmFind *frmMain::findDialog() const
{
    return m_find.data();
}

} // namespace Tarvik
