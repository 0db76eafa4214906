/*
 * Turns script text into a flat vector of Tokens in one left-to-right pass: tokenize builds a
 * Lexer over the text, and run() looks at the character under m_pos, hands it to a helper that
 * advances m_pos and fills the Token, then appends that Token. m_line and m_lineStart follow every
 * line break, including breaks swallowed by a continuation, so each token records a 1-based line
 * and column. Comments and whitespace make no tokens, line breaks make Newline tokens, and the
 * output always ends with one End token. Malformed input throws a ScriptError through
 * compileError.
 */
#include "vbscript/Lexer.h"

#include "vbscript/Coerce.h"
#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"

#include <cmath>

namespace vbs {

namespace {

// Throws at once with the compile source. Callers pass the position of the token being built, so
// the error points at where that token starts.
[[noreturn]] void compileError(int number, int line, int column)
{
    throw ScriptError{number, errorText(number), QString::fromLatin1(kCompileSource), line, column};
}

// Only letters start a name. A leading digit goes to lexNumber, and a leading '_' goes to the
// continuation check or, failing that, to lexPunct.
bool isIdentStart(QChar c)
{
    return c.isLetter();
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class Lexer
{
public:
    Lexer(const QString &text, int firstLine) : m_text(text), m_line(firstLine) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        // Whether whitespace or a line continuation came right before the next token. It is copied
        // into Token::spaceBefore and cleared once a token starts.
        bool space = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            // Space, tab, no-break space and the byte order mark all count as whitespace.
            if (c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0xFEFF)) {
                ++m_pos;
                space = true;
                continue;
            }
            // A '_' that is not followed by the end of its line falls through and is rejected by
            // lexPunct.
            if (c == u'_' && continuationFollows()) {
                space = true;
                continue;
            }
            // Code run by Execute may be long: its reading gives way to the
            // run's time-out and memory budget.
            if (out.size() % kTokensBetweenChecks == 0)
                RunClock::checkLimits();
            Token t;
            t.line = m_line;
            // Columns are 1-based from m_lineStart: if a line starts at offset 10, a token at
            // offset 14 gets column 5.
            t.column = m_pos - m_lineStart + 1;
            t.spaceBefore = space;
            space = false;
            if (c == u'\r' || c == u'\n') {
                // A CR LF pair is one line break and yields a single Newline token.
                if (c == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')
                    ++m_pos;
                ++m_pos;
                newLine();
                t.kind = Tok::Newline;
                out.push_back(std::move(t));
                continue;
            }
            // A single quote starts a comment that runs to the line end. The break itself is left
            // alone so it still makes its Newline token.
            if (c == u'\'') {
                skipToLineEnd();
                continue;
            }
            if (c == u'"') {
                lexString(t);
            } else if (c.isDigit()
                       || (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit()
                           && !(out.size() && endsOperand(out.back()) && !t.spaceBefore))) {
                // A '.' followed by a digit starts a number such as .5. The exception is right
                // after a name or ')' with no space between, where it stays a Dot for member
                // access.
                lexNumber(t);
            } else if (c == u'&' && m_pos + 1 < m_text.size()
                       && (m_text[m_pos + 1].toUpper() == u'H' || m_text[m_pos + 1].toUpper() == u'O')
                       && m_pos + 2 < m_text.size() && m_text[m_pos + 2].isLetterOrNumber()) {
                // &H or &O starts a radix literal only when a letter or digit follows it;
                // otherwise '&' is the concatenation operator.
                lexRadix(t);
            } else if (c == u'#') {
                lexDate(t);
            } else if (isIdentStart(c)) {
                const int start = m_pos;
                while (m_pos < m_text.size() && isIdentChar(m_text[m_pos]))
                    ++m_pos;
                t.kind = Tok::Ident;
                t.text = m_text.mid(start, m_pos - start);
                t.lower = t.text.toLower();
                // Rem is a comment keyword, and it is checked only on unbracketed names.
                if (t.lower == QLatin1String("rem")) {
                    skipToLineEnd();
                    continue;
                }
            } else if (c == u'[') {
                // [name] takes everything up to the next ']' as a name that is never a keyword. If
                // no ']' follows anywhere, the result is compile error 1032.
                const int end = m_text.indexOf(u']', m_pos);
                if (end < 0)
                    compileError(1032, t.line, t.column);
                t.kind = Tok::Ident;
                t.text = m_text.mid(m_pos + 1, end - m_pos - 1);
                t.lower = t.text.toLower();
                t.bracketed = true;
                m_pos = end + 1;
            } else {
                lexPunct(t);
            }
            out.push_back(std::move(t));
        }
        // End carries the position just past the last character read.
        Token end;
        end.kind = Tok::End;
        end.line = m_line;
        end.column = m_pos - m_lineStart + 1;
        out.push_back(std::move(end));
        return out;
    }

private:
    // After these tokens, a directly attached '.' means member access rather than a decimal point.
    static bool endsOperand(const Token &t) { return t.kind == Tok::Ident || t.kind == Tok::RParen; }

