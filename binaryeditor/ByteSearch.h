#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace Tarvik {

// The searches of the binary editor over the bytes as they are now.
namespace BinEditor {

// The bytes of a hex search text ("4D5A" or "4d5a"); nullopt when it has
// an odd length or a character other than a hex digit.
std::optional<QByteArray> hexPattern(const QString &text);

// The bytes of a character search text through the character pane's
// Windows-1252 table; nullopt when a character has no byte there.
std::optional<QByteArray> textPattern(const QString &text);

// The caseless form of a byte: the letters of the Windows-1252 table folded
// to upper case.
unsigned char foldCase(unsigned char byte);

// The 0-based offset of the first occurrence of pattern in data[0, size)
// at or after from; -1 when there is none.
std::int64_t findBytes(const char *data, std::int64_t size, const QByteArray &pattern, std::int64_t from);
std::int64_t findBytesCaseless(const char *data, std::int64_t size, const QByteArray &pattern, std::int64_t from);

} // namespace BinEditor

} // namespace Tarvik
