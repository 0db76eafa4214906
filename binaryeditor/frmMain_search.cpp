// The main window's searches and Go To.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/ByteSearch.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmFind.h"
#include "platform/BusyInput.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace Tarvik {

namespace {

// The hourglass for as long as a search runs, on every path.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// The bytes a search reads between two looks at the time.
constexpr std::int64_t kSearchSliceBytes = std::int64_t(1) << 20;

void message(const QString &text)
{
    Dialogs::MsgBox(text, vbOKOnly, BinEditor::kTitle);
}

// A Go To entry read as an offset: decimal digits alone, blanks around them
// allowed; nullopt for anything else. Digits beyond any file's size read as
// the largest offset, which every file refuses as too large.
std::optional<std::int64_t> decimalOffset(const QString &entry)
{
    const QString digits = entry.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = std::min<std::int64_t>(value * 10 + (c.unicode() - '0'), std::int64_t(1) << 40);
    }
    return value;
}

// A hex search text as it is searched for: without blanks, in upper case.
QString cleanHexText(const QString &text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            cleaned += c.toUpper();
    }
    return cleaned;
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
    m_txbSearch = cleanHexText(m_txbSearch);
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
    // Blanks between the pairs are welcome in every hex text, not only in
    // one that was there when the type changed to hex.
    if (m_searchHex)
        m_txbSearch = cleanHexText(m_txbSearch);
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

// The bytes are searched a slice at a time. Once a search has run for a
// while, the window paints between slices, its status bar shows how far the
// search has come, and Esc stops it: nullopt then. `find` searches the
// slice's bytes it is given (so many of them) and gives the offset of a hit
// among them, or -1. The holes of a sparse file are read as zeros without
// taking memory.
std::optional<std::int64_t> frmMain::searchInSlices(std::int64_t from, std::int64_t patternSize,
                                                    const std::function<std::int64_t(const char *, std::int64_t)> &find)
{
    const std::int64_t size = m_state.FileSize;
    std::optional<BusyInput> input;
    QString shownBefore;
    QElapsedTimer sinceLook;
    sinceLook.start();
    std::optional<std::int64_t> result;
    QByteArray slice;
    for (std::int64_t at = from;;) {
        // Each slice tries the starts from `at` on, and reads the bytes a
        // hit at its last start would take.
        const std::int64_t end = std::min(size, at + kSearchSliceBytes + patternSize - 1);
        std::int64_t hit = -1;
        if (at >= 0 && at < end) {
            const std::int64_t found = find(m_state.FileData.readable(at, end, slice), end - at);
            hit = found >= 0 ? at + found : -1;
        }
        if (hit >= 0 || end >= size || at < 0) {
            result = hit;
            break;
        }
        at = end - patternSize + 1;
        if (sinceLook.elapsed() < m_searchLookMs)
            continue;
        if (!input) {
            input.emplace();
            shownBefore = m_panels[1]->text();
        }
        m_panels[1]->setText(QStringLiteral("Searching: %1% done. Press Esc to stop.").arg(at * 100 / size));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        sinceLook.restart();
        if (input->escapePressed() || m_ended)
            break;
    }
    if (input)
        m_panels[1]->setText(shownBefore);
    return result;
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
            std::optional<std::int64_t> at;
            if (m_ckbCaseSensitive) {
                at = searchInSlices(start - 1, pattern->size(), [&](const char *data, std::int64_t size) {
                    return BinEditor::findBytes(data, size, *pattern, 0);
                });
            } else {
                const BinEditor::CaselessPattern caseless(*pattern);
                at = searchInSlices(start - 1, pattern->size(), [&](const char *data, std::int64_t size) {
                    return caseless.findIn(data, size, 0);
                });
            }
            // Stopped: the search goes on from where it was at the next Find.
            if (!at)
                return;
            pos = *at + 1;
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
    std::optional<std::int64_t> at;
    {
        BusyPointer busy;
        at = searchInSlices(s.LastFoundPos, pattern.size(), [&](const char *data, std::int64_t size) {
            return BinEditor::findBytes(data, size, pattern, 0);
        });
    }
    if (!at)
        return; // stopped
    if (*at >= 0) {
        s.LastFoundPos = static_cast<std::int32_t>(*at + 1);
        showHit(*at + 1, pattern.size());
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
    storeTypedValue();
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
    storeTypedValue();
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
    storeTypedValue();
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
    // The offset counts from 0, as the offset column shows; the byte number
    // from 1. Only a whole decimal number is an offset: "1F40", "0x10" or
    // "-5" would otherwise be read as some other place of the file.
    const std::optional<std::int64_t> offset = decimalOffset(*entry);
    if (!offset && s.FileSize > 0) {
        message(QStringLiteral("Enter the offset as a whole decimal number from 0 to %1.").arg(s.FileSize - 1));
        return;
    }
    if (!offset || *offset >= s.FileSize) {
        message(QStringLiteral("Entry exceeds file size"));
        return;
    }
    CommitPendingEdit();
    const std::int64_t byte = *offset + 1;
    if (byte > s.mPageSize) {
        showPageOfByte(byte);
    } else {
        s.pageStart = 1;
        s.pageEnd = std::min<std::int64_t>(s.mPageSize, s.FileSize);
    }
    ShowPage(true, int(byte), int(byte), BinEditor::kYellow, BinEditor::kBlue);
}

frmFind *frmMain::findDialog() const
{
    return m_find.data();
}

} // namespace Tarvik
