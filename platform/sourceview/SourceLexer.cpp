/*
 * A custom QScintilla lexer that colours a document by a LanguageDefinition. setDefinition
 * compiles the definition's lists into Compiled, a set of byte tables and hash sets that every
 * styler reads. styleText widens the requested range to whole lines and takes the control's bytes.
 * It then runs styleLine over each line, carrying one int of state (an open comment or string, or
 * a position inside a tag), and stores that state as the line's Scintilla line state so later
 * calls can resume. Procedural and tag-style languages have their own line stylers. Plain mode can
 * hide all but a stretch of very long lines. The last helpers read scope keywords and keyword
 * spellings from the same tables.
 */
#include "platform/sourceview/SourceLexer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstring>

namespace {

// The kind lives in the state's low byte; stateIndex holds which comment pair or string delimiter
// is open.
enum Kind { Default = 0, BlockComment = 1, InString = 2, TagName = 3, InTag = 4, TagString = 5 };

// BlockComment with index 2 packs to 1 | 2 << 8 = 513; stateKind(513) gives 1 and stateIndex(513)
// gives 2. Only 16 bits of index are read back.
int makeState(int kind, int index = 0)
{
    return kind | (index << 8);
}
int stateKind(int state)
{
    return state & 0xFF;
}
int stateIndex(int state)
{
    return (state >> 8) & 0xFFFF;
}

// Bytes from 0x80 up count as word bytes, so UTF-8 letters of other scripts stay inside one word.
bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Lets tag names such as "xml:lang" or "my-el.x" read as one name.
bool isTagNameByte(unsigned char c)
{
    return isWordByte(c) || c == '-' || c == ':' || c == '.';
}

// Folds A-Z only; in case-insensitive matching, non-ASCII letters must match byte for byte.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = lowerAscii(c);
    return out;
}

// List items are compared with the control's raw bytes, so they are turned into UTF-8 first.
std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

// Built by compile() for the current definition and only read by the stylers; it is null while
// there is no definition.
struct SourceLexer::Compiled {
    bool caseSensitive = false;
    bool tagStyle = false;
    std::unordered_set<std::string> keywords;
    // Keyed by the lower-cased word whatever the language's case rule, so keywordSpelling can find
    // any casing.
    std::unordered_map<std::string, std::string> keywordSpellings; // lower case -> as defined
    std::vector<std::string> markedKeywords;                       // keywords that hold other than word characters
    std::vector<std::string> markedScopes;                         // scope keywords such as braces
    std::unordered_set<std::string> scopeStarts;
    std::unordered_set<std::string> scopeEnds;
    std::unordered_set<std::string> elements;
    std::unordered_set<std::string> attributes;
    std::unordered_set<std::string> entities;
    std::vector<std::string> lineComments;
    std::vector<std::pair<std::string, std::string>> blockComments;
    std::vector<std::string> stringDelimiters;
    std::string escapes;
    // Any byte of any operator or termination item is an operator byte on its own: "<=" marks both
    // '<' and '='.
    bool operatorByte[256] = {};
    // A cheap filter: only positions whose byte is set here are tried against the mark lists.
    bool markStart[256] = {}; // bytes that may start a comment, string or marked keyword
    // The bytes a word is made of: letters, digits, "_", the bytes of other
    // scripts, and "$" where the language does not make it an operator (a
    // PHP variable is one word: no keyword is found inside "$title").
    bool wordByte[256] = {};

    bool isWord(unsigned char ch) const { return wordByte[ch]; }

    // The form used for set lookups: lower-cased in case-insensitive languages, so "IF" finds a
    // keyword defined as "if".
    std::string key(std::string_view word) const { return caseSensitive ? std::string(word) : lowered(word); }

    // False for an empty mark or one that would run past the line's end.
    bool matchesAt(const char *text, int length, int i, const std::string &mark) const
    {
        const int n = int(mark.size());
        if (n == 0 || i + n > length)
            return false;
        if (caseSensitive)
            return std::memcmp(text + i, mark.data(), size_t(n)) == 0;
        for (int k = 0; k < n; ++k) {
            if (lowerAscii(text[i + k]) != lowerAscii(mark[size_t(k)]))
                return false;
        }
        return true;
    }

