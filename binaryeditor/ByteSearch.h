#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// A character text searched for without regard to case. Each byte of the
// data is read once, and compared with the text at most twice on average,
// however long the text is and however much of it the data repeats: a
// search costs about what one with case costs. Stretches where the text's
// first letter does not occur are skipped at the speed of memchr.
class CaselessPattern
{
public:
    explicit CaselessPattern(const QByteArray &pattern);

    qsizetype size() const { return qsizetype(m_folded.size()); }
    // As findBytesCaseless; `comparisons`, when given, is increased by the
    // number of data bytes compared with a byte of the text.
    std::int64_t findIn(const char *data, std::int64_t size, std::int64_t from,
                        std::int64_t *comparisons = nullptr) const;

private:
    std::vector<unsigned char> m_folded;
    // For each length of a partial match, the length of the longest proper
    // end of it that is also a start of the text.
    std::vector<std::int32_t> m_fallBack;
    // The bytes that fold to the text's first byte (at most three).
    std::array<unsigned char, 3> m_firstBytes{};
    int m_firstByteCount = 0;
};

} // namespace BinEditor

} // namespace Tarvik
