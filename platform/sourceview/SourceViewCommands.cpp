// Commands by number: selection, go to line, find and replace, bookmarks and
// the properties dialog.
#include "platform/sourceview/SourceView.h"

#include "platform/DialogSeam.h"
#include "platform/BusyInput.h"
#include "platform/sourceview/SourceViewFindDialog.h"
#include "platform/sourceview/SourceViewPropertiesDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStatusBar>

#include <utility>
#include <vector>

namespace {

constexpr int kBookmarkMarker = 1;
constexpr int kBookmarkMask = 1 << kBookmarkMarker;

} // namespace

bool SourceView::ExecuteCmd(int command, const QVariant &data)
{
    switch (command) {
    case CmdSelectLine: selectLine(); return true;
    case CmdSelectAll: selectAll(true); return true;
    case CmdGotoLine: return gotoLine(data);
    case CmdFindReplace: showFindDialog(true); return true;
    case CmdFind: showFindDialog(false); return true;
    case CmdFindNext:
    case CmdFindPrevious:
        if (SourceViewSearch::current().text.isEmpty()) {
            showFindDialog(false);
            return true;
        }
        return findAgain(command == CmdFindNext);
    case CmdToggleBookmark: {
        int line = 0;
        int column = 0;
        getCursorPosition(&line, &column);
        if (markersAtLine(line) & kBookmarkMask)
            markerDelete(line, kBookmarkMarker);
        else
            markerAdd(line, kBookmarkMarker);
        return true;
    }
    case CmdNextBookmark: return moveToBookmark(true);
    case CmdPreviousBookmark: return moveToBookmark(false);
    case CmdClearBookmarks: markerDeleteAll(kBookmarkMarker); return true;
    case CmdProperties: showProperties(); return true;
    default: return false;
    }
}

void SourceView::selectLine()
{
    int line = 0;
    int column = 0;
    getCursorPosition(&line, &column);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = line + 1 < lines() ? SendScintilla(SCI_POSITIONFROMLINE, line + 1)
                                        : SendScintilla(SCI_GETLINEENDPOSITION, line);
    SendScintilla(SCI_SETSEL, start, end);
}

// Data left out or -1 asks for the line (counted from 1 in the prompt); a
// number goes to that line, counted from 0. Other data fails.
bool SourceView::gotoLine(const QVariant &data)
{
    long long line = -1;
    bool ask = !data.isValid();
    if (!ask) {
        bool isNumber = false;
        const double number = data.toString().trimmed().toDouble(&isNumber);
        if (!isNumber)
            return false;
        ask = number == -1;
        line = (long long)number;
    }
    if (ask) {
        int current = 0;
        int column = 0;
        getCursorPosition(&current, &column);
        const std::optional<QString> answer = Dialogs::InputBox(tr("Go to line (1 - %1):").arg(lines()),
                                                                tr("Go To Line"), QString::number(current + 1));
        if (!answer)
            return false;
        bool isNumber = false;
        line = answer->trimmed().toLongLong(&isNumber) - 1;
        if (!isNumber)
            return false;
    }
    if (line < 0)
        return false;
    const int target = int(std::min<long long>(line, lines() - 1));
    SetCaretPos(target, 0);
    ensureLineVisible(target);
    return true;
}

