// The long-line mode of the source view: a file with a line of megabytes (a
// minified script, a data dump) opens without colouring and without wrapping.
// The control lays a line out whole each time it is drawn after an edit, so
// the cost of a key grows with the line; colouring would add the styling of
// the whole line and its many short runs to each of those layouts.
#include "platform/sourceview/SourceLexer.h"
#include "platform/sourceview/SourceView.h"

#include <cstring>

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
    m_lexer->setPlainOnly(on);
    if (on)
        SendScintilla(SCI_SETWRAPMODE, long(SC_WRAP_NONE));
    restyleAll();
}
