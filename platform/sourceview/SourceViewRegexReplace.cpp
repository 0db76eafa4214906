// Replace All of a regular expression, a stretch of matches at a time: each
// match is found in the text as it is, its replacement worked out from the
// match (the captures the control reports), and the replacements of close
// matches go into the text with one edit. The result is the one that
// replacing each match in turn gives: where a replacement could change what
// the next search sees (a line start made or taken away), the stretch goes
// into the text before the search goes on.
#include "platform/sourceview/SourceView.h"

#include <regex>
#include <string>
#include <vector>

namespace {

// Matches close together are replaced in one edit, as plain text's are.
constexpr long kBytesPerEdit = 1L << 16;
constexpr int kMatchesPerEdit = 4096;

// The replacement text, split into literal bytes and numbered captures
// ("\0" the whole match, "\1" to "\9"), with the control's escapes: "\a",
// "\b", "\f", "\n", "\r", "\t", "\v" and "\\"; any other backslash stays.
struct ReplacementParts {
    struct Part {
        QByteArray literal;
        int capture = -1;
    };
    std::vector<Part> parts;
    int highestCapture = 0;

    explicit ReplacementParts(const QByteArray &text)
    {
        QByteArray literal;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char ch = text[i];
            if (ch != '\\') {
                literal.append(ch);
                continue;
            }
            const char next = i + 1 < size ? text[i + 1] : '\0';
            if (next >= '0' && next <= '9') {
                if (!literal.isEmpty())
                    parts.push_back({std::exchange(literal, QByteArray()), -1});
                parts.push_back({QByteArray(), next - '0'});
                highestCapture = std::max(highestCapture, next - '0');
                ++i;
                continue;
            }
            char escaped = 0;
            switch (next) {
            case 'a': escaped = '\a'; break;
            case 'b': escaped = '\b'; break;
            case 'f': escaped = '\f'; break;
            case 'n': escaped = '\n'; break;
            case 'r': escaped = '\r'; break;
            case 't': escaped = '\t'; break;
            case 'v': escaped = '\v'; break;
            case '\\': escaped = '\\'; break;
            default: break;
            }
            if (escaped) {
                literal.append(escaped);
                ++i;
            } else {
                literal.append('\\');
            }
        }
        if (!literal.isEmpty())
            parts.push_back({literal, -1});
    }
};

// The number of captures of the expression, -1 when it is no expression.
int captureCount(const QByteArray &pattern)
{
    try {
        return int(std::regex(pattern.toStdString(), std::regex::ECMAScript).mark_count());
    } catch (const std::regex_error &) {
        return -1;
    }
}

bool endsLine(int byte)
{
    // The start of the text counts as the end of a line before it.
    return byte < 0 || byte == '\r' || byte == '\n';
}

bool isTrailByte(int byte)
{
    return byte >= 0x80 && byte < 0xc0;
}

} // namespace

int SourceView::replaceExpressionMatchesInBlocks(const QByteArray &pattern, const QByteArray &replacement,
                                                 const ReplaceAllPace &pace)
{
    const ReplacementParts parts(replacement);
    // A capture the expression does not have is the control's own business
    // (what its last search left): each match is then replaced by it.
    if (parts.highestCapture > 0 && captureCount(pattern) < parts.highestCapture)
        return replaceEachMatch(pattern, replacement, pace);

    auto byteAt = [this](long position) {
        return position < 0 ? -1 : int(uchar(SendScintilla(SCI_GETCHARAT, position)));
    };
    auto capture = [this](int number, long found, long matchEnd) -> QByteArray {
        if (number == 0) {
            const char *text = reinterpret_cast<const char *>(
                SendScintilla(SCI_GETRANGEPOINTER, found, matchEnd - found));
            return QByteArray(text, matchEnd - found);
        }
        const long length = SendScintilla(SCI_GETTAG, static_cast<unsigned long>(number), static_cast<long>(0));
        if (length <= 0)
            return QByteArray();
        QByteArray value(length + 1, '\0');
        SendScintilla(SCI_GETTAG, static_cast<unsigned long>(number), static_cast<void *>(value.data()));
        value.truncate(length);
        return value;
    };

    int count = 0;
    long position = 0;
    // The stretch not yet in the text: from its first match's start to its
    // last match's end, what goes there, and the byte before its end once it
    // is there (-1: the start of the text).
    long stretchStart = -1;
    long stretchEnd = -1;
    QByteArray stretch;
    int stretchMatches = 0;
    int byteBeforeStretchEnd = -1;
    // Puts the stretch into the text; how far the text after it moved.
    auto replaceStretch = [&]() -> long {
        if (stretchMatches == 0)
            return 0;
        SendScintilla(SCI_SETTARGETRANGE, stretchStart, stretchEnd);
        SendScintilla(SCI_REPLACETARGET, stretch.size(), stretch.constData());
        const long shift = long(stretch.size()) - (stretchEnd - stretchStart);
        position += shift;
        count += stretchMatches;
        stretchMatches = 0;
        stretch.clear();
        return shift;
    };

    for (;;) {
        if (pace.timeToLook()) {
            replaceStretch();
            if (!pace.look(count, position))
                break;
        }
        const long length = SendScintilla(SCI_GETLENGTH);
        if (position > length)
            break;
        SendScintilla(SCI_SETTARGETRANGE, position, length);
        long found = SendScintilla(SCI_SEARCHINTARGET, pattern.size(), pattern.constData());
        if (found < 0)
            break;
        long matchEnd = SendScintilla(SCI_GETTARGETEND);
        // The replacement comes from the text as the search saw it.
        QByteArray replaced;
        for (const ReplacementParts::Part &part : parts.parts)
            replaced += part.capture < 0 ? part.literal : capture(part.capture, found, matchEnd);
        const bool empty = matchEnd == found;
        // An empty match at the end of the text is the last.
        const bool endOfText = empty && found == length;
        // A match far from the stretch, or a stretch full, starts a new one.
        if (stretchMatches > 0 && (found - stretchStart > kBytesPerEdit || stretchMatches >= kMatchesPerEdit)) {
            const long shift = replaceStretch();
            found += shift;
            matchEnd += shift;
        }
        int byteBefore = 0;
        if (!replaced.isEmpty())
            byteBefore = uchar(replaced.back());
        else if (stretchMatches > 0 && found == stretchEnd)
            byteBefore = byteBeforeStretchEnd;
        else
            byteBefore = byteAt(found - 1);
        if (stretchMatches == 0) {
            stretchStart = found;
            stretchEnd = found;
        }
        const char *between = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, stretchEnd, found - stretchEnd));
        stretch.append(between, found - stretchEnd);
        stretch.append(replaced);
        stretchEnd = matchEnd;
        byteBeforeStretchEnd = byteBefore;
        ++stretchMatches;

        // The next search starts at the match's end. It sees the text after
        // it, which is as it will be, and whether it starts a line, which
        // the byte before tells: when that could differ, or an empty match
        // steps over a character whose bytes it cannot tell alone, the
        // stretch goes into the text first.
        long next = matchEnd;
        const int byteBeforeNow = byteAt(matchEnd - 1);
        if ((byteBefore != byteBeforeNow && (endsLine(byteBefore) || endsLine(byteBeforeNow)))
            || (empty && isTrailByte(byteAt(matchEnd))))
            next += replaceStretch();
        if (endOfText)
            break;
        // After an empty match, the search goes on past the character after it.
        if (empty)
            next = SendScintilla(SCI_POSITIONAFTER, next);
        position = next;
    }
    replaceStretch();
    return count;
}
