/*
 * Keeps an INI-style settings file in memory as its raw lines, so a change rewrites the file with
 * every other line, comment and blank as read. reloadIfChanged compares a stat stamp (size,
 * modification time, inode) and parses again only when the file differs. Each getter and setter
 * calls it first and then works on the sections. Each change ends with save, which writes the
 * whole text through WholeFileWriter. Sections and keys are found through folded-name indexes kept
 * in step with the line vectors, where the first of equal names wins. Between beginBatch and
 * endBatch, saves wait for one write at the end and the disk is not read again.
 */
#include "platform/IniFile.h"

#include "platform/NativeFileName.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "platform/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Names compare without regard to case or to blanks around them, so a key
// written as "Font " is found again once the file has been read back.
QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// The surrogate escapes of bytes 80 to FF (NativeFileName.h).
constexpr char16_t kFirstByteEscape = 0xDC80;

// True for U+DC80 to U+DCFF, the 128 escapes of bytes 80 to FF.
bool isByteEscape(QChar ch)
{
    return ch.unicode() >= kFirstByteEscape && ch.unicode() <= kFirstByteEscape + 0x7F;
}

// Whether an Escaped value must be quoted to read back unchanged. Line breaks and NUL would split
// or cut the line, blanks at either end would be trimmed by parseValue, and a leading quote would
// be taken as quoting. An empty value is written bare.
bool needsQuoting(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) || value.contains(QChar(0)))
        return true;
    // A byte of a file name that is not UTF-8 (held as its surrogate escape,
    // NativeFileName.h) has no text of its own to be written as.
    if (NativeFileName::holdsEscapes(value))
        return true;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    return value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'');
}

// Wraps the value in double quotes with backslash escapes that unescape reverses. A byte escape
// becomes \x and two hex digits: U+DCE9 gives 0xDCE9 - 0xDC80 + 0x80 = 0xE9, written \xe9.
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
        default:
            if (isByteEscape(ch))
                out += QStringLiteral("\\x%1").arg(ch.unicode() - kFirstByteEscape + 0x80, 2, 16, QLatin1Char('0'));
            else
                out += ch;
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
        case 'x': {
            // "\xHH": a byte of a name that is not UTF-8, 80 to FF.
            bool ok = false;
            const int byte = inner.mid(i + 1, 2).toInt(&ok, 16);
            // Needs two characters after the x and a value from 80 to FF. Otherwise only the x is
            // kept and the digits are read as plain text, so \x41 gives x41.
            if (ok && i + 2 < inner.size() && byte >= 0x80 && byte <= 0xFF) {
                out += QChar(char16_t(kFirstByteEscape + byte - 0x80));
                i += 2;
            } else {
                out += next;
            }
            break;
        }
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

IniFile::IniFile(QString path, ValueStyle style) : m_path(std::move(path)), m_style(style) {}

// Brings the sections in step with the disk before each read or change. Nothing is read while a
// batch's changes wait or, once loaded, inside a batch, so those changes are not lost to a fresh
// read.
void IniFile::reloadIfChanged()
{
    if (m_unsaved || (m_batchDepth > 0 && m_loaded))
        return; // a batch works on what it read at its start
    const Stamp now = stampOf(m_path);
    // The file is missing or not regular. The sections are emptied only on the first look or when
    // a regular file stood there at the last look, and a file that stays missing costs no further
    // work.
    if (now.size < 0) {
        if (!m_loaded || m_stamp.size != -1) {
            // Something that is not a regular file (a FIFO, a device) is
            // never opened: it reads as no file, told once.
            if (!m_passedOverTold && QFileInfo::exists(m_path)) {
                RegularFile::reportPassedOver(m_path, QStringLiteral("not a regular file"));
                m_passedOverTold = true;
            }
            m_sections.clear();
            m_sectionIndex.clear();
            m_stamp = now;
        }
        m_loaded = true;
        return;
    }
    // Same size, modification time and inode as at the last read or save, so the lines held are
    // current.
    if (m_loaded && now == m_stamp)
        return;
    m_sections.clear();
    m_sectionIndex.clear();
    // Only up to kSettingsBytes is read. A failed read leaves no sections at all, not even the
    // headerless preamble, which addSection supplies later.
    const std::optional<QByteArray> bytes = RegularFile::read(m_path, RegularFile::kSettingsBytes);
    if (bytes)
        parse(TextCodec::decodeText(*bytes));
    // A file far larger than any settings is no file of ours: it is read as
    // empty and never written over.
    m_tooLarge = !bytes && now.size > RegularFile::kSettingsBytes;
    m_stamp = now;
    m_loaded = true;
}