    // A mark made of word characters only counts as a whole word.
    bool wholeMarkAt(const char *text, int length, int i, const std::string &mark) const
    {
        if (!matchesAt(text, length, i, mark))
            return false;
        const auto first = static_cast<unsigned char>(mark.front());
        const auto last = static_cast<unsigned char>(mark.back());
        // Boundaries are checked only at ends made of word bytes: the mark "rem" is not found
        // inside "prem", but "--" needs no boundary.
        if (isWord(first) && i > 0 && isWord(static_cast<unsigned char>(text[i - 1])))
            return false;
        const int after = i + int(mark.size());
        if (isWord(last) && after < length && isWord(static_cast<unsigned char>(text[after])))
            return false;
        return true;
    }

    // A linear scan from `from`; gives -1 when the mark is not in the rest of the line.
    int findMark(const char *text, int length, int from, const std::string &mark) const
    {
        for (int i = from; i + int(mark.size()) <= length; ++i) {
            if (matchesAt(text, length, i, mark))
                return i;
        }
        return -1;
    }
};

SourceLexer::SourceLexer(QObject *parent) : QsciLexerCustom(parent) {}

SourceLexer::~SourceLexer() = default;

const char *SourceLexer::language() const
{
    return "Source";
}

QString SourceLexer::description(int style) const
{
    // Indexed by style number, so the order of the names has to follow the style numbers.
    static const char *names[kStyleCount] = {
        "Plain text",
        "Numbers",
        "Keywords",
        "Operators",
        "Scope keywords",
        "Comments",
        "Strings",
        "Text of tags",
        "Tag entities",
        "Tag element names",
        "Tag attribute names",
        "Blanks of plain text",
        "Hidden part of a long line",
    };
    // Any style outside the table gives an empty text.
    if (style < 0 || style >= kStyleCount)
        return QString();
    return QString::fromLatin1(names[style]);
}

void SourceLexer::setDefinition(std::shared_ptr<const LanguageDefinition> definition)
{
    m_definition = std::move(definition);
    // Recompiles at once, so the next styling call uses the new definition; nothing is restyled
    // from here.
    compile();
}

void SourceLexer::setColouring(bool on)
{
    // Only a flag: it takes effect at the next styleText.
    m_colouring = on;
}

