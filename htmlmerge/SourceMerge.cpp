#include "htmlmerge/SourceMerge.h"

#include "htmlmerge/TokenDiff.h"

#include <QRegularExpression>

#include <algorithm>

using HtmlTokens::Kind;
using HtmlTokens::Token;

namespace {

std::vector<quint64> keysOf(const std::vector<Token> &tokens, size_t from, size_t to)
{
    std::vector<quint64> keys;
    keys.reserve(to - from);
    for (size_t i = from; i < to; ++i)
        keys.push_back(tokens[i].key);
    return keys;
}

qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    qsizetype i = 0;
    while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

bool isBlankChar(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// What a change reads like on the status bar: its text without markup.
QString describe(QStringView written)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    QString text = written.toString().remove(markup).simplified();
    if (text.isEmpty())
        text = written.toString().simplified();
    return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
}

bool onlyBlanks(const QString &text, const std::vector<Token> &tokens, int first, int end)
{
    for (int k = first; k < end; ++k) {
        const Token &t = tokens[size_t(k)];
        if (t.kind != Kind::Text || !HtmlTokens::isBlank(QStringView(text).mid(t.start, t.end - t.start)))
            return false;
    }
    return true;
}

// A deletion that leaves its line holding nothing but blanks takes the line.
void widenToWholeLine(const QString &text, qsizetype &from, qsizetype &to, qsizetype lowest, qsizetype highest)
{
    qsizetype start = from;
    while (start > lowest && (text.at(start - 1) == u' ' || text.at(start - 1) == u'\t'))
        --start;
    if (start > 0 && text.at(start - 1) != u'\n')
        return;
    qsizetype end = to;
    while (end < highest && (text.at(end) == u' ' || text.at(end) == u'\t' || text.at(end) == u'\r'))
        ++end;
    if (end >= highest || text.at(end) != u'\n')
        return;
    from = start;
    to = end + 1;
}

// A start tag the edit changed, in the source's own writing of it: the
// attributes the edit left alone (and every server block among them) keep
// their bytes, quotes and case; a new name and the attributes the edit set
// come as the engine wrote them, those it took away go with the blank before
// them. Nothing when the source's attributes do not line up one for one with
// the engine's reading of them.
std::optional<QString> mergedStartTag(QStringView source, QStringView loaded, QStringView edited)
{
    const HtmlTokens::TagParts s = HtmlTokens::tagParts(source);
    const HtmlTokens::TagParts l = HtmlTokens::tagParts(loaded);
    const HtmlTokens::TagParts e = HtmlTokens::tagParts(edited);
    if (s.attributes.size() != l.attributes.size())
        return std::nullopt;
    for (size_t i = 0; i < s.attributes.size(); ++i)
        if (s.attributes[i].key != l.attributes[i].key)
            return std::nullopt;
    auto span = [](QStringView text, qsizetype from, qsizetype to) { return text.mid(from, to - from); };
    QString out;
    out.reserve(source.size() + edited.size());
    out += span(source, 0, s.nameStart);
    const QStringView loadedName = span(loaded, l.nameStart, l.nameEnd);
    const QStringView editedName = span(edited, e.nameStart, e.nameEnd);
    out += loadedName.compare(editedName, Qt::CaseInsensitive) == 0 ? span(source, s.nameStart, s.nameEnd) : editedName;
    std::vector<char> used(e.attributes.size(), 0);
    qsizetype pos = s.nameEnd;
    for (size_t i = 0; i < s.attributes.size(); ++i) {
        const HtmlTokens::TagPart &attribute = s.attributes[i];
        size_t k = 0;
        while (k < e.attributes.size() && (used[k] || e.attributes[k].name != attribute.name))
            ++k;
        const bool block = HtmlTokens::startsServerBlock(source, attribute.start);
        if (k == e.attributes.size() && !block) {
            pos = attribute.end; // taken away, with the blank before it
            continue;
        }
        out += span(source, pos, attribute.start);
        if (k < e.attributes.size()) {
            used[k] = 1;
            out += e.attributes[k].key == l.attributes[i].key
                       ? span(source, attribute.start, attribute.end)
                       : span(edited, e.attributes[k].start, e.attributes[k].end);
        } else {
            out += span(source, attribute.start, attribute.end); // a server block stays whatever the engine did
        }
        pos = attribute.end;
    }
    for (size_t k = 0; k < e.attributes.size(); ++k)
        if (!used[k])
            out += u' ' + span(edited, e.attributes[k].start, e.attributes[k].end).toString();
    out += source.mid(pos);
    return out;
}

// Hunks where tags stand one for one for tags of their kind (an element's
// start and end tags both changed, side by side) are taken tag by tag.
std::vector<TokenDiff::Hunk> tagByTag(const std::vector<TokenDiff::Hunk> &hunks, const std::vector<Token> &loaded,
                                      int firstLoaded, const std::vector<Token> &edited)
{
    std::vector<TokenDiff::Hunk> out;
    out.reserve(hunks.size());
    for (const TokenDiff::Hunk &h : hunks) {
        bool oneForOne = h.a1 - h.a0 == h.b1 - h.b0 && h.a1 - h.a0 > 1;
        for (int d = 0; oneForOne && d < h.a1 - h.a0; ++d) {
            const Kind a = loaded[size_t(firstLoaded + h.a0 + d)].kind, b = edited[size_t(h.b0 + d)].kind;
            oneForOne = a == b && (a == Kind::StartTag || a == Kind::EndTag);
        }
        if (!oneForOne) {
            out.push_back(h);
            continue;
        }
        for (int d = 0; d < h.a1 - h.a0; ++d)
            out.push_back({h.a0 + d, h.a0 + d + 1, h.b0 + d, h.b0 + d + 1});
    }
    return out;
}

} // namespace

