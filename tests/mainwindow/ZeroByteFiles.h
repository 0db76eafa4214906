#pragma once

// Files whose texts hold zero bytes: one inside a line, several (two of them
// side by side) and one at a line's end, and one as the last byte.
#include <QByteArray>

#include <vector>

struct ZeroByteFile {
    const char *name;
    QByteArray bytes;
};

inline std::vector<ZeroByteFile> zeroByteFiles()
{
    return {
        {"one.txt", QByteArray("head\0tail", 9)},
        {"several.txt", QByteArray("a\0b\0\0c\nline two\0\n", 18)},
        {"last.txt", QByteArray("ends in a zero\0", 15)},
    };
}