void SourceLexer::compile()
{
    // Without a definition the tables are dropped and styling falls back to plain text.
    if (!m_definition) {
        m_compiled.reset();
        return;
    }
    // Built in full on the side and swapped in at the end.
    auto compiled = std::make_unique<Compiled>();
    const LanguageDefinition &def = *m_definition;
    compiled->caseSensitive = def.caseSensitive;
    compiled->tagStyle = def.style == LanguageDefinition::Sgml;

    auto itemsOf = [&](LanguageList which) {
        std::vector<std::string> out;
        for (const QString &item : def.items(which))
            out.push_back(utf8(item));
        return out;
    };
    // In case-insensitive languages both cases of the first byte are marked, so "REM" and "rem"
    // both pass the markStart filter.
    auto noteStart = [&](const std::string &mark) {
        if (mark.empty())
            return;
        const auto c = static_cast<unsigned char>(mark.front());
        compiled->markStart[c] = true;
        if (!compiled->caseSensitive) {
            compiled->markStart[static_cast<unsigned char>(lowerAscii(char(c)))] = true;
            compiled->markStart[static_cast<unsigned char>(std::toupper(c))] = true;
        }
    };

    // Keywords made only of word bytes are found as whole words through the hash set; others, such
    // as "#if" or "=>", are matched by position as marked keywords.
    for (const std::string &word : itemsOf(LanguageList::Keywords)) {
        bool plain = std::all_of(word.begin(), word.end(),
                                 [](char c) { return isWordByte(static_cast<unsigned char>(c)); });
        if (plain) {
            compiled->keywords.insert(compiled->key(word));
            // emplace keeps the first spelling, so of "Begin" and "BEGIN" the one defined first is
            // kept.
            compiled->keywordSpellings.emplace(lowered(word), word);
        } else {
            compiled->markedKeywords.push_back(word);
            noteStart(word);
        }
    }
    // Every scope word goes into its set; those with non-word bytes, such as "{", are also kept in
    // markedScopes to be matched by position.
    for (LanguageList which : {LanguageList::ScopeKeywordStarts, LanguageList::ScopeKeywordEnds}) {
        for (const std::string &word : itemsOf(which)) {
            (which == LanguageList::ScopeKeywordStarts ? compiled->scopeStarts : compiled->scopeEnds)
                .insert(compiled->key(word));
            const bool plain = std::all_of(word.begin(), word.end(),
                                           [](char c) { return isWordByte(static_cast<unsigned char>(c)); });
            if (!plain) {
                compiled->markedScopes.push_back(word);
                noteStart(word);
            }
        }
    }
    // Element and attribute names are lower-cased, so tags match in any case even in a
    // case-sensitive language.
    for (const std::string &word : itemsOf(LanguageList::TagElementNames))
        compiled->elements.insert(lowered(word));
    for (const std::string &word : itemsOf(LanguageList::TagAttributeNames))
        compiled->attributes.insert(lowered(word));
    // Stored without "&" and ";", so "&amp;" and "amp" define the same entity.
    for (std::string word : itemsOf(LanguageList::TagEntities)) {
        if (!word.empty() && word.front() == '&')
            word.erase(0, 1);
        if (!word.empty() && word.back() == ';')
            word.pop_back();
        compiled->entities.insert(word);
    }
    for (const std::string &mark : itemsOf(LanguageList::SingleLineComments)) {
        compiled->lineComments.push_back(mark);
        noteStart(mark);
    }
    const std::vector<std::string> starts = itemsOf(LanguageList::MultiLineCommentStarts);
    const std::vector<std::string> ends = itemsOf(LanguageList::MultiLineCommentEnds);
    // Starts and ends pair up by position, and items left over on the longer list are dropped; the
    // pair's index is what a BlockComment state carries.
    for (size_t k = 0; k < starts.size() && k < ends.size(); ++k) {
        compiled->blockComments.emplace_back(starts[k], ends[k]);
        noteStart(starts[k]);
    }
    // The delimiter's index k is carried in an InString or TagString state, and the same delimiter
    // closes the string.
    for (const std::string &delimiter : itemsOf(LanguageList::StringDelimiters)) {
        compiled->stringDelimiters.push_back(delimiter);
        noteStart(delimiter);
    }
    // All escape items merge into one string of bytes, each of which escapes the byte after it.
    for (const std::string &escape : itemsOf(LanguageList::EscapeCharacter))
        compiled->escapes += escape;
    for (LanguageList which : {LanguageList::Operators, LanguageList::TerminationCharacter}) {
        for (const std::string &op : itemsOf(which)) {
            for (char c : op)
                compiled->operatorByte[static_cast<unsigned char>(c)] = true;
        }
    }
    for (int ch = 0; ch < 256; ++ch)
        compiled->wordByte[ch] = isWordByte(static_cast<unsigned char>(ch));
    // '$' joins words unless an operator or termination item contains it.
    compiled->wordByte[static_cast<unsigned char>('$')] = !compiled->operatorByte[static_cast<unsigned char>('$')];
    m_compiled = std::move(compiled);
}