void SourceMerge::clear()
{
    m_set = m_prepared = false;
    m_original.clear();
    m_loaded.clear();
    m_loadedTokens.clear();
    m_sourceTokens.clear();
    m_loadedToSource.clear();
    m_sourceMatched.clear();
}

void SourceMerge::reset(const QString &original, const QString &loaded)
{
    clear();
    m_original = original;
    m_loaded = loaded;
    m_crlf = original.contains(QLatin1String("\r\n"));
    m_set = true;
}

void SourceMerge::prepare()
{
    if (!m_set || m_prepared)
        return;
    m_loadedTokens = HtmlTokens::tokenize(m_loaded);
    m_sourceTokens = HtmlTokens::tokenize(m_original);
    m_loadedToSource = TokenDiff::align(keysOf(m_loadedTokens, 0, m_loadedTokens.size()),
                                        keysOf(m_sourceTokens, 0, m_sourceTokens.size()));
    m_sourceMatched.assign(m_sourceTokens.size(), 0);
    for (int j : m_loadedToSource)
        if (j >= 0)
            m_sourceMatched[size_t(j)] = 1;
    m_prepared = true;
}

qsizetype SourceMerge::loadedStart(int token) const
{
    return token >= int(m_loadedTokens.size()) ? m_loaded.size() : m_loadedTokens[size_t(token)].start;
}

int SourceMerge::tokenAt(qsizetype pos) const
{
    const auto it = std::upper_bound(m_loadedTokens.begin(), m_loadedTokens.end(), pos,
                                     [](qsizetype value, const Token &t) { return value < t.start; });
    return int(it - m_loadedTokens.begin()) - 1;
}

// Where the place before loaded token `token` is in the original, when that
// is certain: the tokens on either side were read from the original as they
// stand (or one of them is the engine's own addition and the original holds
// nothing the engine dropped next to the other). Blanks the engine dropped
// stay outside a changed stretch.
std::optional<qsizetype> SourceMerge::boundary(int token, Edge edge) const
{
    const int nA = int(m_loadedTokens.size());
    const int nO = int(m_sourceTokens.size());
    const int left = token - 1;
    const bool leftRead = left < 0 || m_loadedToSource[size_t(left)] >= 0;
    const bool rightRead = token >= nA || m_loadedToSource[size_t(token)] >= 0;
    const int oL = left < 0 ? -1 : m_loadedToSource[size_t(left)];
    const int oR = token >= nA ? nO : m_loadedToSource[size_t(token)];
    auto endOf = [&](int j) { return j < 0 ? qsizetype(0) : m_sourceTokens[size_t(j)].end; };
    auto startOf = [&](int j) { return j >= nO ? m_original.size() : m_sourceTokens[size_t(j)].start; };
    auto droppedBlank = [&](int j) {
        const Token &t = m_sourceTokens[size_t(j)];
        return !m_sourceMatched[size_t(j)] && t.kind == Kind::Text
               && HtmlTokens::isBlank(QStringView(m_original).mid(t.start, t.end - t.start));
    };
    // A token of the engine's writing that the original lacks is taken for
    // one the engine added only when it is a tag (an implied one) or blanks
    // (the line ends after the body's and the page's end tags, which the
    // engine moves into the body); moved or rewritten text leaves the place
    // uncertain.
    auto engineOwn = [&](int k) {
        const Token &t = m_loadedTokens[size_t(k)];
        return t.kind == Kind::StartTag || t.kind == Kind::EndTag
               || (t.kind == Kind::Text && HtmlTokens::isBlank(QStringView(m_loaded).mid(t.start, t.end - t.start)));
    };
    if ((!leftRead && !engineOwn(left)) || (!rightRead && !engineOwn(token)))
        return std::nullopt;
    if (leftRead && rightRead) {
        for (int j = oL + 1; j < oR; ++j)
            if (!droppedBlank(j))
                return std::nullopt;
        return edge == Edge::Right ? endOf(oL) : startOf(oR);
    }
    if (leftRead) {
        int j = oL + 1;
        while (j < nO && droppedBlank(j))
            ++j;
        if (j < nO && !m_sourceMatched[size_t(j)])
            return std::nullopt;
        return endOf(oL);
    }
    if (rightRead) {
        int j = oR - 1;
        while (j >= 0 && droppedBlank(j))
            --j;
        if (j >= 0 && !m_sourceMatched[size_t(j)])
            return std::nullopt;
        return startOf(oR);
    }
    return std::nullopt;
}