void SourceView::showFindDialog(bool replace)
{
    if (!m_findDialog)
        m_findDialog = new SourceViewFindDialog(this, replace);
    else
        m_findDialog->setReplaceMode(replace);
    const QString selected = selectedText();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
        m_findDialog->setFindText(selected);
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

namespace {

int searchFlags(const SourceViewSearch &search)
{
    int flags = 0;
    if (search.matchCase)
        flags |= QsciScintillaBase::SCFIND_MATCHCASE;
    if (search.wholeWord)
        flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
    if (search.regularExpression)
        flags |= QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_CXX11REGEX;
    return flags;
}

} // namespace

bool SourceView::findAgain(bool forward)
{
    const SourceViewSearch &search = SourceViewSearch::current();
    if (search.text.isEmpty())
        return false;
    const QByteArray pattern = search.text.toUtf8();
    const long length = SendScintilla(SCI_GETLENGTH);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long from = forward ? std::max(anchor, caret) : std::min(anchor, caret);
    SendScintilla(SCI_SETSEARCHFLAGS, searchFlags(search));
    auto searchIn = [&](long start, long end) {
        SendScintilla(SCI_SETTARGETRANGE, start, end);
        return SendScintilla(SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
    };
    long found = searchIn(from, forward ? length : 0);
    if (found < 0) // go round the end of the text
        found = searchIn(forward ? 0 : length, from);
    if (found < 0) {
        Dialogs::MsgBox(tr("Cannot find \"%1\".").arg(search.text), vbInformation);
        return false;
    }
    const long end = SendScintilla(SCI_GETTARGETEND);
    if (forward)
        SendScintilla(SCI_SETSEL, found, end);
    else
        SendScintilla(SCI_SETSEL, end, found);
    ensureCursorVisible();
    return true;
}

bool SourceView::replaceCurrent()
{
    const SourceViewSearch &search = SourceViewSearch::current();
    if (search.text.isEmpty())
        return false;
    const QByteArray pattern = search.text.toUtf8();
    const QByteArray replacement = search.replacement.toUtf8();
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long start = std::min(anchor, caret);
    const long end = std::max(anchor, caret);
    if (start != end) {
        SendScintilla(SCI_SETSEARCHFLAGS, searchFlags(search));
        SendScintilla(SCI_SETTARGETRANGE, start, end);
        if (SendScintilla(SCI_SEARCHINTARGET, pattern.size(), pattern.constData()) == start
            && SendScintilla(SCI_GETTARGETEND) == end) {
            const unsigned message = search.regularExpression ? SCI_REPLACETARGETRE : SCI_REPLACETARGET;
            SendScintilla(message, replacement.size(), replacement.constData());
            flushPendingChange();
            const long after = SendScintilla(SCI_GETTARGETEND);
            SendScintilla(SCI_SETSEL, search.upwards ? start : after, search.upwards ? start : after);
        }
    }
    return findAgain(!search.upwards);
}

int SourceView::replaceAll()
{
    return replaceAll(SourceViewSearch::current());
}

int SourceView::ReplaceAll(const QString &findText, const QString &replaceText, bool matchCase, bool wholeWord,
                           bool regularExpression)
{
    SourceViewSearch search;
    search.text = findText;
    search.replacement = replaceText;
    search.matchCase = matchCase;
    search.wholeWord = wholeWord;
    search.regularExpression = regularExpression;
    return replaceAll(search);
}

int SourceView::replaceAll(const SourceViewSearch &search)
{
    // A read-only text would find its first match again and again; a Replace
    // All started while one runs (from a timer or a script) waits for none.
    if (search.text.isEmpty() || isReadOnly() || m_replacingAll)
        return 0;
    const QByteArray pattern = search.text.toUtf8();
    const QByteArray replacement = search.replacement.toUtf8();
    SendScintilla(SCI_SETSEARCHFLAGS, searchFlags(search));
    m_replacingAll = true;
    // The window goes on painting between slices of the work, and Escape
    // stops it; other input waits until it is done.
    std::optional<BusyInput> input;
    QElapsedTimer slice;
    slice.start();
    const ReplaceAllPace pace = {
        [&] { return slice.elapsed() >= m_replaceAllSliceMs; },
        [&](int count, long position) {
            if (!input)
                input.emplace();
            showReplaceAllProgress(count, position, SendScintilla(SCI_GETLENGTH));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            slice.restart();
            return !input->escapePressed();
        },
    };
    int count = 0;
    {
        // One undo step, and one change for assistive technologies.
        const BulkEdit bulk(*this);
        SendScintilla(SCI_BEGINUNDOACTION);
        count = search.regularExpression ? replaceExpressionMatchesInBlocks(pattern, replacement, pace)
                                         : replaceMatchesInBlocks(pattern, replacement, pace);
        SendScintilla(SCI_ENDUNDOACTION);
    }
    if (input)
        showReplaceAllProgress(-1, 0, 0);
    m_replacingAll = false;
    flushPendingChange();
    return count;
}

// Each match replaced by the control, one after the other (a regular
// expression whose replacement names a capture it does not have).
int SourceView::replaceEachMatch(const QByteArray &pattern, const QByteArray &replacement, const ReplaceAllPace &pace)
{
    int count = 0;
    long position = 0;
    for (;;) {
        if (pace.timeToLook() && !pace.look(count, position))
            break;
        const long length = SendScintilla(SCI_GETLENGTH);
        if (position > length)
            break;
        SendScintilla(SCI_SETTARGETRANGE, position, length);
        const long found = SendScintilla(SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
        if (found < 0)
            break;
        const long matchEnd = SendScintilla(SCI_GETTARGETEND);
        SendScintilla(SCI_REPLACETARGETRE, replacement.size(), replacement.constData());
        ++count;
        position = SendScintilla(SCI_GETTARGETEND);
        // An empty match: the search goes on past the character after it,
        // and one at the end of the text is the last (else it would be found
        // again after its own replacement, without end).
        if (matchEnd == found) {
            if (found == length)
                break;
            position = SendScintilla(SCI_POSITIONAFTER, position);
        }
    }
    return count;
}

namespace {

// Matches close together are replaced in one edit of the text between the
// first and the last: a few thousand edits of a large text instead of one
// per match, each with its own entry in the undo history.
constexpr long kBytesPerEdit = 1L << 16;
constexpr size_t kMatchesPerEdit = 4096;

} // namespace

// Plain text: the matches are found in the text as it is, a stretch of them
// at a time, and each stretch is replaced with one edit.
int SourceView::replaceMatchesInBlocks(const QByteArray &pattern, const QByteArray &replacement,
                                       const ReplaceAllPace &pace)
{
    int count = 0;
    long position = 0;
    std::vector<std::pair<long, long>> matches;
    // Replaces the stretch; returns how far the text after it moved.
    auto replaceStretch = [&]() -> long {
        if (matches.empty())
            return 0;
        const long start = matches.front().first;
        const long end = matches.back().second;
        const char *old = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
        QByteArray stretch;
        stretch.reserve(end - start + qsizetype(matches.size()) * replacement.size());
        long copied = start;
        for (const auto &[matchStart, matchEnd] : matches) {
            stretch.append(old + (copied - start), matchStart - copied);
            stretch.append(replacement);
            copied = matchEnd;
        }
        SendScintilla(SCI_SETTARGETRANGE, start, end);
        SendScintilla(SCI_REPLACETARGET, stretch.size(), stretch.constData());
        const long shift = long(stretch.size()) - (end - start);
        position += shift;
        count += int(matches.size());
        matches.clear();
        return shift;
    };
    for (;;) {
        if (pace.timeToLook()) {
            replaceStretch();
            if (!pace.look(count, position))
                break;
        }
        const long length = SendScintilla(SCI_GETLENGTH);
        SendScintilla(SCI_SETTARGETRANGE, position, length);
        const long found = SendScintilla(SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
        if (found < 0)
            break;
        long matchStart = found;
        long matchEnd = SendScintilla(SCI_GETTARGETEND);
        // A match far from the stretch starts a new one.
        if (!matches.empty() && matchStart - matches.front().first > kBytesPerEdit) {
            const long shift = replaceStretch();
            matchStart += shift;
            matchEnd += shift;
        }
        matches.emplace_back(matchStart, matchEnd);
        position = matchEnd;
        if (matches.size() >= kMatchesPerEdit)
            replaceStretch();
    }
    replaceStretch();
    return count;
}

// The progress of a long Replace All in the status bar of the view's window;
// a count below 0 takes it away.
void SourceView::showReplaceAllProgress(int count, long position, long length)
{
    auto *host = qobject_cast<QMainWindow *>(window());
    if (!host)
        return;
    QStatusBar *bar = host->statusBar();
    if (count < 0) {
        bar->clearMessage();
        return;
    }
    const int percent = length > 0 ? int(qint64(position) * 100 / length) : 100;
    bar->showMessage(
        tr("Replacing: %n replaced, %1% of the text done. Press Esc to stop.", nullptr, count).arg(percent));
}

// Next and previous go round the end of the text: after the last bookmark
// comes the first, before the first the last.
bool SourceView::moveToBookmark(bool forward)
{
    int line = 0;
    int column = 0;
    getCursorPosition(&line, &column);
    int target = forward ? markerFindNext(line + 1, kBookmarkMask) : markerFindPrevious(line - 1, kBookmarkMask);
    if (target < 0)
        target = forward ? markerFindNext(0, kBookmarkMask) : markerFindPrevious(lines() - 1, kBookmarkMask);
    if (target < 0)
        return false;
    SetCaretPos(target, 0);
    ensureLineVisible(target);
    return true;
}

QList<int> SourceView::bookmarkedLines() const
{
    QList<int> result;
    for (int line = markerFindNext(0, kBookmarkMask); line >= 0; line = markerFindNext(line + 1, kBookmarkMask))
        result.append(line);
    return result;
}

void SourceView::showProperties()
{
    // A view that is not on screen (the one holding the settings new views
    // take) lends the dialog to the window the person works in, so that the
    // hidden view's window is never brought up behind it.
    QWidget *owner = this;
    if (!window()->isVisible())
        owner = QApplication::activeWindow();
    SourceViewPropertiesDialog dialog(this, owner);
    dialog.exec();
}
