/*
 * Works out the file-name placeholder values for a file and substitutes them in one of two ways.
 * ExpandFilePlaceholders does plain repeated replacement over the whole text. ShellExpander
 * instead makes a single scan that tracks quoting, comments and constructs it does not follow, and
 * quotes each value for the spot where it lands. Before scanning it sorts the placeholders longest
 * first, so "$fnameext" is matched before "$fname".
 */
#include "core/Placeholders.h"

#include "core/FileNames.h"
#include "core/TextFiles.h"

#include <algorithm>

namespace Dalvex {

namespace {

const QString kSeparator = QStringLiteral("/");
const QString kDot = QStringLiteral(".");

QString NameOf(const QString &path)
{
    return GetPathHead(GetPathTail(path, kSeparator), kDot);
}

QString ExtensionOf(const QString &path)
{
    return GetPathTail(GetPathTail(path, kSeparator), kDot);
}

QString FolderOf(const QString &path)
{
    return GetPathHead(path, kSeparator);
}

} // namespace

QList<FilePlaceholderValue> FilePlaceholderValues(const QString &fileName)
{
    const QString name = TrimBlanks(fileName);
    const QString shortName = GetShortFileName(name);
    // An empty short name stands for no file, so an empty list comes back and both expanders
    // return the command text as it is.
    if (shortName.isEmpty())
        return {};
    return {
        {QStringLiteral("$fnameext"), name},
        {QStringLiteral("$fname"), NameOf(name)},
        {QStringLiteral("$fpath"), FolderOf(name)},
        {QStringLiteral("$fext"), ExtensionOf(name)},
        {QStringLiteral("$fdrive"), QString()},
        {QStringLiteral("$fdosnameext"), shortName},
        {QStringLiteral("$fdosname"), NameOf(shortName)},
        {QStringLiteral("$fdospath"), FolderOf(shortName)},
        {QStringLiteral("$fdosext"), ExtensionOf(shortName)},
    };
}

QString ExpandFilePlaceholders(const QString &fileName, const QString &commandText)
{
    QString result = commandText;
    // The order of the list matters. If "$fname" were replaced first, "$fnameext" would turn into
    // the name followed by a literal "ext".
    for (const FilePlaceholderValue &entry : FilePlaceholderValues(fileName))
        result.replace(entry.placeholder, entry.value, Qt::CaseSensitive);
    return result;
}

namespace {

enum class QuoteState { None, Single, Double };

QString EscapeInsideSingleQuotes(const QString &value)
{
    QString escaped = value;
    // Each ' becomes '\'' : it closes the quote, adds an escaped quote and reopens. For example
    // it's inside quotes becomes 'it'\''s'.
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return escaped;
}

// A shell word ends at these characters, so a "#" after one starts a comment.
bool EndsWord(QChar c)
{
    return QStringLiteral(" \t\n;&|()<>`").contains(c);
}

class ShellExpander
{
public:
    ShellExpander(QList<FilePlaceholderValue> values, const QString &text) : m_values(std::move(values)), m_text(text)
    {
        // stable_sort keeps the list's own order among placeholders of equal length.
        std::stable_sort(m_values.begin(), m_values.end(),
                         [](const FilePlaceholderValue &a, const FilePlaceholderValue &b) {
                             return a.placeholder.size() > b.placeholder.size();
                         });
    }

    QString run()
    {
        for (m_pos = 0; m_pos < m_text.size();) {
            // Once a construct whose quoting is not followed has begun, the rest of the text,
            // including that construct's start, is copied unchanged.
            if (m_opaque) {
                m_out += m_text.mid(m_pos);
                break;
            }
            step();
        }
        return m_out;
    }

private:
    void copyOne()
    {
        m_out += m_text.at(m_pos);
        ++m_pos;
    }

    bool startsAt(const char *token) const { return QStringView(m_text).mid(m_pos).startsWith(QLatin1String(token)); }

    const FilePlaceholderValue *placeholderAt() const
    {
        for (const FilePlaceholderValue &entry : m_values) {
            if (QStringView(m_text).mid(m_pos).startsWith(entry.placeholder))
                return &entry;
        }
        return nullptr;
    }