    void newLine()
    {
        ++m_line;
        m_lineStart = m_pos;
    }

    // " _" at the end of a line joins it with the next.
    bool continuationFollows()
    {
        // Called with m_pos on the '_'. Only spaces and tabs may come before a line break or the
        // end of text. The break is then consumed through newLine, but no Newline token is made,
        // so the two lines read as one.
        int p = m_pos + 1;
        while (p < m_text.size() && (m_text[p] == u' ' || m_text[p] == u'\t'))
            ++p;
        if (p < m_text.size() && m_text[p] != u'\r' && m_text[p] != u'\n')
            return false;
        if (p < m_text.size() && m_text[p] == u'\r')
            ++p;
        if (p < m_text.size() && m_text[p] == u'\n')
            ++p;
        m_pos = p;
        newLine();
        return true;
    }

    void skipToLineEnd()
    {
        while (m_pos < m_text.size() && m_text[m_pos] != u'\r' && m_text[m_pos] != u'\n')
            ++m_pos;
    }

    void lexString(Token &t)
    {
        QString value;
        ++m_pos;
        for (;;) {
            // A string may not run past its line or past the text. A line break or the end of text
            // before the closing quote raises UnterminatedString at the opening quote.
            if (m_pos >= m_text.size() || m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n')
                compileError(Err::UnterminatedString, t.line, t.column);
            const QChar c = m_text[m_pos++];
            // Doubled quotes stand for one quote, so the literal "a""b" yields the text a"b.
            if (c == u'"') {
                if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
                    value += u'"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        t.kind = Tok::String;
        t.text = std::move(value);
    }

    void lexNumber(Token &t)
    {
        // Reads digits, then an optional fraction, then an optional exponent. Either a fraction or
        // an exponent makes the value a Double.
        const int start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isDigit())
            ++m_pos;
        bool isFloat = false;
        if (m_pos < m_text.size() && m_text[m_pos] == u'.') {
            isFloat = true;
            ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                ++m_pos;
        }
        // An 'e' counts as an exponent only when digits follow it, with an optional sign between.
        // In 1e the 'e' is left unread and is caught by the letter check below.
        if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            int p = m_pos + 1;
            if (p < m_text.size() && (m_text[p] == u'+' || m_text[p] == u'-'))
                ++p;
            if (p < m_text.size() && m_text[p].isDigit()) {
                isFloat = true;
                m_pos = p;
                while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                    ++m_pos;
            }
        }
        // A letter directly after a number, as in 12abc or 1e, is compile error 1031.
        if (m_pos < m_text.size() && isIdentStart(m_text[m_pos]))
            compileError(1031, t.line, t.column);
        const double x = m_text.mid(start, m_pos - start).toDouble();
        t.kind = Tok::Number;
        // Whole numbers take the narrowest type: 12 is an Integer, 40000 a Long and 3000000000 a
        // Double. 1.0 and 1e3 are Doubles because they carry a fraction or exponent. Only unsigned
        // digits were read, so x is never negative here.
        if (!isFloat && x <= 2147483647.0)
            t.number = x <= 32767 ? Value::integer(int(x)) : Value::longValue(int32_t(x));
        else
            t.number = Value::dbl(x);
    }

    void lexRadix(Token &t)
    {
        // Hex digits are tested on the Latin-1 form of each character, and octal digits are 0
        // through 7. Scanning stops at the first other character.
        const bool hex = m_text[m_pos + 1].toUpper() == u'H';
        m_pos += 2;
        const int start = m_pos;
        while (m_pos < m_text.size()
               && (hex ? isxdigit(m_text[m_pos].toLatin1()) != 0 : (m_text[m_pos] >= u'0' && m_text[m_pos] <= u'7')))
            ++m_pos;
        const QString digits = m_text.mid(start, m_pos - start);
        const bool longMark = m_pos < m_text.size() && m_text[m_pos] == u'&';
        if (longMark)
            ++m_pos; // a trailing '&' marks a Long: "&HFFFF&" is 65535, not -1
        // If no digits follow the prefix, as in &Hz, or parseNumber rejects the digits, the result
        // is compile error 1031.
        double x = 0;
        // The leading zero keeps a Long-marked value out of the 16-bit reading.
        if (digits.isEmpty() || !parseNumber(QLatin1String(hex ? "&H" : "&O") + (longMark ? u'0' + digits : digits), x))
            compileError(1031, t.line, t.column);
        t.kind = Tok::Number;
        t.number = Value::fromNumber(x);
    }

    void lexDate(Token &t)
    {
        // A date literal is the text between two '#' signs, read by parseDate. A missing closing
        // '#', or text that parseDate rejects, gives compile error 1032.
        const int end = m_text.indexOf(u'#', m_pos + 1);
        double d = 0;
        if (end < 0 || !parseDate(m_text.mid(m_pos + 1, end - m_pos - 1), d))
            compileError(1032, t.line, t.column);
        m_pos = end + 1;
        t.kind = Tok::DateLit;
        t.number = Value::date(d);
    }

    void lexPunct(Token &t)
    {
        const QChar c = m_text[m_pos];
        const QChar next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : QChar();
        ++m_pos;
        // Each character is one token, except the two-character operators <>, <= and >=. The
        // sequences => and =< are read as two tokens each.
        switch (c.unicode()) {
        case '(': t.kind = Tok::LParen; return;
        case ')': t.kind = Tok::RParen; return;
        case ',': t.kind = Tok::Comma; return;
        case '.': t.kind = Tok::Dot; return;
        case ':': t.kind = Tok::Colon; return;
        case '=': t.kind = Tok::Eq; return;
        case '+': t.kind = Tok::Plus; return;
        case '-': t.kind = Tok::Minus; return;
        case '*': t.kind = Tok::Star; return;
        case '/': t.kind = Tok::Slash; return;
        case '\\': t.kind = Tok::Backslash; return;
        case '^': t.kind = Tok::Caret; return;
        case '&': t.kind = Tok::Amp; return;
        case '<':
            if (next == u'>') {
                ++m_pos;
                t.kind = Tok::Ne;
                return;
            }
            if (next == u'=') {
                ++m_pos;
                t.kind = Tok::Le;
                return;
            }
            t.kind = Tok::Lt;
            return;
        case '>':
            if (next == u'=') {
                ++m_pos;
                t.kind = Tok::Ge;
                return;
            }
            t.kind = Tok::Gt;
            return;
        // Any other character, including a stray '_', is compile error 1032.
        default: compileError(1032, t.line, t.column);
        }
    }

    static constexpr size_t kTokensBetweenChecks = 4096;
    // This is a reference, so the text must outlive the Lexer. tokenize meets this by building and
    // running the Lexer within one call.
    const QString &m_text;
    int m_pos = 0;
    int m_line;
    int m_lineStart = 0;
};

} // namespace

// Line numbers in tokens and errors start at firstLine.
std::vector<Token> tokenize(const QString &text, int firstLine)
{
    return Lexer(text, firstLine).run();
}

} // namespace vbs
