/*
 * Swaps server-side blocks in HTML for tokens that an HTML engine carries through unchanged, and
 * later swaps them back. mask() walks the text with a small state machine (data, tag, attribute
 * value, raw text). At each block start it moves the block into m_blocks and writes a comment,
 * attribute or private-use token, chosen by the current state; the number in each token is the
 * block's index in m_blocks. maskDocument starts a fresh table, while maskFragment appends to it,
 * and on failure each call drops only the blocks it added itself. unmask restores the saved
 * doctype, then finds every token carrying this mask's nonce with one pattern and writes the
 * matching block back in its place.
 */
#include "htmlmerge/ServerBlockMask.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Private-use characters mark where a text token starts and ends, and unmask's pattern matches
// them as literal code points.
constexpr QChar kTokenOpen(0xE000);
constexpr QChar kTokenClose(0xE001);

bool startsBlock(const QString &s, qsizetype i)
{
    // A block needs both characters, "<?" or "<%", so a lone "<" at the end of the text is not
    // one. "<?xml" counts as a block too.
    return i + 1 < s.size() && s.at(i) == u'<' && (s.at(i + 1) == u'?' || s.at(i + 1) == u'%');
}

// The end (one past) of the block that starts at i; the end of the text when
// the block is never closed.
qsizetype blockEnd(const QString &s, qsizetype i)
{
    QString closer;
    // "<%--" is tested before "<%" because it also starts with "<%". For "<%-- a %> b --%>" the
    // block runs to "--%>", not to the first "%>".
    if (s.mid(i, 4) == QLatin1String("<%--"))
        closer = QStringLiteral("--%>");
    else if (s.at(i + 1) == u'%')
        closer = QStringLiteral("%>");
    else
        closer = QStringLiteral("?>");
    // The search starts after the two opening characters, so "<?" cannot close itself. For "<?x?>"
    // at 0 the closer is found at 3, and the end is 5.
    const qsizetype end = s.indexOf(closer, i + 2);
    return end < 0 ? s.size() : end + closer.size();
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isRawTextElement(const QString &name)
{
    // These elements hold text rather than markup, so a block inside them gets a text token
    // instead of a comment token.
    static const QStringList names = {
        QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("title"),
        QStringLiteral("textarea"), QStringLiteral("xmp"),      QStringLiteral("iframe"),
        QStringLiteral("noembed"),  QStringLiteral("noframes"), QStringLiteral("plaintext")};
    return names.contains(name);
}

} // namespace

ServerBlockMask::ServerBlockMask()
{
    // bounded() excludes its upper limit, so the value lies in [0x100000, 0xFFFFFF) and always
    // gives six hex digits.
    m_nonce = QString::number(QRandomGenerator::global()->bounded(0x100000, 0xFFFFFF), 16);
}

QString ServerBlockMask::commentToken(int index) const
{
    // The kind lets the design view label the block where it shows.
    const QString &block = m_blocks.at(index);
    // Any "<?" block other than "<?xml" is labelled php.
    const char *kind = block.startsWith(QLatin1String("<%"))      ? "asp"
                       : block.startsWith(QLatin1String("<?xml")) ? "xml"
                                                                  : "php";
    return QStringLiteral("<!--dvx:%1:%2:%3-->").arg(m_nonce).arg(index).arg(QLatin1String(kind));
}

QString ServerBlockMask::textToken(int index) const
{
    return kTokenOpen + QStringLiteral("dvx%1_%2").arg(m_nonce).arg(index) + kTokenClose;
}

QString ServerBlockMask::attributeToken(int index) const
{
    // The token is made only of letters and digits, so the engine can keep it as an attribute
    // name. unmask also swallows an `=""` the engine may append to it.
    return QStringLiteral("dvx%1b%2").arg(m_nonce).arg(index);
}

bool ServerBlockMask::maskDocument(const QString &html, QString &masked)
{
    m_blocks.clear();
    // The doctype is cleared so that a previous page's doctype is not put back into this one.
    m_doctype.clear();
    if (!mask(html, masked, true)) {
        m_blocks.clear();
        return false;
    }
    return true;
}

