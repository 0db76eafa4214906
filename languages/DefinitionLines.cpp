/*
 * Turns the text of a definition file into key/value lines: it splits the text into lines, drops
 * the skipped ones, splits the rest and stores a lower-case key once for matching. It also reads
 * the leading number of a value.
 */
#include "languages/DefinitionLines.h"

#include "core/TextFiles.h"

namespace Dalvex {

namespace {

// A line counts as skipped when, after its blanks are trimmed, it is empty or starts with "//".
bool isSkipped(const QString &line)
{
    const QString trimmed = TrimBlanks(line);
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//"));
}

} // namespace

QList<DefinitionLine> ParseDefinitionLines(const QString &text)
{
    QList<DefinitionLine> result;
    for (const QString &line : SplitTextLines(text)) {
        if (isSkipped(line))
            continue;
        DefinitionLine parsed;
        SplitNameValue(line, parsed.key, parsed.value);
        parsed.lowerKey = parsed.key.toLower();
        result.append(std::move(parsed));
    }
    return result;
}

std::optional<QList<DefinitionLine>> ReadDefinitionLines(const QString &path)
{
    // A file that cannot be read gives nullopt, not an empty list, so callers can tell a failed
    // read from a file without keys.
    const std::optional<QString> text = ReadDecodedFile(path);
    if (!text)
        return std::nullopt;
    return ParseDefinitionLines(*text);
}

// Finds the longest prefix shaped like a number, then converts only that prefix. " -3.5e2x" gives
// "-3.5e2", which is -350. ".5" gives 0.5. "-", "." and "abc" give 0. Only ASCII digits count,
// because isDigit also accepts digits of other scripts.
double LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
    }
    if (i == digitsFrom || (i == digitsFrom + 1 && text.at(digitsFrom) == QLatin1Char('.')))
        return 0;
    qsizetype end = i;
    // An exponent counts only when digits follow it: "2e" and "2e+" give 2, with the "e" part left
    // out.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        const qsizetype expFrom = k;
        while (k < n && text.at(k).isDigit() && text.at(k).unicode() < 128)
            ++k;
        if (k > expFrom)
            end = k;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    // A prefix that does not convert falls back to 0, the same value as no number.
    return ok ? value : 0;
}

} // namespace Dalvex