void SourceLexer::styleText(int start, int end)
{
    QsciScintilla *view = editor();
    if (!view || end <= start)
        return;
    // Styling resumes from the line's start, where the previous line's stored state applies.
    int line = int(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lineStart = int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    start = std::min(start, lineStart);
    // Whole lines only: a word cut at the end of the range would take the wrong style.
    const int lastLine = int(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1));
    // The end is pushed out to the start of the line after the last one touched, then clamped to
    // the document's length.
    end = std::max(end, int(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1)));
    end = std::min(end, int(view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)));
    const int length = end - start;
    // A pointer straight into the control's buffer, used only within this call.
    const auto *text = reinterpret_cast<const char *>(
        view->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, length));
    if (!text)
        return;
    // Plain styling is used when there are no tables, colouring is off, or plain-only mode is on.
    if (!m_compiled || !m_colouring || m_plainOnly) {
        stylePlain(start, length, text);
        return;
    }
    // Everything starts as Text; the line stylers only write the bytes that differ.
    std::vector<char> styles(static_cast<size_t>(length), static_cast<char>(Text));
    {
        // The first line starts in Default; any other line starts from the state stored for the
        // line above it.
        int state = line > 0 ? int(view->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;
        int i = 0;
        while (i < length) {
            const void *newline = std::memchr(text + i, '\n', size_t(length - i));
            const int lineEnd = newline ? int(static_cast<const char *>(newline) - text) + 1 : length;
            // The returned state feeds the next line. A last piece without LF stores no state.
            state = styleLine(text + i, lineEnd - i, state, styles.data() + i);
            if (newline) {
                view->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
                ++line;
            }
            i = lineEnd;
        }
    }
    // 0x1F is the style-bits mask, so style numbers have to stay below 32.
    view->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, start, 0x1F);
    view->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, length, styles.data());
}

void SourceLexer::setShownStretch(long start)
{
    // Only noted here; stylePlain reads it at the next styling.
    m_shownStart = start;
}

// Styles without colour. Only spaces and tabs differ, as PlainBlank. In plain-only mode a line
// longer than kShownStretch shows just one stretch and the rest is styled Hidden.
void SourceLexer::stylePlain(int start, int length, const char *text)
{
    QsciScintilla *view = editor();
    view->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, start, 0x1F);
    std::vector<char> styles;
    // Each piece is sent right after the last, since SETSTYLINGEX and SETSTYLING go on from where
    // the previous one stopped; the pieces must come in order, with no gaps.
    auto styleShown = [&](long from, long to) {
        if (to <= from)
            return;
        const char *bytes = text + (from - start);
        styles.assign(size_t(to - from), char(Text));
        for (size_t i = 0; i < styles.size(); ++i) {
            if (bytes[i] == ' ' || bytes[i] == '\t')
                styles[i] = PlainBlank;
        }
        view->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, to - from, styles.data());
    };
    auto styleHidden = [&](long from, long to) {
        if (to > from)
            view->SendScintilla(QsciScintillaBase::SCI_SETSTYLING, to - from, long(Hidden));
    };
    // A stretch starts and ends between characters.
    auto characterStart = [&](long position, long lineStart) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx), but not past the line's start, so
        // no character is split.
        while (position > lineStart && (static_cast<unsigned char>(text[position - start]) & 0xC0) == 0x80)
            --position;
        return position;
    };
    const long end = long(start) + length;
    // With colouring merely off, nothing is hidden.
    if (!m_plainOnly) {
        styleShown(start, end);
        return;
    }
    // Lines that need no hiding pile up into one run and are styled in a single call.
    long shownFrom = start; // where the run of shown lines began
    for (long line = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start), lineStart = start;
         lineStart < end; ++line) {
        long lineEnd = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
        // With no next line, or a next line beyond the range, the line ends at the range's end.
        if (lineEnd <= lineStart || lineEnd > end)
            lineEnd = end;
        // The line's end (CR, LF) is never hidden: with the characters
        // before it hidden as well, the control would take the caret past
        // it, and End would land on the next line.
        const long textEnd = std::clamp(long(view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line)),
                                        lineStart, lineEnd);
        // The stretch starts at m_shownStart when that lies in this line's text, else at the
        // line's start, and runs for at most kShownStretch bytes, shortened to a character start.
        // The pieces go out as: the shown run before the line, then hidden, shown, hidden; the
        // line end joins the next shown run.
        if (textEnd - lineStart > kShownStretch) {
            const bool holdsStretch = m_shownStart >= lineStart && m_shownStart < textEnd;
            const long from = characterStart(holdsStretch ? m_shownStart : lineStart, lineStart);
            const long to = characterStart(std::min(textEnd, from + kShownStretch), from);
            styleShown(shownFrom, lineStart);
            styleHidden(lineStart, from);
            styleShown(from, to);
            styleHidden(to, textEnd);
            shownFrom = textEnd;
        }
        lineStart = lineEnd;
    }
    styleShown(shownFrom, end);
}