bool ServerBlockMask::maskFragment(const QString &html, QString &masked)
{
    const qsizetype before = m_blocks.size();
    if (!mask(html, masked, false)) {
        // Only the blocks this call appended are removed, so the indices in tokens from earlier
        // fragments stay valid.
        m_blocks.erase(m_blocks.begin() + before, m_blocks.end());
        return false;
    }
    return true;
}

bool ServerBlockMask::mask(const QString &s, QString &out, bool document)
{
    enum class State { Data, Tag, AfterEquals, ValueDouble, ValueSingle, ValueUnquoted, RawText };
    State state = State::Data;
    QString rawEnd; // "</script" while in raw text
    QString tagName;
    bool endTag = false;
    out.clear();
    out.reserve(s.size() + 64);
    const qsizetype n = s.size();
    qsizetype i = 0;
    // This is where the last block inside the current tag ended, so a block that directly follows
    // another, as in `<?a?><?b?>`, is not taken as glued.
    qsizetype lastTagBlockEnd = -1;

    // The lambda moves i past the block and returns the block's new index.
    auto takeBlock = [&](qsizetype start) {
        const qsizetype end = blockEnd(s, start);
        m_blocks.append(s.mid(start, end - start));
        i = end;
        return int(m_blocks.size() - 1);
    };

    while (i < n) {
        const QChar c = s.at(i);
        switch (state) {
        case State::Data:
            if (startsBlock(s, i)) {
                // continue is used because takeBlock has already advanced i.
                out += commentToken(takeBlock(i));
                continue;
            }
            // An HTML comment is copied whole, so a block inside it is not masked and passes
            // through as comment text.
            if (c == u'<' && s.mid(i, 4) == QLatin1String("<!--")) {
                qsizetype end = s.indexOf(QLatin1String("-->"), i + 4);
                end = end < 0 ? n : end + 3;
                out += s.mid(i, end - i);
                i = end;
                continue;
            }
            if (c == u'<' && i + 1 < n && s.at(i + 1) == u'!') {
                qsizetype end = s.indexOf(u'>', i);
                end = end < 0 ? n : end + 1;
                const QString declaration = s.mid(i, end - i);
                // Only the first doctype of a whole document is recorded; fragments never set it.
                if (document && m_doctype.isEmpty()
                    && declaration.startsWith(QLatin1String("<!doctype"), Qt::CaseInsensitive))
                    m_doctype = declaration;
                out += declaration;
                i = end;
                continue;
            }
            if (c == u'<') {
                qsizetype j = i + 1;
                endTag = j < n && s.at(j) == u'/';
                if (endTag)
                    ++j;
                // A block standing where the tag name belongs, as in "<<?=t?>", cannot be carried
                // by any token, so masking fails.
                if (startsBlock(s, j))
                    return false; // a block where the tag name belongs
                if (j < n && s.at(j).isLetter()) {
                    qsizetype k = j;
                    // The tag name stops at a blank, '>', '/' or a block start. It is lowered for
                    // the raw-text check and for the afterName test.
                    while (k < n && !isSpace(s.at(k)) && s.at(k) != u'>' && s.at(k) != u'/' && !startsBlock(s, k))
                        ++k;
                    tagName = s.mid(j, k - j).toLower();
                    out += s.mid(i, k - i);
                    i = k;
                    state = State::Tag;
                    continue;
                }
            }
            out += c;
            ++i;
            break;

        case State::Tag:
        case State::AfterEquals:
            if (startsBlock(s, i)) {
                // A block right after '=' is the value itself. Switching to the unquoted-value
                // state without consuming anything lets that state give it a text token.
                if (state == State::AfterEquals) {
                    state = State::ValueUnquoted;
                    continue;
                }
                const QChar before = i > 0 ? s.at(i - 1) : QChar();
                // This allows a block directly after the tag name, as in "<div<?a?>>".
                const bool afterName = out.endsWith(tagName, Qt::CaseInsensitive);
                if (!isSpace(before) && before != u'"' && before != u'\'' && before != u'/' && !afterName
                    && i != lastTagBlockEnd)
                    return false; // glued to an attribute name
                const int index = takeBlock(i);
                lastTagBlockEnd = i;
                const QChar next = i < n ? s.at(i) : QChar();
                if (i < n && !isSpace(next) && next != u'>' && next != u'/' && !startsBlock(s, i))
                    return false; // glued to what follows
                // A separating blank is added when the source had none. For example, "<div<?a?>>"
                // becomes "<div dvx…b0>".
                if (!isSpace(before))
                    out += u' ';
                out += attributeToken(index);
                // Another block follows at once, so a blank keeps the two attribute tokens apart.
                if (startsBlock(s, i))
                    out += u' ';
                continue;
            }
            if (c == u'>') {
                out += c;
                ++i;
                // End tags and ordinary elements return to data. An opening raw-text element
                // remembers "</name" to find where its text ends.
                if (!endTag && isRawTextElement(tagName)) {
                    rawEnd = QStringLiteral("</") + tagName;
                    state = State::RawText;
                } else {
                    state = State::Data;
                }
                continue;
            }
            if (state == State::AfterEquals && !isSpace(c)) {
                // The first non-blank character after '=' decides which kind of value follows.
                state = c == u'"' ? State::ValueDouble : c == u'\'' ? State::ValueSingle : State::ValueUnquoted;
                out += c;
                ++i;
                continue;
            }
            if (c == u'=')
                state = State::AfterEquals;
            out += c;
            ++i;
            break;

        case State::ValueDouble:
        case State::ValueSingle:
            if (startsBlock(s, i)) {
                out += textToken(takeBlock(i));
                continue;
            }
            if ((state == State::ValueDouble && c == u'"') || (state == State::ValueSingle && c == u'\''))
                state = State::Tag;
            out += c;
            ++i;
            break;

        case State::ValueUnquoted:
            if (startsBlock(s, i)) {
                out += textToken(takeBlock(i));
                continue;
            }
            if (isSpace(c)) {
                state = State::Tag;
            } else if (c == u'>') {
                state = State::Tag;
                // The '>' is left unconsumed so that the tag state closes the tag and checks for
                // raw text.
                continue; // the tag state closes the tag
            }
            out += c;
            ++i;
            break;

        case State::RawText:
            if (startsBlock(s, i)) {
                out += textToken(takeBlock(i));
                continue;
            }
            // The match is a case-insensitive prefix test. On a match the data state reads the end
            // tag itself.
            if (c == u'<' && s.mid(i, rawEnd.size()).compare(rawEnd, Qt::CaseInsensitive) == 0) {
                state = State::Data;
                continue; // the data state reads the end tag
            }
            out += c;
            ++i;
            break;
        }
    }
    return true;
}

