#pragma once

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A small INI reader/writer with private-profile rules: section and key names
// compare without regard to case and keep the case they were first written
// with; blanks around names and values are dropped; a value between double
// quotes loses the quotes; lines it does not understand (comments) are kept.
// Every write reaches the file at once through a temporary file and a rename,
// so a failed write leaves the old file whole.
//
// In Escaped mode (the settings hives) a value that would not survive a plain
// line (line breaks, outer blanks, outer quotes) is written quoted with
// backslash escapes, so any text round-trips.
class IniFile
{
public:
    enum class ValueStyle { Raw, Escaped };

    explicit IniFile(QString path, ValueStyle style = ValueStyle::Raw);

    const QString &path() const { return m_path; }

    std::optional<QString> value(const QString &section, const QString &key);
    bool setValue(const QString &section, const QString &key, const QString &value);
    bool removeValue(const QString &section, const QString &key);
    // Creates an empty section when it is missing.
    bool ensureSection(const QString &section);
    bool removeSection(const QString &section);
    bool hasSection(const QString &section);
    // Whether a section's name starts with the prefix (without regard to case).
    bool hasSectionStartingWith(const QString &prefix);

    QStringList sections();
    QStringList keys(const QString &section);

    // Between beginBatch and the matching endBatch, writes stay in memory and
    // reads see them; endBatch writes the file once (false when that fails).
    // For callers that write many values at a time.
    void beginBatch();
    bool endBatch();

private:
    struct Line {
        QString text;        // the line as it stands in the file
        QString key;         // set for a key line
        bool isKey = false;
    };
    // A section: its header line and the lines up to the next header. The
    // lines before the first header form a section without a header, which
    // no lookup finds. Keys are found through an index, not by a scan, so
    // files of thousands of sections and keys stay quick to write.
    struct Section {
        QString name;
        QString header;              // the header line as it stands
        bool hasHeader = true;
        std::vector<Line> lines;
        QHash<QString, int> keyIndex; // folded key name -> its first line
        void indexKey(int at);
        void reindex();
        int find(const QString &key) const;
    };

    void reloadIfChanged();
    void parse(const QString &content);
    bool save();
    Section *findSection(const QString &section);
    Section &addSection(const QString &section);
    void reindexSections();
    QString formatValue(const QString &value) const;
    QString parseValue(const QString &raw) const;

    QString m_path;
    ValueStyle m_style;
    std::vector<Section> m_sections;
    QMap<QString, int> m_sectionIndex;  // folded section name -> its first section, in name order
    bool m_loaded = false;
    QDateTime m_stamp;
    qint64 m_size = -1;
    int m_batchDepth = 0;
    bool m_unsaved = false;
};