// A place inside a loaded token, in the original: directly where the token
// reads the same in both, through the references of a text run otherwise.
// A place inside a reference moves to its start (Left) or end (Right).
std::optional<qsizetype> SourceMerge::insideToken(int token, qsizetype pos, Edge edge, qsizetype &snapped) const
{
    const int j = m_loadedToSource[size_t(token)];
    if (j < 0)
        return std::nullopt;
    const Token &a = m_loadedTokens[size_t(token)];
    const Token &o = m_sourceTokens[size_t(j)];
    const QStringView rawA = QStringView(m_loaded).mid(a.start, a.end - a.start);
    const QStringView rawO = QStringView(m_original).mid(o.start, o.end - o.start);
    const qsizetype rel = pos - a.start;
    if (rawA == rawO) {
        snapped = pos;
        return o.start + rel;
    }
    if (a.kind != Kind::Text || edge == Edge::At)
        return std::nullopt;
    std::vector<qsizetype> offA, offO;
    const QString textA = HtmlTokens::decodeText(rawA, &offA);
    const QString textO = HtmlTokens::decodeText(rawO, &offO);
    if (textA != textO)
        return std::nullopt;
    qsizetype d = -1;
    if (edge == Edge::Left) {
        for (qsizetype k = 0; k < qsizetype(offA.size()) && (offA[size_t(k)] < 0 || offA[size_t(k)] <= rel); ++k)
            if (offA[size_t(k)] >= 0)
                d = k;
    } else {
        for (qsizetype k = 0; k < qsizetype(offA.size()); ++k)
            if (offA[size_t(k)] >= rel) {
                d = k;
                break;
            }
    }
    if (d < 0 || offO[size_t(d)] < 0)
        return std::nullopt;
    snapped = a.start + offA[size_t(d)];
    return o.start + offO[size_t(d)];
}

std::optional<SourceMerge::Point> SourceMerge::mapPoint(qsizetype pos, Edge edge) const
{
    const int nA = int(m_loadedTokens.size());
    if (edge == Edge::Right) {
        if (pos <= 0) {
            if (auto b = boundary(0, edge))
                return Point{*b, 0};
            return std::nullopt;
        }
        const int k = tokenAt(pos - 1);
        const Token &t = m_loadedTokens[size_t(k)];
        qsizetype snapped = pos;
        if (pos < t.end) {
            if (auto o = insideToken(k, pos, edge, snapped))
                return Point{*o, snapped};
        }
        if (auto b = boundary(k + 1, edge))
            return Point{*b, t.end};
        return std::nullopt;
    }
    if (pos >= m_loaded.size()) {
        if (auto b = boundary(nA, edge))
            return Point{*b, pos};
        return std::nullopt;
    }
    const int k = tokenAt(pos);
    const Token &t = m_loadedTokens[size_t(k)];
    qsizetype snapped = pos;
    if (pos > t.start) {
        if (auto o = insideToken(k, pos, edge, snapped))
            return Point{*o, snapped};
        if (edge == Edge::At)
            return std::nullopt;
    }
    if (auto b = boundary(k, edge))
        return Point{*b, t.start};
    return std::nullopt;
}

