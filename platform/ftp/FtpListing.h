#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The entries of a remote folder as the FTP client shows them: folders carry
// the attribute value 0x10 and nothing else, files 0x80. Listings come from
// MLSD where the server offers it, else from LIST in the Unix or DOS style.
namespace FtpListing {

constexpr quint32 kFolderAttributes = 0x10;
constexpr quint32 kFileAttributes = 0x80;

struct Entry {
    QString name;
    quint32 attributes = kFileAttributes;
    qint64 size = 0;
    QDateTime created;  // UTC; the modified time when the server gives none
    QDateTime modified; // UTC; invalid when unknown

    bool isFolder() const { return attributes == kFolderAttributes; }
};

// One line of an MLSD reply ("fact=value;fact=value; name"). The current and
// parent folder entries ("cdir", "pdir") give nothing.
std::optional<Entry> parseMlsdLine(const QString &line);

// One line of a LIST reply, Unix ("drwxr-xr-x 2 user group 4096 Jan  5 10:30
// name") or DOS ("01-05-24  10:30AM  <DIR>  name"). Links ("name -> target")
// keep the name before the arrow. Summary lines ("total 12") and lines that
// fit neither form give nothing. `now` (UTC) fixes the year of dates given
// with a time of day instead of a year.
std::optional<Entry> parseListLine(const QString &line, const QDateTime &now);

// Splits a whole reply into lines (CR LF or LF) and parses each; "." and ".."
// are dropped.
std::vector<Entry> parseMlsd(const QByteArray &reply);
std::vector<Entry> parseList(const QByteArray &reply, const QDateTime &now);

// The wildcard rule of a folder search: "*" any run of characters, "?" any
// one character, letter case ignored; "*.*" (and any pattern ending in ".*")
// also matches names without a dot; an empty pattern matches everything.
bool matchesPattern(const QString &name, const QString &pattern);

} // namespace FtpListing
