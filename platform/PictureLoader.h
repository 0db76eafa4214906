#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures read from files, for every window that shows one (the picture
// viewer, the lookup toolbox's icons and background pictures). Only the
// binary raster formats count: PNG, JPEG, GIF, BMP and ICO/CUR. A file is
// judged by its content, never by its name; text that some image readers
// also take (SVG, XPM, XBM, the plain PBM/PGM/PPM forms) is no picture, so a
// document never turns into a picture because of its first bytes. Pictures
// are read from regular files only: a FIFO or a device named as a picture
// (also through a link) is no picture, and is never waited for.
namespace PictureLoader {

enum class Format { None, Png, Jpeg, Gif, Bmp, Ico, Cur };

// How many leading bytes the recognition needs.
constexpr int kHeadSize = 32;

// The format announced by a file's leading bytes; None for any other content.
Format formatOf(const QByteArray &head);
// The format of the file, from its first kHeadSize bytes only; None when the
// file cannot be read. Nothing is decoded.
Format formatOfFile(const QString &path);

// The most a picture may need decoded, in megabytes of 2^20 bytes as Qt's
// image readers count them; a picture that needs more is no picture.
constexpr int kDecodedLimitMegabytes = 256;

// The decoded picture, or a null image when the file is no picture: not one
// of the formats above, truncated or corrupt, or needing more than
// kDecodedLimitMegabytes decoded. `error` (when given) gets the reason.
// Called on the windows' thread.
QImage load(const QString &path, QString *error = nullptr);

} // namespace PictureLoader