IniFile::Stamp IniFile::stampOf(const QString &path)
{
    // One system call: settings are read often, and a time in the local
    // zone costs far more than the look itself.
    struct stat info = {};
    Stamp stamp;
    // A failed stat or a file that is not regular returns the stamp as default-built, which
    // reloadIfChanged takes for no file by its size below zero.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    return stamp;
}

// Splits into rows, dropping only the empty row after a final line break so that each save does
// not add a blank line. Rows before the first header go to a preamble section that save writes
// without a header, and every row keeps its raw text for writing back.
void IniFile::parse(const QString &content)
{
    QString text = content;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    Section preamble;
    preamble.hasHeader = false;
    m_sections.push_back(std::move(preamble));
    for (const QString &row : rows) {
        const QString trimmed = row.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            Section section;
            // The name is trimmed inside the brackets ("[ Fonts ]" gives "Fonts"), while the
            // header keeps the raw row.
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            section.header = row;
            m_sections.push_back(std::move(section));
            const QString name = folded(m_sections.back().name);
            if (!m_sectionIndex.contains(name)) // the first of equal sections wins
                m_sectionIndex.insert(name, int(m_sections.size()) - 1);
            continue;
        }
        Line line;
        line.text = row;
        // A key line is one that does not start with ';' and holds '='. Its key is the trimmed
        // text before the first '=', so "Font = a=b" has the key "Font". Blank and comment rows
        // stay as non-key lines.
        if (!trimmed.startsWith(QLatin1Char(';')) && trimmed.contains(QLatin1Char('='))) {
            line.isKey = true;
            line.key = trimmed.left(trimmed.indexOf(QLatin1Char('='))).trimmed();
        }
        Section &current = m_sections.back();
        current.lines.push_back(std::move(line));
        current.indexKey(int(current.lines.size()) - 1);
    }
}

// Inside a batch this only notes that a write is owed. A file too large, or one RegularFile will
// not replace, is never written, and the refusal is reported once per IniFile.
bool IniFile::save()
{
    if (m_batchDepth > 0) {
        m_unsaved = true;
        return true;
    }
    if (m_tooLarge)
        return false;
    QString why;
    if (!RegularFile::mayReplace(m_path, &why)) {
        if (!m_passedOverTold)
            RegularFile::reportPassedOver(m_path, why);
        m_passedOverTold = true;
        return false;
    }
    // Sums each row and its CRLF so the text is allocated once. A headerless preamble still counts
    // two, so the figure may run slightly over.
    qsizetype size = 0;
    for (const Section &section : m_sections) {
        size += section.header.size() + 2;
        for (const Line &line : section.lines)
            size += line.text.size() + 2;
    }
    QString out;
    out.reserve(size);
    for (const Section &section : m_sections) {
        if (section.hasHeader) {
            out += section.header;
            out += QStringLiteral("\r\n");
        }
        for (const Line &line : section.lines) {
            out += line.text;
            out += QStringLiteral("\r\n");
        }
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!WholeFileWriter::writeFile(m_path, out.toUtf8())) {
        m_loaded = false; // read the file again: our lines are not on disk
        return false;
    }
    // Taking the stamp of this write keeps the next reloadIfChanged from parsing again what is
    // already held.
    m_stamp = stampOf(m_path);
    return true;
}

// Reads the disk only at the outermost begin, so nested batches all work on one state.
void IniFile::beginBatch()
{
    if (m_batchDepth == 0)
        reloadIfChanged();
    ++m_batchDepth;
}