bool ServerBlockMask::holdsToken(const QString &text) const
{
    return text.contains(m_nonce);
}

QString ServerBlockMask::unmask(const QString &html) const
{
    QString result = html;
    if (!m_doctype.isEmpty()) {
        // Only the first doctype the engine wrote is replaced, and only when one was saved.
        static const QRegularExpression engineDoctype(QStringLiteral("<!DOCTYPE[^>]*>"),
                                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = engineDoctype.match(result);
        if (match.hasMatch())
            result.replace(match.capturedStart(), match.capturedLength(), m_doctype);
    }
    // When there are no blocks or no sign of this mask's nonce, there is nothing to swap.
    if (m_blocks.isEmpty() || !holdsToken(result))
        return result;
    const QString pattern
        = QStringLiteral("<!--dvx:%1:(\\d+)(?::[a-z]+)?-->|\\x{E000}dvx%1_(\\d+)\\x{E001}|dvx%1b(\\d+)(?:=\"\")?")
              .arg(m_nonce);
    const QRegularExpression token(pattern);
    QString out;
    out.reserve(result.size());
    qsizetype last = 0;
    auto it = token.globalMatch(result);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Exactly one of the three groups is filled, depending on which token form matched.
        QString number = m.captured(1);
        if (number.isEmpty())
            number = m.captured(2);
        if (number.isEmpty())
            number = m.captured(3);
        const int index = number.toInt();
        out += QStringView(result).mid(last, m.capturedStart() - last);
        // A token whose index is outside the table, say 5 when there are 3 blocks, is left as
        // written.
        out += (index >= 0 && index < m_blocks.size()) ? m_blocks.at(index) : m.captured();
        last = m.capturedEnd();
    }
    out += QStringView(result).mid(last);
    return out;
}