std::vector<char> SourceLexer::styleBytes(std::string_view text) const
{
    // Without tables or colouring, every byte is Text.
    std::vector<char> styles(text.size(), char(Text));
    if (!m_compiled || !m_colouring)
        return styles;
    // Starts in Default at the text's start and stores no line states: these styles are only
    // returned, and the control is left untouched.
    int state = 0;
    const int length = int(text.size());
    int i = 0;
    while (i < length) {
        const void *newline = std::memchr(text.data() + i, '\n', size_t(length - i));
        const int lineEnd = newline ? int(static_cast<const char *>(newline) - text.data()) + 1 : length;
        state = styleLine(text.data() + i, lineEnd - i, state, styles.data() + i);
        i = lineEnd;
    }
    return styles;
}

int SourceLexer::styleLine(const char *text, int length, int state, char *styles) const
{
    return m_compiled->tagStyle ? styleTagLine(text, length, state, styles)
                                : styleProceduralLine(text, length, state, styles);
}

// Continues a comment or string that an earlier line left open. Returns the
// position after it (state back to its default) or `length` when it goes on.
int SourceLexer::continueState(const char *text, int length, int i, int &state, char *styles) const
{
    const Compiled &c = *m_compiled;
    const int kind = stateKind(state);
    const int index = stateIndex(state);
    // A string opened inside a tag returns to InTag when it closes; all else returns to Default.
    const int resume = c.tagStyle && kind == TagString ? InTag : Default;
    // The index is checked against the current tables; a state saved under a definition with fewer
    // entries falls through to the reset below.
    if (kind == BlockComment && size_t(index) < c.blockComments.size()) {
        const std::string &endMark = c.blockComments[size_t(index)].second;
        const int found = c.findMark(text, length, i, endMark);
        // The end mark is styled as comment. Without it, the rest of the line is comment and the
        // state stays open for the next line.
        const int stop = found < 0 ? length : found + int(endMark.size());
        std::memset(styles + i, Comment, size_t(stop - i));
        if (found >= 0)
            state = makeState(Default);
        return stop;
    }
    if ((kind == InString || kind == TagString) && size_t(index) < c.stringDelimiters.size()) {
        const std::string &delimiter = c.stringDelimiters[size_t(index)];
        int k = i;
        while (k < length) {
            const char ch = text[k];
            // An escape byte skips itself and the next byte, so "\"" does not end a "-delimited
            // string; an escape on the last byte is not skipped.
            if (!c.escapes.empty() && c.escapes.find(ch) != std::string::npos && k + 1 < length) {
                k += 2;
                continue;
            }
            if (ch == '\r' || ch == '\n') {
                // A string ends with its line unless the line break is escaped.
                std::memset(styles + i, String, size_t(length - i));
                const bool escaped = k > 0 && !c.escapes.empty() && c.escapes.find(text[k - 1]) != std::string::npos;
                if (!escaped)
                    state = makeState(resume);
                return length;
            }
            // Matched by matchesAt, so delimiters follow the language's case rule.
            if (c.matchesAt(text, length, k, delimiter)) {
                k += int(delimiter.size());
                std::memset(styles + i, String, size_t(k - i));
                state = makeState(resume);
                return k;
            }
            ++k;
        }
        // Reached the end without a delimiter or line break: the state is kept, so the next line
        // goes on with the string.
        std::memset(styles + i, String, size_t(length - i));
        return length;
    }
    // An unknown kind or a stale index resets the state and consumes nothing.
    state = makeState(c.tagStyle && kind == TagString ? InTag : Default);
    return i;
}

