#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Dalvex {

// The three readers of lookup files, without any widget. A lookup file
// describes one tab of the lookup toolbox: a header ("name", "lang", "desc",
// "pref"), display keys for its entry list, and its entries (plain lines,
// "/b" text blocks and "/s" scripts, each body closed by "/end").
//
// A line's kind comes from the first two characters of the line trimmed of
// blanks, compared with letter case: "//" comment, "/p" key line, "/s"
// script, "/b" block, anything else a plain entry (a line of blanks only is
// skipped). Each reader keeps its own rule for which lines it classifies:
// header keys count inside bodies too, the entry list does not classify body
// lines, and the menu reader walks through script bodies line by line.
namespace LookupFile {

// The lines of a lookup file, read as UTF-8 (Windows-1252 when the bytes are
// not UTF-8, a leading byte-order mark dropped). CR LF or a lone CR ends a
// line; a lone LF stays inside it, unless the file holds no CR at all.
// nullopt when the file cannot be read or has no first line.
std::optional<QStringList> ReadLines(const QString &path);

// Reads every key line of the file; for each whose key equals one of `keys`
// ignoring letter case, the element of `values` at the same position gets the
// line's value (a later line wins). False when the file cannot be opened or
// its first line cannot be read.
bool GetCommand(const QString &path, const QStringList &keys, QStringList &values);

// The header as the toolbox uses it.
struct Header {
    QString caption; // "name", or the file name less its last extension
    QString lang;
    QString desc;
    bool high = false; // "pref" is "high" in any letter case
};
std::optional<Header> ReadHeader(const QString &path);

// The rule of "lang" for the language the chooser shows.
struct LangMatch {
    bool offered = false;
    bool html = false; // the matching item is "html": the file fills the Insert menu
};
LangMatch MatchLanguage(const QString &lang, const QString &language);

enum class EntryKind { Plain, Block, Script };

struct Entry {
    EntryKind kind = EntryKind::Plain;
    QString caption;
    QString text; // the text to insert, or the script's source
    bool bold = false;
    QString icon; // the picture's path; empty without an icon
    QString kindMarker() const { return kind == EntryKind::Script ? QStringLiteral("s") : QString(); }
    QString defaultImage() const;
};

// The look of the entry list.
struct Display {
    QString picture;      // background picture; empty for none
    int pictureAlign = 5; // 0 top left .. 3 bottom right, 4 centred, 5 tiled
    QString fontName;
    double fontSize = 0;
    std::optional<QColor> color; // nullopt: the button-face colour
    bool bold = false;
    bool sorted = false;
};

struct Tags {
    bool read = false;
    Display display;
    QList<Entry> entries;
};

// Reads the display keys, the entry keys and the entries; `start` holds the
// settings before the file is read, `lookupFolder` the folder a bare icon
// name is looked for in (below "images"). A display value that cannot be
// applied (a font the system lacks, a picture that is no picture) leaves the
// setting. A sorted list has its script entries last, file order kept
// within each kind.
Tags LoadTags(const QString &path, const Display &start, const QString &lookupFolder);

// One text block for the Insert menu.
struct Block {
    QString caption;
    QString text;
};
// The file's text blocks in file order; nullopt when it cannot be read.
std::optional<QList<Block>> LoadToMenu(const QString &path);

// The values as the display keys read them.
std::optional<int> PictureAlignment(const QString &value);
std::optional<QColor> PaletteColor(const QString &value);
// The picture path of an "icon" value.
QString IconPath(const QString &value, const QString &lookupFolder);

} // namespace LookupFile

} // namespace Dalvex
