// The long-line mode of the source view: a file with a line of megabytes (a
// minified script, a data dump) opens without colouring and without wrapping.
// The control lays a line out whole each time it is drawn after an edit, so
// the cost of a key grows with the line; colouring would add the styling of
// the whole line and its many short runs to each of those layouts. Of a line
// longer than the shown stretch only that stretch is drawn: the rest takes a
// hidden style, which the control lays out without measuring a character.
// The stretch follows the caret; the text itself is never touched.
#include "platform/sourceview/LargeBlockHeap.h"
#include "platform/sourceview/SourceLexer.h"
#include "platform/sourceview/SourceView.h"

#include <cstring>

void SourceView::holdLargeBlocks(bool hold)
{
    // While a view is in the long-line mode the control lays the long line
    // out into fresh blocks of some hundreds of megabytes after each edit.
    // Taken from the heap and left there when freed, they come back without
    // the system mapping and clearing every page again (most of a key's time
    // otherwise). The usual rules return, and the memory with them, when the
    // last such view leaves the mode.
    LargeBlockHeap::hold(hold);
}

qint64 SourceView::longestLine(const char *text, qint64 length)
{
    // A file without any LF ends its lines with CR alone.
    const char end = text && std::memchr(text, '\n', size_t(length)) ? '\n' : '\r';
    qint64 longest = 0;
    qint64 start = 0;
    while (start < length) {
        const void *found = std::memchr(text + start, end, size_t(length - start));
        const qint64 stop = found ? static_cast<const char *>(found) - text : length;
        qint64 line = stop - start;
        if (line > 0 && end == '\n' && text[stop - 1] == '\r')
            --line;
        longest = std::max(longest, line);
        start = stop + 1;
    }
    return longest;
}

void SourceView::chooseLongLineMode()
{
    const qint64 length = SendScintilla(SCI_GETLENGTH);
    const auto *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    setLongLineMode(length >= kLongLineBytes && longestLine(text, length) >= kLongLineBytes);
}

void SourceView::setLongLineMode(bool on)
{
    if (on == m_longLineMode)
        return;
    m_longLineMode = on;
    holdLargeBlocks(on);
    m_lexer->setPlainOnly(on);
    m_lexer->setShownStretch(-1);
    if (on)
        SendScintilla(SCI_SETWRAPMODE, long(SC_WRAP_NONE));
    restyleAll();
}

void SourceView::followCaretWithStretch()
{
    if (!m_longLineMode)
        return;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    constexpr long kStretch = SourceLexer::kShownStretch;
    if (lineEnd - lineStart <= kStretch)
        return;
    // The caret stays an eighth of the stretch away from its ends, except
    // where they are the ends of the line.
    const long shown = m_lexer->shownStretch();
    const bool onLine = shown >= lineStart && shown < lineEnd;
    const long from = onLine ? shown : lineStart;
    const long to = std::min(lineEnd, from + kStretch);
    const long margin = kStretch / 8;
    if ((caret >= from + margin || from == lineStart) && (caret <= to - margin || to == lineEnd) && caret >= from
        && caret <= to)
        return;
    const long moved = std::clamp(caret - kStretch / 2, lineStart, lineEnd - kStretch);
    // Both lines styled again: the one the stretch leaves and the caret's.
    const long oldLine = onLine || shown < 0 ? line : SendScintilla(SCI_LINEFROMPOSITION, shown);
    m_lexer->setShownStretch(moved);
    SendScintilla(SCI_COLOURISE, SendScintilla(SCI_POSITIONFROMLINE, std::min(line, oldLine)),
                  SendScintilla(SCI_GETLINEENDPOSITION, std::max(line, oldLine)));
    SendScintilla(SCI_SCROLLCARET);
}

void SourceView::followEdit(long position, long delta)
{
    if (m_lastColumn.lineStart >= 0 && position < m_lastColumn.position)
        m_lastColumn.lineStart = -1;
    const long shown = m_lexer->shownStretch();
    if (!m_longLineMode || shown < 0 || position >= shown)
        return;
    // A removal that reaches into the stretch takes its start to the removal's.
    m_lexer->setShownStretch(delta >= 0 ? shown + delta : std::max(position, shown + delta));
}