// Tries, in order, line comments, block comments and string delimiters; the first match wins.
// Gives the position after what it styled, or -1 when nothing starts at i.
int SourceLexer::tryCommentOrString(const char *text, int length, int i, int &state, char *styles) const
{
    const Compiled &c = *m_compiled;
    for (const std::string &mark : c.lineComments) {
        // A line comment takes the rest of the line, line break included, and leaves the state as
        // it was.
        if (c.wholeMarkAt(text, length, i, mark)) {
            std::memset(styles + i, Comment, size_t(length - i));
            return length;
        }
    }
    for (size_t k = 0; k < c.blockComments.size(); ++k) {
        if (c.wholeMarkAt(text, length, i, c.blockComments[k].first)) {
            const int from = i + int(c.blockComments[k].first.size());
            std::memset(styles + i, Comment, size_t(from - i));
            state = makeState(BlockComment, int(k));
            // The comment may close on this same line; continueState then returns just after its
            // end.
            return continueState(text, length, from, state, styles);
        }
    }
    for (size_t k = 0; k < c.stringDelimiters.size(); ++k) {
        if (c.matchesAt(text, length, i, c.stringDelimiters[k])) {
            const int from = i + int(c.stringDelimiters[k].size());
            std::memset(styles + i, String, size_t(from - i));
            // A string opened inside a tag becomes TagString, so that closing it leads back into
            // the tag.
            state = makeState(stateKind(state) == InTag ? TagString : InString, int(k));
            return continueState(text, length, from, state, styles);
        }
    }
    return -1;
}

// Scans one line of a procedural language. It resumes any open comment or string first. Then, at
// each position, it tries in turn: marks (comments, strings, marked keywords and scopes), numbers,
// words and operator bytes.
int SourceLexer::styleProceduralLine(const char *text, int length, int state, char *styles) const
{
    const Compiled &c = *m_compiled;
    int i = 0;
    if (stateKind(state) != Default)
        i = continueState(text, length, 0, state, styles);
    while (i < length) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (c.markStart[ch]) {
            const int next = tryCommentOrString(text, length, i, state, styles);
            if (next >= 0) {
                i = next;
                continue;
            }
            bool matched = false;
            // Tried in definition order and the first whole match wins, so a shorter mark listed
            // first shadows a longer one that starts with it ("=" before "==").
            for (const std::string &word : c.markedKeywords) {
                if (c.wholeMarkAt(text, length, i, word)) {
                    std::memset(styles + i, Keyword, word.size());
                    i += int(word.size());
                    matched = true;
                    break;
                }
            }
            // Marked scopes are only tried when no marked keyword matched.
            for (size_t k = 0; !matched && k < c.markedScopes.size(); ++k) {
                const std::string &word = c.markedScopes[k];
                if (c.wholeMarkAt(text, length, i, word)) {
                    std::memset(styles + i, ScopeKeyword, word.size());
                    i += int(word.size());
                    matched = true;
                }
            }
            if (matched)
                continue;
        }
        const bool afterWord = i > 0 && c.isWord(static_cast<unsigned char>(text[i - 1]));
        // A number starts at a digit, or at a '.' followed by a digit that is not after a word
        // byte: ".5" is a number, "a.5" is not. A digit inside a word such as "x1" is taken with
        // that word.
        if (isDigit(ch)
            || (ch == '.' && !afterWord && i + 1 < length && isDigit(static_cast<unsigned char>(text[i + 1])))) {
            int k = i + 1;
            // Runs over word bytes and dots, so "0x1F" and "1.2e3" are one number, while "1e-3"
            // stops at the '-'.
            while (k < length && (isWordByte(static_cast<unsigned char>(text[k])) || text[k] == '.'))
                ++k;
            std::memset(styles + i, Number, size_t(k - i));
            i = k;
            continue;
        }
        if (c.isWord(ch)) {
            int k = i + 1;
            while (k < length && c.isWord(static_cast<unsigned char>(text[k])))
                ++k;
            const std::string word = c.key(std::string_view(text + i, size_t(k - i)));
            char style = Text;
            // A word that is both a keyword and a scope word is styled as a keyword.
            if (c.keywords.count(word))
                style = Keyword;
            else if (c.scopeStarts.count(word) || c.scopeEnds.count(word))
                style = ScopeKeyword;
            if (style != Text)
                std::memset(styles + i, style, size_t(k - i));
            i = k;
            continue;
        }
        // Operators are styled one byte at a time; any other byte stays Text.
        if (c.operatorByte[ch])
            styles[i] = Operator;
        ++i;
    }
    // Only an open block comment or string outlives the line here.
    return state;
}

