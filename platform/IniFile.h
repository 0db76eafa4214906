#pragma once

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
    // The names of the sections that start with the prefix (without regard
    // to case), each name once, in the order of the file.
    QStringList sectionsStartingWith(const QString &prefix);
    // Removes every section of one of these names, with one write.
    bool removeSections(const QStringList &names);

    QStringList sections();
    QStringList keys(const QString &section);

    // Between beginBatch and the matching endBatch, writes stay in memory and
    // reads see them; endBatch writes the file once (false when that fails).
    // The file is read (when it changed) at the start of a batch only, so
    // the many reads of a batch cost no look at the disk. For callers that
    // write many values at a time.
    void beginBatch();
    bool endBatch();

private:
    struct Line {
        QString text; // the line as it stands in the file
        QString key;  // set for a key line
        bool isKey = false;
    };
    // A section: its header line and the lines up to the next header. The
    // lines before the first header form a section without a header, which
    // no lookup finds. The keys of a large section are found through an
    // index, not by a scan, so sections of thousands of keys stay quick to
    // write; a small one (most hold a key or two) is scanned and so needs no
    // index of its own.
    struct Section {
        QString name;
        QString header; // the header line as it stands
        bool hasHeader = true;
        bool indexed = false; // the keys are in keyIndex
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
    QMap<QString, int> m_sectionIndex; // folded section name -> its first section, in name order
    bool m_loaded = false;
    // What the file was when last read or written: a change of any of these
    // means another writer was there. m_size is -1 while there is no file.
    struct Stamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path);
    Stamp m_stamp;
    int m_batchDepth = 0;
    bool m_unsaved = false;
    bool m_tooLarge = false; // the file is larger than settings ever are
    bool m_passedOverTold = false;
};