    // afterBareDollar: an unescaped "$" was just written outside single
    // quotes; a quote right after it would change its meaning ($'...' and
    // $"..." are quoting forms of their own), so an empty "" goes between.
    void insert(const QString &value, bool afterBareDollar)
    {
        const QString quoted = QLatin1Char('\'') + EscapeInsideSingleQuotes(value) + QLatin1Char('\'');
        switch (m_state) {
        case QuoteState::Single: m_out += EscapeInsideSingleQuotes(value); break;
        // Inside "..." the double quote is closed, the value is single-quoted, and the double
        // quote is reopened. With the value a b, "x $fname y" becomes "x "'a b'" y".
        case QuoteState::Double: m_out += QLatin1Char('"') + quoted + QLatin1Char('"'); break;
        case QuoteState::None:
            if (afterBareDollar)
                m_out += QStringLiteral("\"\"");
            m_out += quoted;
            break;
        }
    }

    void step()
    {
        const QChar c = m_text.at(m_pos);
        // The flag is saved and cleared on every step, so only the character just before a
        // placeholder counts.
        const bool wasBareDollar = m_lastWasBareDollar;
        m_lastWasBareDollar = false;

        if (m_inComment) {
            if (c == QLatin1Char('\n'))
                m_inComment = false;
            copyOne();
            return;
        }
        // Inside '...' only a ' has meaning, since backslash does nothing there. A value found
        // here only needs its own quotes escaped.
        if (m_state == QuoteState::Single) {
            if (c == QLatin1Char('\'')) {
                m_state = QuoteState::None;
                copyOne();
            } else if (const FilePlaceholderValue *entry = placeholderAt()) {
                insert(entry->value, false);
                m_pos += entry->placeholder.size();
            } else {
                copyOne();
            }
            return;
        }
        // Outside single quotes, a backslash and the character after it are copied as a pair, so
        // "\$fname" stays as typed.
        if (c == QLatin1Char('\\')) {
            // The escaped character is copied as it stands.
            copyOne();
            if (m_pos < m_text.size())
                copyOne();
            return;
        }
        // Backquote, $(, ${ and $[ stop the scan both outside quotes and inside "...". << and ((
        // stop it only outside quotes. Nothing is copied here; run() copies from this position
        // onward.
        if (c == QLatin1Char('`') || startsAt("$(") || startsAt("${") || startsAt("$[")
            || (m_state == QuoteState::None && (startsAt("<<") || startsAt("((")))) {
            m_opaque = true;
            return;
        }
        if (const FilePlaceholderValue *entry = placeholderAt()) {
            insert(entry->value, wasBareDollar);
            m_pos += entry->placeholder.size();
            return;
        }
        if (m_state == QuoteState::Double) {
            if (c == QLatin1Char('"'))
                m_state = QuoteState::None;
        } else if (c == QLatin1Char('\'')) {
            m_state = QuoteState::Single;
        } else if (c == QLatin1Char('"')) {
            m_state = QuoteState::Double;
        } else if (c == QLatin1Char('#') && (m_pos == 0 || EndsWord(m_text.at(m_pos - 1)))) {
            m_inComment = true;
        }
        m_lastWasBareDollar = c == QLatin1Char('$');
        copyOne();
    }

    QList<FilePlaceholderValue> m_values;
    // This is a reference to the caller's text, so an expander must not outlive it. Both callers
    // build the expander and run it at once.
    const QString &m_text;
    QString m_out;
    qsizetype m_pos = 0;
    QuoteState m_state = QuoteState::None;
    bool m_inComment = false;
    bool m_opaque = false;
    bool m_lastWasBareDollar = false;
};

} // namespace

QString ExpandFilePlaceholdersForShell(const QString &fileName, const QString &commandText)
{
    QList<FilePlaceholderValue> values = FilePlaceholderValues(fileName);
    if (values.isEmpty())
        return commandText;
    return ShellExpander(std::move(values), commandText).run();
}

QString ExpandPlaceholderValuesForShell(const QList<FilePlaceholderValue> &values, const QString &commandText)
{
    if (values.isEmpty())
        return commandText;
    // The values are copied into the expander, which sorts its own list, so the caller's list
    // keeps its order.
    return ShellExpander(values, commandText).run();
}

} // namespace Dalvex