// An endBatch with no batch open returns true and does nothing. Only the outermost end writes, and
// only when a save was owed. m_unsaved is cleared first so that reloadIfChanged reads the disk
// again afterwards.
bool IniFile::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_unsaved)
        return true;
    m_unsaved = false;
    return save();
}

namespace {

// Sections of fewer lines are scanned for a key.
constexpr size_t kIndexedFromLines = 16;

} // namespace

// Called for a line just placed at index at. An unindexed section gets a whole index from reindex
// once it reaches 16 lines. An indexed one adds only a new key name, so an earlier equal key keeps
// its entry.
void IniFile::Section::indexKey(int at)
{
    if (!indexed) {
        if (lines.size() >= kIndexedFromLines)
            reindex();
        return;
    }
    const Line &line = lines[size_t(at)];
    if (!line.isKey)
        return;
    const QString name = folded(line.key);
    if (!keyIndex.contains(name)) // the first of equal keys wins
        keyIndex.insert(name, at);
}

// Rebuilt after lines shift on removal; a section that falls below 16 lines goes back to scanning.
// Walking from the last line down lets an earlier equal key overwrite a later one: with "A" at 3
// and "a" at 9, the index ends holding 3.
void IniFile::Section::reindex()
{
    keyIndex.clear();
    indexed = lines.size() >= kIndexedFromLines;
    if (!indexed)
        return;
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines[size_t(i)].isKey)
            keyIndex.insert(folded(lines[size_t(i)].key), i);
    }
}

int IniFile::Section::find(const QString &key) const
{
    if (indexed)
        return keyIndex.value(folded(key), -1);
    // Stored key names are trimmed; the first of equal keys wins.
    const QString name = key.trimmed();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isKey && lines[i].key.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The pointer points into m_sections and stays valid only until that vector next grows or loses a
// section.
IniFile::Section *IniFile::findSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(folded(section));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

// Appends "[section]" and indexes it; callers pass only names not yet found. A preamble is put
// first when no section exists, so index 0 stays headerless as after a parse.
IniFile::Section &IniFile::addSection(const QString &section)
{
    if (m_sections.empty()) {
        Section preamble;
        preamble.hasHeader = false;
        m_sections.push_back(std::move(preamble));
    }
    Section head;
    head.name = section;
    head.header = QLatin1Char('[') + section + QLatin1Char(']');
    m_sections.push_back(std::move(head));
    m_sectionIndex.insert(folded(section), int(m_sections.size()) - 1);
    return m_sections.back();
}

// Rebuilt after sections are erased, since the stored positions shift. Reverse order makes the
// first of equal names win, and the headerless preamble is never indexed.
void IniFile::reindexSections()
{
    m_sectionIndex.clear();
    for (int i = int(m_sections.size()) - 1; i >= 0; --i) {
        if (m_sections[size_t(i)].hasHeader)
            m_sectionIndex.insert(folded(m_sections[size_t(i)].name), i);
    }
}

// The plain style writes every value as given. Escaped quotes a value only when needsQuoting says
// its bare text would not read back.
QString IniFile::formatValue(const QString &value) const
{
    if (m_style == ValueStyle::Escaped && needsQuoting(value))
        return escape(value);
    return value;
}

// Trims the text after '=', then strips one pair of matching quotes, and unescapes only
// double-quoted values in the Escaped style. So "a\tb" in double quotes reads as a, tab, b, while
// 'x' in single quotes reads as x.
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
    const Section *header = findSection(section);
    if (!header)
        return std::nullopt;
    const int at = header->find(key);
    if (at < 0)
        return std::nullopt;
    const QString &text = header->lines[size_t(at)].text;
    // The value is all text after the first '=', so a '=' inside the value stays in it.
    return parseValue(text.mid(text.indexOf(QLatin1Char('=')) + 1));
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    reloadIfChanged();
    Section *header = findSection(section);
    if (!header)
        header = &addSection(section);
    const int at = header->find(key);
    if (at >= 0) {
        Line &line = header->lines[size_t(at)];
        // Keep the key as it stands in the file, blanks included.
        QString text = line.text.left(line.text.indexOf(QLatin1Char('='))) + QLatin1Char('=') + formatValue(value);
        // The lines in memory are those on disk (a failed write reads the
        // file again), so the same value again leaves the file alone.
        if (text == line.text)
            return true;
        line.text = std::move(text);
    } else {
        Line line;
        line.isKey = true;
        // The index and find use the trimmed key, while the written line keeps the key as the
        // caller gave it.
        line.key = key.trimmed();
        line.text = key + QLatin1Char('=') + formatValue(value);
        // After the section's last key, before any blank lines that close it
        // (so no key line moves and the index stays right).
        int insertAt = int(header->lines.size());
        while (insertAt > 0 && header->lines[size_t(insertAt - 1)].text.trimmed().isEmpty())
            --insertAt;
        header->lines.insert(header->lines.begin() + insertAt, std::move(line));
        header->indexKey(insertAt);
    }
    return save();
}

