#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Names compare without regard to case or to blanks around them, so a key
// written as "Font " is found again once the file has been read back.
bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool needsQuoting(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))
        || value.contains(QChar(0)))
        return true;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    return value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'');
}

QString escape(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (QChar ch : value) {
        switch (ch.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case 0: out += QStringLiteral("\\0"); break;
        default: out += ch;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString unescape(const QString &inner)
{
    QString out;
    out.reserve(inner.size());
    for (int i = 0; i < inner.size(); ++i) {
        QChar ch = inner.at(i);
        if (ch != QLatin1Char('\\') || i + 1 == inner.size()) {
            out += ch;
            continue;
        }
        const QChar next = inner.at(++i);
        switch (next.unicode()) {
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '0': out += QChar(0); break;
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

IniFile::IniFile(QString path, ValueStyle style)
    : m_path(std::move(path)), m_style(style)
{
}

void IniFile::reloadIfChanged()
{
    if (m_unsaved)
        return; // a batch holds lines that are not on disk yet
    QFileInfo info(m_path);
    if (!info.exists()) {
        if (!m_loaded || m_size != -1) {
            m_lines.clear();
            m_size = -1;
            m_stamp = QDateTime();
        }
        m_loaded = true;
        return;
    }
    if (m_loaded && info.size() == m_size && info.lastModified() == m_stamp)
        return;
    QFile file(m_path);
    m_lines.clear();
    if (file.open(QIODevice::ReadOnly))
        parse(TextCodec::decodeText(file.readAll()));
    m_size = info.size();
    m_stamp = info.lastModified();
    m_loaded = true;
}

void IniFile::parse(const QString &content)
{
    QString text = content;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    QString current;
    for (const QString &row : rows) {
        Line line;
        line.text = row;
        const QString trimmed = row.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            line.isSection = true;
            line.section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            current = line.section;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && trimmed.contains(QLatin1Char('='))) {
            line.isKey = true;
            line.key = trimmed.left(trimmed.indexOf(QLatin1Char('='))).trimmed();
            line.section = current;
        }
        m_lines.push_back(line);
    }
}

bool IniFile::save()
{
    if (m_batchDepth > 0) {
        m_unsaved = true;
        return true;
    }
    QString out;
    for (const Line &line : m_lines) {
        out += line.text;
        out += QStringLiteral("\r\n");
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        file.write(out.toUtf8());
        written = file.commit();
    }
    if (!written) {
        m_loaded = false; // read the file again: our lines are not on disk
        return false;
    }
    QFileInfo info(m_path);
    m_size = info.size();
    m_stamp = info.lastModified();
    return true;
}

void IniFile::beginBatch()
{
    ++m_batchDepth;
}

bool IniFile::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_unsaved)
        return true;
    m_unsaved = false;
    return save();
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (m_lines[i].isSection && sameName(m_lines[i].section, section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerIndex) const
{
    int i = headerIndex + 1;
    while (i < int(m_lines.size()) && !m_lines[i].isSection)
        ++i;
    return i;
}

int IniFile::findKey(int headerIndex, const QString &key) const
{
    const int end = sectionEnd(headerIndex);
    for (int i = headerIndex + 1; i < end; ++i) {
        if (m_lines[i].isKey && sameName(m_lines[i].key, key.trimmed()))
            return i;
    }
    return -1;
}

QString IniFile::formatValue(const QString &value) const
{
    if (m_style == ValueStyle::Escaped && needsQuoting(value))
        return escape(value);
    return value;
}

QString IniFile::parseValue(const QString &raw) const
{
    const QString value = raw.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
            const QString inner = value.mid(1, value.size() - 2);
            if (m_style == ValueStyle::Escaped && first == QLatin1Char('"'))
                return unescape(inner);
            return inner;
        }
    }
    return value;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key)
{
    reloadIfChanged();
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int at = findKey(header, key);
    if (at < 0)
        return std::nullopt;
    const QString &text = m_lines[at].text;
    return parseValue(text.mid(text.indexOf(QLatin1Char('=')) + 1));
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    reloadIfChanged();
    int header = findSection(section);
    if (header < 0) {
        Line head;
        head.isSection = true;
        head.section = section;
        head.text = QLatin1Char('[') + section + QLatin1Char(']');
        m_lines.push_back(head);
        header = int(m_lines.size()) - 1;
    }
    const int at = findKey(header, key);
    if (at >= 0) {
        Line &line = m_lines[at];
        // Keep the key as it stands in the file, blanks included.
        line.text = line.text.left(line.text.indexOf(QLatin1Char('='))) + QLatin1Char('=')
                    + formatValue(value);
    } else {
        Line line;
        line.isKey = true;
        line.key = key.trimmed();
        line.section = m_lines[header].section;
        line.text = key + QLatin1Char('=') + formatValue(value);
        // After the section's last key, before any blank lines that close it.
        int insertAt = sectionEnd(header);
        while (insertAt > header + 1 && m_lines[insertAt - 1].text.trimmed().isEmpty())
            --insertAt;
        m_lines.insert(m_lines.begin() + insertAt, line);
    }
    return save();
}

bool IniFile::removeValue(const QString &section, const QString &key)
{
    reloadIfChanged();
    const int header = findSection(section);
    if (header < 0)
        return true;
    const int at = findKey(header, key);
    if (at < 0)
        return true;
    m_lines.erase(m_lines.begin() + at);
    return save();
}

bool IniFile::ensureSection(const QString &section)
{
    reloadIfChanged();
    if (findSection(section) >= 0)
        return true;
    Line head;
    head.isSection = true;
    head.section = section;
    head.text = QLatin1Char('[') + section + QLatin1Char(']');
    m_lines.push_back(head);
    return save();
}

bool IniFile::removeSection(const QString &section)
{
    reloadIfChanged();
    const int header = findSection(section);
    if (header < 0)
        return true;
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
    return save();
}

bool IniFile::hasSection(const QString &section)
{
    reloadIfChanged();
    return findSection(section) >= 0;
}

QStringList IniFile::sections()
{
    reloadIfChanged();
    QStringList out;
    for (const Line &line : m_lines) {
        if (line.isSection)
            out << line.section;
    }
    return out;
}

QStringList IniFile::keys(const QString &section)
{
    reloadIfChanged();
    QStringList out;
    const int header = findSection(section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].isKey)
            out << m_lines[i].key;
    }
    return out;
}