// Scans one line of a tag-style language. Between tags it looks for comments, tag starts and
// entities. In a tag name it checks the element list. Inside a tag it looks for attribute names,
// strings and the closing '>'. A tag that spans lines carries on through the TagName and InTag
// states.
int SourceLexer::styleTagLine(const char *text, int length, int state, char *styles) const
{
    const Compiled &c = *m_compiled;
    int i = 0;
    const int kind = stateKind(state);
    // TagName and InTag are picked up by the loop itself, so only comments and strings are resumed
    // first.
    if (kind == BlockComment || kind == TagString || kind == InString)
        i = continueState(text, length, 0, state, styles);
    while (i < length) {
        const auto ch = static_cast<unsigned char>(text[i]);
        const int current = stateKind(state);
        if (current == Default) {
            // Between tags only comment marks are tried, so quote characters in running text stay
            // plain.
            if (c.markStart[ch]) {
                bool isComment = false;
                for (const auto &pair : c.blockComments)
                    isComment = isComment || c.matchesAt(text, length, i, pair.first);
                for (const std::string &mark : c.lineComments)
                    isComment = isComment || c.matchesAt(text, length, i, mark);
                if (isComment) {
                    const int next = tryCommentOrString(text, length, i, state, styles);
                    // When the mark is there but fails the whole-mark test, the byte is skipped as
                    // plain text.
                    i = next >= 0 ? next : i + 1;
                    continue;
                }
            }
            // '<' opens a tag only before a letter, '/', '!' or '?', so "a < b" stays text.
            if (ch == '<' && i + 1 < length
                && (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/' || text[i + 1] == '!'
                    || text[i + 1] == '?')) {
                styles[i++] = TagElement;
                if (text[i] == '/' || text[i] == '!' || text[i] == '?')
                    styles[i++] = TagElement;
                state = makeState(TagName);
                continue;
            }
            // An entity is '&', word bytes or '#', then ';'. "&amp;" is looked up as "amp". A
            // numeric one such as "&#169;" is always styled, and so is any entity when the entity
            // list is empty.
            if (ch == '&') {
                int k = i + 1;
                while (k < length && (isWordByte(static_cast<unsigned char>(text[k])) || text[k] == '#'))
                    ++k;
                if (k < length && text[k] == ';' && k > i + 1) {
                    const std::string name(text + i + 1, size_t(k - i - 1));
                    if (c.entities.empty() || c.entities.count(name) || name.front() == '#') {
                        std::memset(styles + i, TagEntity, size_t(k + 1 - i));
                        i = k + 1;
                        continue;
                    }
                }
            }
            ++i; // text between tags keeps the plain-text style
            continue;
        }
        // A name right after "<" or "</": when an element list exists, names not on it get
        // TagText. An empty name just moves into the tag.
        if (current == TagName) {
            int k = i;
            while (k < length && isTagNameByte(static_cast<unsigned char>(text[k])))
                ++k;
            if (k > i) {
                const std::string name = lowered(std::string_view(text + i, size_t(k - i)));
                const bool known = c.elements.empty() || c.elements.count(name);
                std::memset(styles + i, known ? TagElement : TagText, size_t(k - i));
                i = k;
            }
            state = makeState(InTag);
            continue;
        }
        // Inside a tag.
        if (ch == '>') {
            styles[i++] = TagElement;
            state = makeState(Default);
            continue;
        }
        // Only the '/' or '?' is styled here; the next round styles the '>' and closes the tag.
        if ((ch == '/' || ch == '?') && i + 1 < length && text[i + 1] == '>') {
            styles[i++] = TagElement;
            continue;
        }
        // Attribute values in quotes become TagString, and comments are taken inside tags too.
        if (c.markStart[ch]) {
            const int next = tryCommentOrString(text, length, i, state, styles);
            if (next >= 0) {
                i = next;
                continue;
            }
        }
        if (isTagNameByte(ch) || c.isWord(ch)) {
            int k = i + 1;
            while (k < length
                   && (isTagNameByte(static_cast<unsigned char>(text[k]))
                       || c.isWord(static_cast<unsigned char>(text[k]))))
                ++k;
            const std::string name = lowered(std::string_view(text + i, size_t(k - i)));
            // Attribute names are compared lower-cased; with an empty attribute list every word in
            // a tag is TagText.
            std::memset(styles + i, c.attributes.count(name) ? TagAttribute : TagText, size_t(k - i));
            i = k;
            continue;
        }
        // Any other byte in a tag, such as '=' or a blank, is TagText.
        styles[i++] = TagText;
    }
    return state;
}