bool IniFile::removeValue(const QString &section, const QString &key)
{
    reloadIfChanged();
    Section *header = findSection(section);
    if (!header)
        return true;
    const int at = header->find(key);
    if (at < 0)
        return true;
    // Erasing shifts the later lines, so the key index is rebuilt.
    header->lines.erase(header->lines.begin() + at);
    header->reindex();
    return save();
}

bool IniFile::ensureSection(const QString &section)
{
    reloadIfChanged();
    if (findSection(section))
        return true;
    addSection(section);
    return save();
}

bool IniFile::removeSection(const QString &section)
{
    reloadIfChanged();
    const auto it = m_sectionIndex.constFind(folded(section));
    if (it == m_sectionIndex.constEnd())
        return true;
    // Erases only the first section of that name, the indexed one. After reindexSections, a later
    // duplicate becomes the one found.
    m_sections.erase(m_sections.begin() + *it);
    reindexSections();
    return save();
}

bool IniFile::hasSection(const QString &section)
{
    reloadIfChanged();
    return findSection(section) != nullptr;
}

// The index is ordered by folded name, so names with the prefix sit together and lowerBound
// reaches the smallest of them, which alone decides. The prefix is case-folded but not trimmed.
bool IniFile::hasSectionStartingWith(const QString &prefix)
{
    reloadIfChanged();
    const QString start = prefix.toCaseFolded();
    const auto it = m_sectionIndex.lowerBound(start);
    return it != m_sectionIndex.end() && it.key().startsWith(start);
}

QStringList IniFile::sectionsStartingWith(const QString &prefix)
{
    reloadIfChanged();
    const QString start = prefix.toCaseFolded();
    std::vector<int> found;
    for (auto it = m_sectionIndex.lowerBound(start); it != m_sectionIndex.end() && it.key().startsWith(start); ++it)
        found.push_back(*it);
    // Positions are sorted so the names come back in file order and as written, not in folded
    // order.
    std::sort(found.begin(), found.end());
    QStringList out;
    out.reserve(qsizetype(found.size()));
    for (int at : found)
        out << m_sections[size_t(at)].name;
    return out;
}

bool IniFile::removeSections(const QStringList &names)
{
    reloadIfChanged();
    QSet<QString> doomed;
    for (const QString &name : names) {
        if (m_sectionIndex.contains(folded(name)))
            doomed.insert(folded(name));
    }
    if (doomed.isEmpty())
        return true;
    // Unlike removeSection, this removes every section of each name, duplicates included. Names
    // not in the file are ignored, and when none match nothing is written.
    std::erase_if(m_sections, [&doomed](const Section &section) {
        return section.hasHeader && doomed.contains(folded(section.name));
    });
    reindexSections();
    return save();
}

// Every section with a header, in file order, duplicates included.
QStringList IniFile::sections()
{
    reloadIfChanged();
    QStringList out;
    for (const Section &section : m_sections) {
        if (section.hasHeader)
            out << section.name;
    }
    return out;
}

// Key names as parsed (trimmed), in line order, duplicates included. An unknown section gives an
// empty list.
QStringList IniFile::keys(const QString &section)
{
    reloadIfChanged();
    QStringList out;
    const Section *header = findSection(section);
    if (!header)
        return out;
    for (const Line &line : header->lines) {
        if (line.isKey)
            out << line.key;
    }
    return out;
}
