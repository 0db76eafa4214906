#pragma once

// File names near the file system's limit (255 bytes a name), where a new
// file beside the file with a few letters more ("<name>.XXXXXX", "<name>.bak")
// would pass that limit.
#include <QByteArray>

namespace LongNames {

// A case of a table of such names.
struct Case {
    const char *what;
    // The name's first bytes (unique: the window is found by them), filled
    // up with `fill` to `bytes` bytes, its ending included.
    const char *start;
    const char *fill;
    int bytes;
    bool ordinary; // run as the ordinary user
};

// A name of exactly `bytes` bytes, `ending` included: `start` (unique, so
// that a test finds the file by it), filled up with as many `fill` (one
// character, of one byte or several) as fit, then with "x" to the length.
inline QByteArray filled(const QByteArray &start, const QByteArray &fill, int bytes, const QByteArray &ending)
{
    QByteArray name = start;
    while (name.size() + fill.size() + ending.size() <= bytes)
        name += fill;
    while (name.size() + ending.size() < bytes)
        name += 'x';
    return name + ending;
}

} // namespace LongNames
