/*
 * Reads lookup files, which are line-based texts. In them, "/p" lines set keys, "/s" and "/b"
 * lines start script and block entries whose body runs to a "/end" line, "//" lines are comments,
 * and every other non-blank line is a plain entry. ReadLines feeds three readers: GetCommand for
 * header keys, LoadTags for entries and display settings, and LoadToMenu for blocks alone. In
 * LoadTags, a "bold" key applies to the next entry only, while an "icon" key holds for every entry
 * after it until the next "icon". Display keys take effect only when their value passes its check.
 */
#include "languages/LookupFile.h"

#include "core/TextFiles.h"
#include "languages/DefinitionLines.h"
#include "platform/PictureLoader.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace Dalvex {

namespace LookupFile {

namespace {

enum class LineKind { Comment, Key, Script, Block, Plain, Blank };

// The markers are matched case-sensitively on the trimmed line, so "/P" or "/B" makes a plain
// line.
LineKind kindOf(const QString &line, QString *trimmed = nullptr)
{
    const QString text = TrimBlanks(line);
    if (trimmed)
        *trimmed = text;
    if (text.isEmpty())
        return LineKind::Blank;
    if (text.startsWith(QLatin1String("//")))
        return LineKind::Comment;
    if (text.startsWith(QLatin1String("/p")))
        return LineKind::Key;
    if (text.startsWith(QLatin1String("/s")))
        return LineKind::Script;
    if (text.startsWith(QLatin1String("/b")))
        return LineKind::Block;
    return LineKind::Plain;
}

// The key (in lower case) and value of a key line, given trimmed.
void splitKeyLine(const QString &trimmed, QString &key, QString &value)
{
    // The two-character marker is dropped and the key lower-cased, so key comparisons below ignore
    // case.
    SplitNameValue(trimmed.mid(2), key, value);
    key = key.toLower();
}

// The caption of a "/s" or "/b" line, given trimmed.
QString startCaption(const QString &trimmed)
{
    return TrimBlanks(trimmed.mid(2));
}

// Collects the body that follows line `from`: every line as read, up to the
// first whose trimmed form begins with "/end" (which belongs to no entry),
// or to the end of the file. Returns the index of the line after it.
qsizetype collectBody(const QStringList &lines, qsizetype from, QString &body)
{
    // Only truly empty lines are dropped at the top; a line of blanks is kept. Lines are joined
    // with CR LF: lines "", "a", "b", "/end" read from 0 give "a\r\nb" and return 4.
    body.clear();
    qsizetype i = from;
    for (; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (TrimBlanks(line).startsWith(QLatin1String("/end")))
            return i + 1;
        // Empty lines at the top of a body are dropped.
        if (line.isEmpty() && body.isEmpty())
            continue;
        if (body.isEmpty())
            body = line;
        else
            body += QLatin1String("\r\n") + line;
    }
    // Without "/end", the index returned is the line count, which ends the caller's loop.
    return i;
}

// A whole number from the number a value begins with, a half to the even neighbour.
long long wholeNumber(const QString &value)
{
    // Under the default rounding, "2.5" gives 2 and "3.5" gives 4.
    return static_cast<long long>(std::nearbyint(LeadingNumber(value)));
}

bool fontExists(const QString &name)
{
    if (name.isEmpty())
        return false;
    // The family name must match an installed family, ignoring case.
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.cbegin(), families.cend(),
                       [&](const QString &family) { return family.compare(name, Qt::CaseInsensitive) == 0; });
}

void applyDisplayKey(Display &display, const QString &key, const QString &value)
{
    // A value that fails its check leaves the earlier setting. The font size must be above zero,
    // any non-zero number sets bold, and "sorted" is true only for "true" in any case, while any
    // other value clears it.
    if (key == QLatin1String("picture")) {
        if (PictureLoader::formatOfFile(value) != PictureLoader::Format::None)
            display.picture = value;
    } else if (key == QLatin1String("picalign")) {
        if (const auto align = PictureAlignment(value))
            display.pictureAlign = *align;
    } else if (key == QLatin1String("fontname")) {
        if (fontExists(value))
            display.fontName = value;
    } else if (key == QLatin1String("fontsize")) {
        const double size = LeadingNumber(value);
        if (size > 0)
            display.fontSize = size;
    } else if (key == QLatin1String("color")) {
        if (const auto color = PaletteColor(value))
            display.color = *color;
    } else if (key == QLatin1String("fontbold")) {
        display.bold = LeadingNumber(value) != 0;
    } else if (key == QLatin1String("sorted")) {
        display.sorted = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
}

} // namespace

QString Entry::defaultImage() const
{
    switch (kind) {
    case EntryKind::Block: return QStringLiteral("group");
    case EntryKind::Script: return QStringLiteral("script");
    case EntryKind::Plain: break;
    }
    return QStringLiteral("def");
}

std::optional<QStringList> ReadLines(const QString &path)
{
    const std::optional<QString> text = ReadDecodedFile(path);
    if (!text)
        return std::nullopt;
    // A text that splits into no lines counts as unreadable, the same as a failed read.
    QStringList lines = SplitTextLines(*text);
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

bool GetCommand(const QString &path, const QStringList &keys, QStringList &values)
{
    const std::optional<QStringList> lines = ReadLines(path);
    if (!lines)
        return false;
    QStringList lowerKeys;
    for (const QString &key : keys)
        lowerKeys << key.toLower();
    // A later key line overwrites an earlier one. Keys not asked for, and keys whose position has
    // no slot in `values`, are ignored.
    for (const QString &line : *lines) {
        QString trimmed;
        if (kindOf(line, &trimmed) != LineKind::Key)
            continue;
        QString key, value;
        splitKeyLine(trimmed, key, value);
        const qsizetype at = lowerKeys.indexOf(key);
        if (at >= 0 && at < values.size())
            values[at] = value;
    }
    return true;
}

std::optional<Header> ReadHeader(const QString &path)
{
    // Four empty slots: a key missing from the file leaves its value empty.
    QStringList values(4);
    if (!GetCommand(path,
                    {QStringLiteral("name"), QStringLiteral("lang"), QStringLiteral("desc"), QStringLiteral("pref")},
                    values))
        return std::nullopt;
    Header header;
    header.caption = values.at(0);
    // When no name is given, the caption falls back to the file name, cut at its dot by
    // GetPathHead when it has one.
    if (TrimBlanks(header.caption).isEmpty()) {
        const QString fileName = GetPathTail(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')),
                                             QStringLiteral("/"));
        header.caption = fileName.contains(QLatin1Char('.')) ? GetPathHead(fileName, QStringLiteral(".")) : fileName;
    }
    header.lang = values.at(1);
    header.desc = values.at(2);
    // The file is marked high only when "pref" reads "high" in any case.
    header.high = values.at(3).compare(QLatin1String("high"), Qt::CaseInsensitive) == 0;
    return header;
}

LangMatch MatchLanguage(const QString &lang, const QString &language)
{
    LangMatch match;
    const QString value = TrimBlanks(lang);
    if (value.isEmpty())
        return match;
    // "all" offers the file for every language without setting html. An empty value offers it for
    // none.
    if (value.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        match.offered = true;
        return match;
    }
    const QString chosen = TrimBlanks(language);
    // The value is a ";" list compared without case: "HTML; php" with "html" gives offered and
    // html both true.
    for (const QString &part : value.split(QLatin1Char(';'))) {
        const QString item = TrimBlanks(part);
        if (item.compare(chosen, Qt::CaseInsensitive) == 0) {
            match.offered = true;
            match.html = item.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
            return match;
        }
    }
    return match;
}

Tags LoadTags(const QString &path, const Display &start, const QString &lookupFolder)
{
    Tags tags;
    tags.display = start;
    const std::optional<QStringList> lines = ReadLines(path);
    if (!lines)
        return tags;
    tags.read = true;
    QString icon;
    bool bold = false;
    // Each entry takes the pending bold and icon; bold is reset after it, while the icon carries
    // over to later entries.
    auto add = [&](EntryKind kind, const QString &caption, const QString &text) {
        tags.entries.append(Entry{kind, caption, text, bold, icon});
        bold = false;
    };
    qsizetype i = 0;
    while (i < lines->size()) {
        const QString &line = lines->at(i);
        QString trimmed;
        const LineKind kind = kindOf(line, &trimmed);
        // The index moves past the start line first, so a body is collected from the line after
        // its caption.
        ++i;
        switch (kind) {
        case LineKind::Blank:
        case LineKind::Comment: break;
        case LineKind::Key: {
            QString key, value;
            splitKeyLine(trimmed, key, value);
            if (key == QLatin1String("bold"))
                bold = true;
            else if (key == QLatin1String("icon"))
                icon = IconPath(value, lookupFolder);
            else
                applyDisplayKey(tags.display, key, value);
            break;
        }
        case LineKind::Script:
        case LineKind::Block: {
            QString body;
            const QString caption = startCaption(trimmed);
            // collectBody returns the line after "/end", so the loop resumes past the body.
            i = collectBody(*lines, i, body);
            add(kind == LineKind::Script ? EntryKind::Script : EntryKind::Block, caption, body);
            break;
        }
        // A plain line is used untrimmed as both caption and text.
        case LineKind::Plain: add(EntryKind::Plain, line, line); break;
        }
    }
    if (tags.display.sorted) {
        // The stable sort keeps the file order inside each group of equal markers.
        std::stable_sort(tags.entries.begin(), tags.entries.end(),
                         [](const Entry &a, const Entry &b) { return a.kindMarker() < b.kindMarker(); });
    }
    return tags;
}

std::optional<QList<Block>> LoadToMenu(const QString &path)
{
    const std::optional<QStringList> lines = ReadLines(path);
    if (!lines)
        return std::nullopt;
    QList<Block> blocks;
    qsizetype i = 0;
    while (i < lines->size()) {
        QString trimmed;
        const LineKind kind = kindOf(lines->at(i), &trimmed);
        ++i;
        // Only "/b" lines start an entry here; everything else is passed over line by line.
        if (kind != LineKind::Block)
            continue;
        Block block;
        block.caption = startCaption(trimmed);
        i = collectBody(*lines, i, block.text);
        blocks.append(std::move(block));
    }
    return blocks;
}

std::optional<int> PictureAlignment(const QString &value)
{
    const long long align = wholeNumber(value);
    if (align < 0 || align > 5)
        return std::nullopt;
    return int(align);
}

std::optional<QColor> PaletteColor(const QString &value)
{
    // Index 7 and index 8 are handled separately. Any other index uses its three low bits for
    // blue, green and red at level 128 below 8 and 255 from 8 on: 12 gives bits 4 and level 255,
    // which is (255, 0, 0).
    const long long index = wholeNumber(value);
    if (index < 0 || index > 15)
        return std::nullopt;
    if (index == 7)
        return QColor(192, 192, 192);
    if (index == 8)
        return QColor(128, 128, 128);
    const int level = index < 8 ? 128 : 255;
    const int bits = int(index % 8);
    return QColor(bits & 4 ? level : 0, bits & 2 ? level : 0, bits & 1 ? level : 0);
}

QString IconPath(const QString &value, const QString &lookupFolder)
{
    QString path = value;
    // A bare name is looked up in the lookup folder's "images" subfolder: "star.png" with
    // "/x/lookup" gives "/x/lookup/images/star.png". A path with either separator only has its
    // backslashes turned into slashes.
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\'))) {
        QString folder = lookupFolder;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        path = folder + QStringLiteral("images/") + path;
    } else {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    // Double quotes are removed from either form of the path.
    path.remove(QLatin1Char('"'));
    return path;
}

} // namespace LookupFile

} // namespace Dalvex