// True when the loaded tokens [first, end) and the original's text [from, to)
// hold the same tokens the two do not share (tags and blanks aside): nothing
// the engine moved crosses the edges of the stretch.
bool SourceMerge::sameUnshared(int first, int end, qsizetype from, qsizetype to) const
{
    auto counts = [](Kind kind) { return kind != Kind::StartTag && kind != Kind::EndTag; };
    std::vector<quint64> loaded, source;
    for (int k = first; k < end; ++k) {
        const Token &t = m_loadedTokens[size_t(k)];
        if (m_loadedToSource[size_t(k)] < 0 && counts(t.kind)
            && !(t.kind == Kind::Text && HtmlTokens::isBlank(QStringView(m_loaded).mid(t.start, t.end - t.start))))
            loaded.push_back(t.key);
    }
    auto it = std::upper_bound(m_sourceTokens.begin(), m_sourceTokens.end(), from,
                               [](qsizetype value, const Token &t) { return value < t.end; });
    for (; it != m_sourceTokens.end() && it->start < to; ++it) {
        if (m_sourceMatched[size_t(it - m_sourceTokens.begin())] || !counts(it->kind)
            || (it->kind == Kind::Text
                && HtmlTokens::isBlank(QStringView(m_original).mid(it->start, it->end - it->start))))
            continue;
        source.push_back(it->key);
    }
    std::sort(loaded.begin(), loaded.end());
    std::sort(source.begin(), source.end());
    return loaded == source;
}

bool SourceMerge::holdsServerBlock(qsizetype from, qsizetype to) const
{
    auto it = std::upper_bound(m_sourceTokens.begin(), m_sourceTokens.end(), from,
                               [](qsizetype value, const Token &t) { return value < t.end; });
    for (; it != m_sourceTokens.end() && it->start < to; ++it)
        if (it->kind == Kind::ServerBlock)
            return true;
    return false;
}

