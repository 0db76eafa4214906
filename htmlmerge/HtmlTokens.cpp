/*
 * Breaks HTML source into tokens and gives each one a 64-bit key that stays equal across spellings
 * the browser engine reads alike. tokenize() scans for '<' and hands each construct to its reader:
 * server blocks and comments end at their closing marks, tags go to readTag(), and script-like
 * contents go to rawContentsEnd(). Everything else accumulates into text runs. KeyHash builds the
 * keys, seeded with the token's kind and fed lower-cased names, values and text decoded by
 * decodeText(), and LF line ends. tagParts() reruns readTag() with a TagParts record so that each
 * attribute also gets its own span and key.
 */
#include "htmlmerge/HtmlTokens.h"

#include <QHash>

#include <algorithm>

namespace HtmlTokens {

namespace {

struct Entity {
    const char *name;
    char32_t code;
};

// Maps entity names to code points; names match case-sensitively, so "Aacute" and "aacute" are
// separate entries.
const Entity kEntities[] = {
    {"AElig", 0xC6},     {"Aacute", 0xC1},   {"Acirc", 0xC2},    {"Agrave", 0xC0},   {"Alpha", 0x391},
    {"Aring", 0xC5},     {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Beta", 0x392},    {"Ccedil", 0xC7},
    {"Chi", 0x3A7},      {"Dagger", 0x2021}, {"Delta", 0x394},   {"ETH", 0xD0},      {"Eacute", 0xC9},
    {"Ecirc", 0xCA},     {"Egrave", 0xC8},   {"Epsilon", 0x395}, {"Eta", 0x397},     {"Euml", 0xCB},
    {"Gamma", 0x393},    {"Iacute", 0xCD},   {"Icirc", 0xCE},    {"Igrave", 0xCC},   {"Iota", 0x399},
    {"Iuml", 0xCF},      {"Kappa", 0x39A},   {"Lambda", 0x39B},  {"Mu", 0x39C},      {"Ntilde", 0xD1},
    {"Nu", 0x39D},       {"OElig", 0x152},   {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Ograve", 0xD2},
    {"Omega", 0x3A9},    {"Omicron", 0x39F}, {"Oslash", 0xD8},   {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"Phi", 0x3A6},      {"Pi", 0x3A0},      {"Prime", 0x2033},  {"Psi", 0x3A8},     {"Rho", 0x3A1},
    {"Scaron", 0x160},   {"Sigma", 0x3A3},   {"THORN", 0xDE},    {"Tau", 0x3A4},     {"Theta", 0x398},
    {"Uacute", 0xDA},    {"Ucirc", 0xDB},    {"Ugrave", 0xD9},   {"Upsilon", 0x3A5}, {"Uuml", 0xDC},
    {"Xi", 0x39E},       {"Yacute", 0xDD},   {"Yuml", 0x178},    {"Zeta", 0x396},    {"aacute", 0xE1},
    {"acirc", 0xE2},     {"acute", 0xB4},    {"aelig", 0xE6},    {"agrave", 0xE0},   {"alefsym", 0x2135},
    {"alpha", 0x3B1},    {"amp", 0x26},      {"and", 0x2227},    {"ang", 0x2220},    {"apos", 0x27},
    {"aring", 0xE5},     {"asymp", 0x2248},  {"atilde", 0xE3},   {"auml", 0xE4},     {"bdquo", 0x201E},
    {"beta", 0x3B2},     {"brvbar", 0xA6},   {"bull", 0x2022},   {"cap", 0x2229},    {"ccedil", 0xE7},
    {"cedil", 0xB8},     {"cent", 0xA2},     {"chi", 0x3C7},     {"circ", 0x2C6},    {"clubs", 0x2663},
    {"cong", 0x2245},    {"copy", 0xA9},     {"crarr", 0x21B5},  {"cup", 0x222A},    {"curren", 0xA4},
    {"dArr", 0x21D3},    {"dagger", 0x2020}, {"darr", 0x2193},   {"deg", 0xB0},      {"delta", 0x3B4},
    {"diams", 0x2666},   {"divide", 0xF7},   {"eacute", 0xE9},   {"ecirc", 0xEA},    {"egrave", 0xE8},
    {"empty", 0x2205},   {"emsp", 0x2003},   {"ensp", 0x2002},   {"epsilon", 0x3B5}, {"equiv", 0x2261},
    {"eta", 0x3B7},      {"eth", 0xF0},      {"euml", 0xEB},     {"euro", 0x20AC},   {"exist", 0x2203},
    {"fnof", 0x192},     {"forall", 0x2200}, {"frac12", 0xBD},   {"frac14", 0xBC},   {"frac34", 0xBE},
    {"frasl", 0x2044},   {"gamma", 0x3B3},   {"ge", 0x2265},     {"gt", 0x3E},       {"hArr", 0x21D4},
    {"harr", 0x2194},    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED},   {"icirc", 0xEE},
    {"iexcl", 0xA1},     {"igrave", 0xEC},   {"image", 0x2111},  {"infin", 0x221E},  {"int", 0x222B},
    {"iota", 0x3B9},     {"iquest", 0xBF},   {"isin", 0x2208},   {"iuml", 0xEF},     {"kappa", 0x3BA},
    {"lArr", 0x21D0},    {"lambda", 0x3BB},  {"lang", 0x2329},   {"laquo", 0xAB},    {"larr", 0x2190},
    {"lceil", 0x2308},   {"ldquo", 0x201C},  {"le", 0x2264},     {"lfloor", 0x230A}, {"lowast", 0x2217},
    {"loz", 0x25CA},     {"lrm", 0x200E},    {"lsaquo", 0x2039}, {"lsquo", 0x2018},  {"lt", 0x3C},
    {"macr", 0xAF},      {"mdash", 0x2014},  {"micro", 0xB5},    {"middot", 0xB7},   {"minus", 0x2212},
    {"mu", 0x3BC},       {"nabla", 0x2207},  {"nbsp", 0xA0},     {"ndash", 0x2013},  {"ne", 0x2260},
    {"ni", 0x220B},      {"not", 0xAC},      {"notin", 0x2209},  {"nsub", 0x2284},   {"ntilde", 0xF1},
    {"nu", 0x3BD},       {"oacute", 0xF3},   {"ocirc", 0xF4},    {"oelig", 0x153},   {"ograve", 0xF2},
    {"oline", 0x203E},   {"omega", 0x3C9},   {"omicron", 0x3BF}, {"oplus", 0x2295},  {"or", 0x2228},
    {"ordf", 0xAA},      {"ordm", 0xBA},     {"oslash", 0xF8},   {"otilde", 0xF5},   {"otimes", 0x2297},
    {"ouml", 0xF6},      {"para", 0xB6},     {"part", 0x2202},   {"permil", 0x2030}, {"perp", 0x22A5},
    {"phi", 0x3C6},      {"pi", 0x3C0},      {"piv", 0x3D6},     {"plusmn", 0xB1},   {"pound", 0xA3},
    {"prime", 0x2032},   {"prod", 0x220F},   {"prop", 0x221D},   {"psi", 0x3C8},     {"quot", 0x22},
    {"rArr", 0x21D2},    {"radic", 0x221A},  {"rang", 0x232A},   {"raquo", 0xBB},    {"rarr", 0x2192},
    {"rceil", 0x2309},   {"rdquo", 0x201D},  {"real", 0x211C},   {"reg", 0xAE},      {"rfloor", 0x230B},
    {"rho", 0x3C1},      {"rlm", 0x200F},    {"rsaquo", 0x203A}, {"rsquo", 0x2019},  {"sbquo", 0x201A},
    {"scaron", 0x161},   {"sdot", 0x22C5},   {"sect", 0xA7},     {"shy", 0xAD},      {"sigma", 0x3C3},
    {"sigmaf", 0x3C2},   {"sim", 0x223C},    {"spades", 0x2660}, {"sub", 0x2282},    {"sube", 0x2286},
    {"sum", 0x2211},     {"sup", 0x2283},    {"sup1", 0xB9},     {"sup2", 0xB2},     {"sup3", 0xB3},
    {"supe", 0x2287},    {"szlig", 0xDF},    {"tau", 0x3C4},     {"there4", 0x2234}, {"theta", 0x3B8},
    {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE},    {"tilde", 0x2DC},   {"times", 0xD7},
    {"trade", 0x2122},   {"uArr", 0x21D1},   {"uacute", 0xFA},   {"uarr", 0x2191},   {"ucirc", 0xFB},
    {"ugrave", 0xF9},    {"uml", 0xA8},      {"upsih", 0x3D2},   {"upsilon", 0x3C5}, {"uuml", 0xFC},
    {"weierp", 0x2118},  {"xi", 0x3BE},      {"yacute", 0xFD},   {"yen", 0xA5},      {"yuml", 0xFF},
    {"zeta", 0x3B6},     {"zwj", 0x200D},    {"zwnj", 0x200C},
};

const QHash<QString, char32_t> &entityTable()
{
    // Built once, on the first call, from kEntities; C++ initializes a function-local static only
    // once, even with concurrent callers.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        for (const Entity &e : kEntities)
            t.insert(QString::fromLatin1(e.name), e.code);
        return t;
    }();
    return table;
}

// Names the engine also reads without the closing semicolon.
bool readsWithoutSemicolon(QStringView name)
{
    // Only these seven names resolve without a trailing ';': "&amp x" gives "& x", while "&eacute
    // x" stays as written.
    static const char *const names[] = {"amp", "lt", "gt", "quot", "nbsp", "copy", "reg"};
    return std::any_of(std::begin(names), std::end(names), [&](const char *n) { return name == QLatin1String(n); });
}

// A 64-bit FNV-1a hash, fed piece by piece.
class KeyHash
{
public:
    // Seeding with one private-use character per kind keeps, for example, a text run and a comment
    // holding the same characters from sharing a key.
    explicit KeyHash(Kind kind) { add(char16_t(0xF000 + int(kind))); }
    void add(char16_t c)
    {
        // One FNV-1a step: XOR the unit in, then multiply by the 64-bit FNV prime, wrapping modulo
        // 2^64.
        m_value ^= c;
        m_value *= 0x100000001b3ULL;
    }
    void add(QStringView s)
    {
        for (QChar c : s)
            add(c.unicode());
    }
    void addLower(QStringView s)
    {
        // Only ASCII A–Z is folded, matching isAsciiLetter(); all other letters keep their case.
        for (QChar c : s) {
            const char16_t u = c.unicode();
            add(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        }
    }
    // Line ends as the engine reads them.
    void addLines(QStringView s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            // CR LF and a lone CR each feed one LF, so "a\r\nb" and "a\nb" hash alike, just as
            // decodeText() reads them.
            if (c == u'\r') {
                add(u'\n');
                if (i + 1 < s.size() && s.at(i + 1) == u'\n')
                    ++i;
            } else {
                add(c.unicode());
            }
        }
    }
    quint64 value() const { return m_value; }

private:
    // The 64-bit FNV-1a offset basis.
    quint64 m_value = 0xcbf29ce484222325ULL;
};

bool isSpace(QChar c)
{
    // Only HTML's ASCII whitespace counts; a no-break space is not a blank.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Returns the value of a decimal digit, or of a hex digit when hex is set; -1 otherwise.
int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (hex && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (hex && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// One past the end of the block that starts at i (the end of the text when
// the block is never closed).
qsizetype blockEnd(QStringView s, qsizetype i)
{
    // s must start a server block at i, since i+1 is read. "<%--" is tested before "<%" so that
    // such blocks close only at "--%>". The search starts at i+2, so "<?>" is not closed by its
    // own '?'.
    QStringView closer = u"?>";
    if (s.mid(i, 4) == u"<%--")
        closer = u"--%>";
    else if (s.at(i + 1) == u'%')
        closer = u"%>";
    const qsizetype end = s.indexOf(closer, i + 2);
    return end < 0 ? s.size() : end + closer.size();
}

// Raw contents are hashed as written; escapable ones (title, textarea) have their references
// decoded first.
enum class RawKind { None, Raw, Escapable };

RawKind rawKindOf(QStringView lowerName)
{
    if (lowerName == u"script" || lowerName == u"style" || lowerName == u"xmp" || lowerName == u"iframe"
        || lowerName == u"noembed" || lowerName == u"noframes")
        return RawKind::Raw;
    if (lowerName == u"title" || lowerName == u"textarea")
        return RawKind::Escapable;
    return RawKind::None;
}

// Feeds a tag's key, and with parts wanted, the key of the attribute at hand.
class TagHash
{
public:
    // m_tag hashes the whole tag; m_attribute is restarted for each attribute, and only when parts
    // are wanted.
    TagHash(Kind kind, TagParts *parts) : m_tag(kind), m_parts(parts) {}
    void begin(qsizetype start)
    {
        if (m_parts) {
            m_attribute = KeyHash(Kind::StartTag);
            // start and end begin equal; end() fills in the end, key and name of this same back
            // element, so each begin() must come before its end().
            m_parts->attributes.push_back({start, start, 0, QString()});
        }
    }
    void end(qsizetype at, QString name)
    {
        if (!m_parts)
            return;
        TagPart &part = m_parts->attributes.back();
        part.end = at;
        part.key = m_attribute.value();
        part.name = std::move(name);
    }
    template <typename T>
    void add(T value)
    {
        m_tag.add(value);
        if (m_parts)
            m_attribute.add(value);
    }
    void addLower(QStringView s)
    {
        m_tag.addLower(s);
        if (m_parts)
            m_attribute.addLower(s);
    }
    quint64 value() const { return m_tag.value(); }

private:
    KeyHash m_tag;
    KeyHash m_attribute{Kind::StartTag};
    TagParts *m_parts;
};

// Reads a tag from its "<" on: its end and its key, and with parts wanted,
// where its name and each of its attributes stand. Server blocks are opaque
// wherever they stand in it.
qsizetype readTag(QStringView s, qsizetype i, bool endTag, QString &lowerName, quint64 &key, TagParts *parts = nullptr)
{
    const qsizetype n = s.size();
    TagHash hash(endTag ? Kind::EndTag : Kind::StartTag, parts);
    // j starts past "<" or "</". The name ends at a blank, '>', '/' or a server block, and it is
    // hashed in lower case.
    qsizetype j = i + (endTag ? 2 : 1);
    const qsizetype nameStart = j;
    while (j < n && !isSpace(s.at(j)) && s.at(j) != u'>' && s.at(j) != u'/' && !startsServerBlock(s, j))
        ++j;
    lowerName = s.mid(nameStart, j - nameStart).toString().toLower();
    if (parts) {
        parts->nameStart = nameStart;
        parts->nameEnd = j;
    }
    hash.add(QStringView(lowerName));
    while (j < n) {
        const QChar c = s.at(j);
        // Returns one past the '>', with the key of everything hashed so far.
        if (c == u'>') {
            key = hash.value();
            return j + 1;
        }
        // Blanks and slashes between attributes feed nothing, so "<br/>", "<br >" and "<br>" all
        // get one key.
        if (isSpace(c) || c == u'/') {
            ++j;
            continue;
        }
        hash.begin(j);
        // A separator before each attribute makes the boundaries between attributes part of the
        // key.
        hash.add(u' ');
        // A server block among the attributes is hashed verbatim and recorded as a part named by
        // its whole text.
        if (startsServerBlock(s, j)) {
            const qsizetype end = blockEnd(s, j);
            hash.add(s.mid(j, end - j));
            hash.end(end, parts ? s.mid(j, end - j).toString() : QString());
            j = end;
            continue;
        }
        // an attribute: its name, and its value when one follows
        const qsizetype attrStart = j;
        // The first character is taken unconditionally, so a name may begin with '='.
        ++j;
        while (j < n && !isSpace(s.at(j)) && s.at(j) != u'>' && s.at(j) != u'/' && s.at(j) != u'='
               && !startsServerBlock(s, j))
            ++j;
        const QStringView name = s.mid(attrStart, j - attrStart);
        hash.addLower(name);
        qsizetype k = j;
        while (k < n && isSpace(s.at(k)))
            ++k;
        // '=' is hashed even when no value follows, so `checked` and `checked=""` key alike: an
        // empty value adds nothing after it.
        hash.add(u'=');
        if (k >= n || s.at(k) != u'=') {
            hash.end(j, parts ? name.toString().toLower() : QString());
            continue; // no value: the same as an empty one
        }
        j = k + 1;
        while (j < n && isSpace(s.at(j)))
            ++j;
        // When the text ends right after '=', the attribute is recorded and the key is taken at
        // the end of the function.
        if (j >= n) {
            hash.end(j, parts ? name.toString().toLower() : QString());
            break;
        }
        const QChar quote = s.at(j);
        qsizetype valueStart = j;
        qsizetype valueEnd = j;
        // A quoted value ends at the matching quote. A server block inside it is skipped whole, so
        // a quote within "<?= ... ?>" does not end the value. An unclosed quote runs to the end of
        // the text.
        if (quote == u'"' || quote == u'\'') {
            valueStart = ++j;
            while (j < n && s.at(j) != quote)
                j = startsServerBlock(s, j) ? blockEnd(s, j) : j + 1;
            valueEnd = std::min(j, n);
            if (j < n)
                ++j;
        } else {
            // An unquoted value ends at a blank or '>'; unlike in names, a '/' belongs to the
            // value.
            while (j < n && !isSpace(s.at(j)) && s.at(j) != u'>')
                j = startsServerBlock(s, j) ? blockEnd(s, j) : j + 1;
            valueEnd = j;
        }
        // The value is decoded, so title="a&amp;b" and title='a&#38;b' give the same key.
        hash.add(QStringView(decodeText(s.mid(valueStart, valueEnd - valueStart))));
        hash.end(j, parts ? name.toString().toLower() : QString());
    }
    // No '>' was found, so the tag runs to the end of the text.
    key = hash.value();
    return n;
}

// Where the raw contents of an element end: at its end tag (server blocks
// inside are opaque) or at the end of the text.
qsizetype rawContentsEnd(QStringView s, qsizetype i, const QString &lowerName)
{
    const qsizetype n = s.size();
    while (i < n) {
        // Server blocks are skipped whole, so a "</script>" written inside one does not end the
        // contents.
        if (startsServerBlock(s, i)) {
            i = blockEnd(s, i);
            continue;
        }
        // The end tag's name matches in any case and must be followed by a blank, '>', '/' or the
        // end of the text, so "</scripts" does not close a script.
        if (s.at(i) == u'<' && i + 1 < n && s.at(i + 1) == u'/'
            && s.mid(i + 2, lowerName.size()).compare(lowerName, Qt::CaseInsensitive) == 0) {
            const qsizetype after = i + 2 + lowerName.size();
            if (after >= n || isSpace(s.at(after)) || s.at(after) == u'>' || s.at(after) == u'/')
                return i;
        }
        ++i;
    }
    return n;
}

// Without '&', decodeText() would change only line ends, and addLines() folds those the same way,
// so both branches give equal keys for equal text.
quint64 textKey(QStringView raw)
{
    KeyHash hash(Kind::Text);
    // Most runs hold no reference: read them as they are.
    if (!raw.contains(u'&'))
        hash.addLines(raw);
    else
        hash.add(decodeText(raw));
    return hash.value();
}

} // namespace

TagParts tagParts(QStringView tag)
{
    TagParts parts;
    QString name;
    quint64 key = 0;
    // An end tag is recognised by "</"; the name and whole-tag key that readTag() computes are
    // dropped, and only the parts are kept.
    const bool endTag = tag.size() > 1 && tag.at(1) == u'/';
    readTag(tag, 0, endTag, name, key, &parts);
    return parts;
}

bool startsServerBlock(QStringView s, qsizetype i)
{
    // A character must follow the '<', so a '<' at the very end is never a block.
    return i + 1 < s.size() && s.at(i) == u'<' && (s.at(i + 1) == u'?' || s.at(i + 1) == u'%');
}

bool isBlank(QStringView text)
{
    // An empty view counts as blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isSpace(c); });
}

QString decodeText(QStringView raw, std::vector<qsizetype> *rawOffsets)
{
    QString out;
    out.reserve(raw.size());
    if (rawOffsets) {
        rawOffsets->clear();
        rawOffsets->reserve(raw.size() + 1);
    }
    const qsizetype n = raw.size();
    auto put = [&](char32_t code, qsizetype at) {
        // NUL, values past U+10FFFF and lone surrogate values all become U+FFFD.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        // A supplementary code point takes two UTF-16 units; its second unit is marked -1 in
        // rawOffsets.
        if (QChar::requiresSurrogates(code)) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
            if (rawOffsets) {
                rawOffsets->push_back(at);
                rawOffsets->push_back(-1);
            }
        } else {
            out += QChar(char16_t(code));
            if (rawOffsets)
                rawOffsets->push_back(at);
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = raw.at(i);
        if (c == u'\r') {
            put(u'\n', i);
            // CR LF consumes two raw characters but yields one LF.
            i += (i + 1 < n && raw.at(i + 1) == u'\n') ? 2 : 1;
            continue;
        }
        // A reference needs at least two characters after the '&'; a shorter tail stays literal.
        if (c == u'&' && i + 2 < n) {
            qsizetype j = i + 1;
            if (raw.at(j) == u'#') {
                ++j;
                const bool hex = j < n && (raw.at(j) == u'x' || raw.at(j) == u'X');
                if (hex)
                    ++j;
                const qsizetype digits = j;
                char32_t code = 0;
                // At most eight digits are read, which keeps the value within 32 bits (eight hex
                // digits top out at 0xFFFFFFFF). For example, "&#x110000;" exceeds U+10FFFF and
                // becomes U+FFFD.
                while (j < n && j - digits < 8 && digitValue(raw.at(j), hex) >= 0) {
                    code = code * (hex ? 16 : 10) + char32_t(digitValue(raw.at(j), hex));
                    ++j;
                }
                // With no digits at all, as in "&#;" or "&#xg", the '&' stays literal.
                if (j > digits) {
                    // The ';' is optional for numeric references.
                    if (j < n && raw.at(j) == u';')
                        ++j;
                    put(code, i);
                    i = j;
                    continue;
                }
            } else {
                // A name is letters and digits, at most ten of them.
                while (j < n && j - i <= 10 && (isAsciiLetter(raw.at(j)) || digitValue(raw.at(j), false) >= 0))
                    ++j;
                const QStringView name = raw.mid(i + 1, j - i - 1);
                const bool semicolon = j < n && raw.at(j) == u';';
                // A name not in the table, or one written without ';' that is not among the seven,
                // leaves the '&' literal, and scanning goes on at the next character.
                if (semicolon || readsWithoutSemicolon(name)) {
                    const auto found = entityTable().constFind(name.toString());
                    if (found != entityTable().constEnd()) {
                        put(*found, i);
                        i = semicolon ? j + 1 : j;
                        continue;
                    }
                }
            }
        }
        out += c;
        if (rawOffsets)
            rawOffsets->push_back(i);
        ++i;
    }
    // Example: "a&amp;b" gives "a&b" with offsets 0, 1 and 6, then 7 for the end.
    if (rawOffsets)
        rawOffsets->push_back(n);
    return out;
}

std::vector<Token> tokenize(QStringView s, qsizetype from, qsizetype to)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    if (to < 0)
        to = n;
    // The capacity guesses one token per 24 characters, never fewer than 16.
    out.reserve(std::max<qsizetype>(16, (std::min(to, n) - from) / 24));
    qsizetype i = from;
    qsizetype textStart = -1;
    // Turns the pending run from textStart up to end into one Text token and clears the pending
    // state.
    auto flushText = [&](qsizetype end) {
        if (textStart >= 0 && end > textStart)
            out.push_back({Kind::Text, textStart, end, textKey(s.mid(textStart, end - textStart))});
        textStart = -1;
    };
    while (i < n) {
        // The `to` limit is checked only between tokens with no text pending, so a text run or tag
        // that crosses `to` is read to its end.
        if (textStart < 0 && i >= to)
            break;
        const QChar c = s.at(i);
        // A '<' as the last character joins the text.
        if (c != u'<' || i + 1 >= n) {
            if (textStart < 0)
                textStart = i;
            ++i;
            continue;
        }
        const QChar next = s.at(i + 1);
        if (next == u'?' || next == u'%') {
            flushText(i);
            const qsizetype end = blockEnd(s, i);
            KeyHash hash(Kind::ServerBlock);
            hash.add(s.mid(i, end - i));
            out.push_back({Kind::ServerBlock, i, end, hash.value()});
            i = end;
            continue;
        }
        if (next == u'!') {
            flushText(i);
            qsizetype end;
            Kind kind;
            // A comment ends after "-->", and any other "<!" construct ends at the first '>';
            // unclosed ones run to the end. Comments keep their case, while declarations are
            // folded to lower case.
            if (s.mid(i, 4) == u"<!--") {
                end = s.indexOf(u"-->", i + 4);
                end = end < 0 ? n : end + 3;
                kind = Kind::Comment;
            } else {
                end = s.indexOf(u'>', i);
                end = end < 0 ? n : end + 1;
                kind = Kind::Declaration;
            }
            KeyHash hash(kind);
            if (kind == Kind::Comment)
                hash.addLines(s.mid(i, end - i));
            else
                hash.addLower(s.mid(i, end - i));
            out.push_back({kind, i, end, hash.value()});
            i = end;
            continue;
        }
        const bool endTag = next == u'/';
        // A tag needs a letter after "<" or "</"; "a < b" and "</ >" stay text.
        if ((endTag && i + 2 < n && isAsciiLetter(s.at(i + 2))) || (!endTag && isAsciiLetter(next))) {
            flushText(i);
            QString name;
            quint64 key = 0;
            const qsizetype end = readTag(s, i, endTag, name, key);
            out.push_back({endTag ? Kind::EndTag : Kind::StartTag, i, end, key});
            i = end;
            // After a script-like start tag, its contents become one RawText token when non-empty.
            // i then stands at the "</" of the end tag, which is read on the next pass.
            const RawKind raw = endTag ? RawKind::None : rawKindOf(name);
            if (raw != RawKind::None) {
                const qsizetype contentsEnd = rawContentsEnd(s, i, name);
                if (contentsEnd > i) {
                    const QStringView contents = s.mid(i, contentsEnd - i);
                    KeyHash hash(Kind::RawText);
                    if (raw == RawKind::Raw)
                        hash.addLines(contents);
                    else
                        hash.add(decodeText(contents));
                    out.push_back({Kind::RawText, i, contentsEnd, hash.value()});
                }
                i = contentsEnd;
            }
            continue;
        }
        // A '<' that starts none of the above joins the text run.
        if (textStart < 0)
            textStart = i;
        ++i;
    }
    // Flushes any text run still pending at the end.
    flushText(std::min(i, n));
    return out;
}

} // namespace HtmlTokens