// Counts scope starts minus scope ends in one raw line, with no notion of comments or strings.
// With "{" as a start and "}" as an end, "if (a) { b { }" gives 1.
int SourceLexer::scopeBalance(std::string_view line) const
{
    if (!m_compiled)
        return 0;
    int balance = 0;
    size_t i = 0;
    while (i < line.size()) {
        if (!m_compiled->isWord(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        size_t k = i + 1;
        while (k < line.size() && m_compiled->isWord(static_cast<unsigned char>(line[k])))
            ++k;
        const std::string word = m_compiled->key(line.substr(i, k - i));
        if (m_compiled->scopeStarts.count(word))
            ++balance;
        else if (m_compiled->scopeEnds.count(word))
            --balance;
        i = k;
    }
    // Scope marks made of other characters, such as braces.
    for (const std::string &mark : m_compiled->markedScopes) {
        // A mark in both lists counts as a start.
        const int step = m_compiled->scopeStarts.count(m_compiled->key(mark)) ? 1 : -1;
        // Searches byte for byte, with no word boundaries and no overlaps: "{{" counts 2 for "{",
        // and a case-insensitive language's mark must still match its defined case.
        for (size_t at = line.find(mark); at != std::string_view::npos; at = line.find(mark, at + mark.size()))
            balance += step;
    }
    return balance;
}

// Tells whether a line, after its leading blanks, begins with a scope end. Marked ends are
// compared byte for byte; otherwise the first word is looked up by key, so in a case-insensitive
// language "   End if" matches the scope end "end".
bool SourceLexer::startsWithScopeEnd(std::string_view line) const
{
    if (!m_compiled)
        return false;
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    for (const std::string &mark : m_compiled->markedScopes) {
        if (line.substr(i, mark.size()) == mark && m_compiled->scopeEnds.count(m_compiled->key(mark)))
            return true;
    }
    size_t k = i;
    while (k < line.size() && m_compiled->isWord(static_cast<unsigned char>(line[k])))
        ++k;
    return k > i && m_compiled->scopeEnds.count(m_compiled->key(line.substr(i, k - i)));
}

// In a case-insensitive language, gives the keyword's defined spelling when `word` differs from it
// only in case: with "Begin" defined, "BEGIN" gives "Begin". It gives an empty result when the
// word is already spelled that way, is no keyword, or the language is case-sensitive.
std::string SourceLexer::keywordSpelling(std::string_view word) const
{
    if (!m_compiled || m_compiled->caseSensitive)
        return {};
    const auto it = m_compiled->keywordSpellings.find(lowered(word));
    if (it == m_compiled->keywordSpellings.end() || it->second == word)
        return {};
    return it->second;
}
