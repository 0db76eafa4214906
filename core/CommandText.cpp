/*
 * Holds the prefix tests, which may trim the caller's string in place, a cd/chdir handler that
 * sets the process's current folder, double-quote wrapping and splitting, and an overwrite of
 * every match that keeps the text's length.
 */
#include "core/CommandText.h"

#include "core/TextFiles.h"

#include <QDir>

namespace Dalvex {

namespace {

bool HasPrefix(const QString &text, const QString &prefix, bool matchCase)
{
    return text.startsWith(prefix, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

} // namespace

bool StartsWithText(QString &text, const QString &prefix, bool trimFirst, bool matchCase)
{
    if (trimFirst)
        text = TrimBlanks(text);
    if (text.size() < prefix.size())
        return false;
    return HasPrefix(text, prefix, matchCase);
}

QString TextAfterPrefix(QString &text, const QString &prefix, bool trimFirst, bool matchCase)
{
    if (trimFirst)
        text = TrimBlanks(text);
    // Requiring text longer than the prefix makes an exact match give "", so "cd" alone yields
    // nothing to enter.
    if (text.size() <= prefix.size() || !HasPrefix(text, prefix, matchCase))
        return QString();
    return text.mid(prefix.size());
}

bool ChangeDirCommand(QString &commandLine)
{
    QString rest = TextAfterPrefix(commandLine, QStringLiteral("cd"), true, false);
    if (rest.isEmpty())
        rest = TextAfterPrefix(commandLine, QStringLiteral("chdir"), true, false);
    if (rest.isEmpty())
        return true;
    rest = TrimBlanks(rest);
    // A second character ':' marks a drive part: "cd D:tools" leaves "D:tools", then "tools"; "cd
    // D:" leaves "" and does nothing.
    if (rest.size() >= 2 && rest.at(1) == QLatin1Char(':'))
        rest = TrimBlanks(rest.mid(2));
    if (rest.isEmpty())
        return true;
    return QDir::setCurrent(rest);
}

QString QuoteArgument(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString QuoteText(const QString &text)
{
    return QuoteArgument(text);
}

QString SplitQuotedHead(const QString &text, QString &rest)
{
    const qsizetype first = text.indexOf(QLatin1Char('"'));
    if (first < 0)
        return QString();
    const qsizetype second = text.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0)
        return QString();
    // text and rest may be the same variable.
    const QString head = text.mid(first + 1, second - first - 1);
    // Empty quotes also return "" but still change rest: `""x` gives head "" and rest "x".
    rest = text.mid(second + 1);
    return head;
}

std::optional<QString> OverwriteAll(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return std::nullopt;
    QString result = text;
    qsizetype previousHit = -1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = result.indexOf(find, from, Qt::CaseSensitive);
        if (hit < 0)
            return result;
        if (hit == previousHit)
            return std::nullopt;
        const qsizetype count = qMin(replacement.size(), result.size() - hit);
        result.replace(hit, count, replacement.left(count));
        previousHit = hit;
        // Searching again from the hit itself re-examines what was just written; hits can't move
        // left, so a hit repeated at the same place means the replacement rebuilt find there.
        // Example: "abc", find "ab", replacement "a" overwrites one character, "abc" stays, hit 0
        // repeats, nullopt.
        from = hit;
    }
}

} // namespace Dalvex