// The edited writing of a changed stretch as it goes into the source: in the
// source's line ends; a blank the editor had to write as "&nbsp;" goes in as a
// blank where it stands alone between words of a text run (the page shows it
// all the same).
QString SourceMerge::inserted(const QString &edited, qsizetype from, qsizetype to, bool exact,
                              const std::vector<Token> &editedTokens) const
{
    static const QString nbsp = QStringLiteral("&nbsp;");
    QString text;
    text.reserve(to - from + 16);
    qsizetype i = from;
    while (i < to) {
        const qsizetype at = exact ? edited.indexOf(nbsp, i) : -1;
        if (at < 0 || at + nbsp.size() > to) {
            text += QStringView(edited).mid(i, to - i);
            break;
        }
        text += QStringView(edited).mid(i, at - i);
        const qsizetype after = at + nbsp.size();
        bool blank = at > 0 && after < edited.size();
        if (blank) {
            const QChar before = edited.at(at - 1), next = edited.at(after);
            blank = !isBlankChar(before) && before != u'>' && before != u';' && !isBlankChar(next) && next != u'<'
                    && next != u'&';
        }
        if (blank) {
            const auto t = std::upper_bound(editedTokens.begin(), editedTokens.end(), at,
                                            [](qsizetype value, const Token &tok) { return value < tok.start; });
            blank = t != editedTokens.begin() && (t - 1)->kind == Kind::Text && (t - 1)->start < at
                    && (t - 1)->end > after;
        }
        text += blank ? QStringLiteral(" ") : nbsp;
        i = after;
    }
    if (m_crlf && !text.contains(u'\r'))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

SourceMerge::Result SourceMerge::apply(const QString &edited)
{
    Result result;
    if (!m_set) {
        result.text = edited;
        return result;
    }
    if (edited == m_loaded) {
        result.text = m_original;
        return result;
    }
    prepare();
    const int nTok = int(m_loadedTokens.size());
    const qsizetype nA = m_loaded.size(), nB = edited.size(), delta = nB - nA;
    const qsizetype prefix = commonPrefix(m_loaded, edited);
    const qsizetype suffix = commonSuffix(m_loaded, edited, std::min(nA, nB) - prefix);

    // The tokens around the change: from one token before it (a text run the
    // change extends), to where the edited writing goes on as the loaded one.
    int firstTok = prefix >= nA ? nTok : tokenAt(prefix);
    if (firstTok > 0)
        --firstTok;
    if (firstTok > 0 && firstTok < nTok && m_loadedTokens[size_t(firstTok)].kind == Kind::RawText)
        --firstTok;
    const qsizetype from = loadedStart(firstTok);
    std::vector<Token> editedTokens = HtmlTokens::tokenize(edited, from, nB - suffix);
    int endTok = nTok;
    for (;;) {
        const qsizetype endB = editedTokens.empty() ? from : editedTokens.back().end;
        if (endB >= nB) {
            endTok = nTok;
            break;
        }
        const qsizetype endA = endB - delta;
        const int k = tokenAt(endA);
        if (endB >= nB - suffix && k >= 0 && m_loadedTokens[size_t(k)].start == endA
            && m_loadedTokens[size_t(k)].kind != Kind::RawText) {
            endTok = k;
            break;
        }
        const std::vector<Token> more = HtmlTokens::tokenize(edited, endB, endB + 1);
        if (more.empty())
            break;
        editedTokens.insert(editedTokens.end(), more.begin(), more.end());
    }
    const qsizetype editedEnd = editedTokens.empty() ? from : editedTokens.back().end;
    const int nBT = int(editedTokens.size());

    const std::vector<int> match = TokenDiff::align(keysOf(m_loadedTokens, size_t(firstTok), size_t(endTok)),
                                                    keysOf(editedTokens, 0, editedTokens.size()));
    std::vector<TokenDiff::Hunk> hunks = tagByTag(TokenDiff::hunks(match, nBT), m_loadedTokens, firstTok, editedTokens);
    // Where each place between loaded tokens is in the edited writing (-1
    // inside a changed stretch).
    std::vector<qsizetype> editedAt(size_t(endTok - firstTok + 1), -1);
    auto editedStart = [&](int b) { return b < nBT ? editedTokens[size_t(b)].start : editedEnd; };
    for (size_t i = 0; i < match.size(); ++i)
        if (match[i] >= 0)
            editedAt[i] = editedTokens[size_t(match[i])].start;
    for (TokenDiff::Hunk &h : hunks) {
        editedAt[size_t(h.a0)] = editedStart(h.b0);
        h.a0 += firstTok;
        h.a1 += firstTok;
    }
    editedAt.back() = editedEnd;
    auto editedBoundary = [&](int k) -> qsizetype {
        if (k < firstTok)
            return loadedStart(k);
        if (k > endTok)
            return loadedStart(k) + delta;
        return editedAt[size_t(k - firstTok)];
    };

    // The loaded tokens that a stretch of the loaded writing touches.
    auto tokensFrom = [&](qsizetype pos) { return pos >= nA ? nTok : tokenAt(pos); };
    auto tokensTo = [&](qsizetype pos) { return pos <= 0 ? 0 : tokenAt(pos - 1) + 1; };
    std::vector<Edit> edits;
    auto keep = [&](qsizetype writtenFrom, qsizetype writtenTo) {
        result.kept.append(describe(QStringView(edited).mid(writtenFrom, writtenTo - writtenFrom)));
    };
    size_t next = 0;
    while (next < hunks.size()) {
        const TokenDiff::Hunk h = hunks[next++];
        const qsizetype sa = loadedStart(h.a0);
        const qsizetype ea = h.a1 > h.a0 ? m_loadedTokens[size_t(h.a1 - 1)].end : sa;
        const qsizetype sb = editedStart(h.b0);
        const qsizetype eb = h.b1 > h.b0 ? editedTokens[size_t(h.b1 - 1)].end : sb;
        // A changed start tag of an element the source spells out: attribute
        // by attribute.
        if (h.a1 - h.a0 == 1 && h.b1 - h.b0 == 1 && m_loadedTokens[size_t(h.a0)].kind == Kind::StartTag
            && editedTokens[size_t(h.b0)].kind == Kind::StartTag && m_loadedToSource[size_t(h.a0)] >= 0) {
            const Token &o = m_sourceTokens[size_t(m_loadedToSource[size_t(h.a0)])];
            if (auto tag = mergedStartTag(QStringView(m_original).mid(o.start, o.end - o.start),
                                          QStringView(m_loaded).mid(sa, ea - sa),
                                          QStringView(edited).mid(sb, eb - sb))) {
                edits.push_back({h.a0, h.a1, o.start, o.end, sb, eb, true, *tag});
                continue;
            }
        }
        // Blanks between elements that the engine dropped or added as it
        // rewrote a stretch (a table put back whole by a table command) are
        // its own doing: the source keeps its own.
        if (onlyBlanks(m_loaded, m_loadedTokens, h.a0, h.a1) && onlyBlanks(edited, editedTokens, h.b0, h.b1))
            continue;
        const QStringView partA = QStringView(m_loaded).mid(sa, ea - sa);
        const QStringView partB = QStringView(edited).mid(sb, eb - sb);
        const qsizetype p = commonPrefix(partA, partB);
        const qsizetype s = commonSuffix(partA, partB, std::min(partA.size(), partB.size()) - p);
        qsizetype la = sa + p, ra = ea - s;
        const QStringView removed = QStringView(m_loaded).mid(la, ra - la);
        const QStringView added = QStringView(edited).mid(sb + p, eb - s - (sb + p));
        // A blank written as "&nbsp;" where the source has a plain one shows
        // the same: the engine's spelling, not a change.
        if (HtmlTokens::isBlank(removed) && !removed.isEmpty() && added.contains(u"&nbsp;")
            && HtmlTokens::isBlank(QString(added.toString()).replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")))
            && added.count(u"&nbsp;") + added.count(u' ') == removed.size())
            continue;
        // Blanks at the edges of what the typing replaced (a line end the
        // engine folded into the typed text) stay as the source has them.
        if (!added.isEmpty()) {
            while (ra > la && isBlankChar(m_loaded.at(ra - 1)) && !isBlankChar(added.back()))
                --ra;
            while (la < ra && isBlankChar(m_loaded.at(la)) && !isBlankChar(added.front()))
                ++la;
        }
        if (la == ra) {
            if (auto at = mapPoint(la, Edge::At)) {
                edits.push_back({h.a0, h.a1, at->source, at->source, sb + p, eb - s, true});
                continue;
            }
        }
        const auto left = mapPoint(la, Edge::Left);
        const auto right = mapPoint(ra, Edge::Right);
        if (left && right && left->source <= right->source
            && sameUnshared(tokensFrom(left->loaded), tokensTo(right->loaded), left->source, right->source)) {
            edits.push_back(
                {h.a0, h.a1, left->source, right->source, sb + (left->loaded - sa), eb - (ea - right->loaded), true});
            continue;
        }
        // Not placeable as it stands: the smallest placeable stretch around it.
        int k0 = h.a0, k1 = h.a1;
        for (bool grew = true; grew;) {
            grew = false;
            while (k0 > 0 && !boundary(k0, Edge::Left))
                --k0;
            while (k1 < nTok && !boundary(k1, Edge::Right))
                ++k1;
            while (!edits.empty() && edits.back().endToken > k0) {
                k0 = std::min(k0, edits.back().firstToken);
                edits.pop_back();
                grew = true;
            }
            while (next < hunks.size() && hunks[next].a0 < k1) {
                k1 = std::max(k1, hunks[next].a1);
                ++next;
                grew = true;
            }
        }
        const auto sourceFrom = boundary(k0, Edge::Left);
        const auto sourceTo = boundary(k1, Edge::Right);
        const qsizetype writtenFrom = editedBoundary(k0), writtenTo = editedBoundary(k1);
        if (writtenFrom < 0 || writtenTo < writtenFrom) {
            keep(sb, eb);
            continue;
        }
        if (!sourceFrom || !sourceTo || *sourceFrom > *sourceTo || holdsServerBlock(*sourceFrom, *sourceTo)
            || !sameUnshared(k0, k1, *sourceFrom, *sourceTo)) {
            keep(writtenFrom, writtenTo);
            continue;
        }
        edits.push_back({k0, k1, *sourceFrom, *sourceTo, writtenFrom, writtenTo, false});
    }

    QString out;
    out.reserve(m_original.size() + (nB - nA) + 64);
    qsizetype last = 0;
    for (size_t i = 0; i < edits.size(); ++i) {
        const Edit &e = edits[i];
        if (e.from < last) {
            keep(e.editedFrom, e.editedTo);
            continue;
        }
        qsizetype from = e.from, to = e.to;
        if (e.exact && e.editedFrom == e.editedTo && from < to)
            widenToWholeLine(m_original, from, to, last, i + 1 < edits.size() ? edits[i + 1].from : m_original.size());
        out += QStringView(m_original).mid(last, from - last);
        if (e.written)
            out += *e.written;
        else
            out += inserted(edited, e.editedFrom, e.editedTo, e.exact, editedTokens);
        last = to;
        ++(e.exact ? result.exact : result.widened);
    }
    out += QStringView(m_original).mid(last);
    result.text = out;
    return result;
}
