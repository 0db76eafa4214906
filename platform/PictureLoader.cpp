#include "platform/PictureLoader.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace PictureLoader {

namespace {

// How much of a file's end is searched for the mark that closes the picture.
constexpr qint64 kTailSize = 4096;

quint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

bool isBitmap(const QByteArray &head)
{
    // The info header that follows the file header has one of the sizes the
    // format's versions define; text starting "BM" never has those bytes.
    if (head.size() < 18 || !head.startsWith("BM"))
        return false;
    switch (le32(head, 14)) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124: return true;
    default: return false;
    }
}

Format iconFormat(const QByteArray &head)
{
    // Reserved 0, type 1 (icon) or 2 (cursor), at least one entry whose
    // reserved byte is 0 and whose picture starts after the directory.
    if (head.size() < 22 || le16(head, 0) != 0)
        return Format::None;
    const quint16 type = le16(head, 2);
    const quint16 count = le16(head, 4);
    if ((type != 1 && type != 2) || count == 0 || head.at(9) != 0)
        return Format::None;
    if (le32(head, 18) < 6u + 16u * count)
        return Format::None;
    return type == 1 ? Format::Ico : Format::Cur;
}

QByteArray readerName(Format format)
{
    switch (format) {
    case Format::Png: return "png";
    case Format::Jpeg: return "jpeg";
    case Format::Gif: return "gif";
    case Format::Bmp: return "bmp";
    case Format::Ico: return "ico";
    case Format::Cur: return QImageReader::supportedImageFormats().contains("cur") ? "cur" : "ico";
    case Format::None: break;
    }
    return QByteArray();
}

// A whole file ends with its format's closing mark (JPEG's end of image,
// PNG's last chunk). The JPEG decoder fills a picture that ends early with
// grey rows and calls it read, so the mark is looked for first.
bool endsWhole(QFile &file, Format format)
{
    QByteArray mark;
    if (format == Format::Png)
        mark = QByteArray("IEND", 4);
    else if (format == Format::Jpeg)
        mark = QByteArray("\xFF\xD9", 2);
    else
        return true;
    const qint64 from = qMax<qint64>(0, file.size() - kTailSize);
    if (!file.seek(from))
        return false;
    const bool whole = file.read(kTailSize).contains(mark);
    file.seek(0);
    return whole;
}

// Qt's image readers share one allocation limit in the whole program (128 MB
// unless set): a picture is read under the pictures' own limit, and the
// limit is put back as it was afterwards.
class DecodedLimit
{
public:
    explicit DecodedLimit(int megabytes) : m_before(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~DecodedLimit() { QImageReader::setAllocationLimit(m_before); }
    DecodedLimit(const DecodedLimit &) = delete;
    DecodedLimit &operator=(const DecodedLimit &) = delete;

private:
    int m_before;
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

Format formatOf(const QByteArray &head)
{
    if (head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return Format::Png;
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return Format::Jpeg;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return Format::Gif;
    if (isBitmap(head))
        return Format::Bmp;
    return iconFormat(head);
}

Format formatOfFile(const QString &path)
{
    QFile file;
    if (!RegularFile::open(file, path, QIODevice::ReadOnly))
        return Format::None;
    return formatOf(file.read(kHeadSize));
}

QImage load(const QString &path, QString *error)
{
    QFile file;
    QString why;
    if (!RegularFile::open(file, path, QIODevice::ReadOnly, &why)) {
        setError(error, why.isEmpty() ? QStringLiteral("No such file or directory") : why);
        return QImage();
    }
    const Format format = formatOf(file.read(kHeadSize));
    if (format == Format::None) {
        setError(error, QStringLiteral("The file is not a picture."));
        return QImage();
    }
    if (!endsWhole(file, format)) {
        setError(error, QStringLiteral("The picture ends early."));
        return QImage();
    }
    file.seek(0);
    QImageReader reader(&file, readerName(format));
    // Only the reader of the format the content announced may decode it.
    reader.setAutoDetectImageFormat(false);
    const DecodedLimit limit(kDecodedLimitMegabytes);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        setError(error, reader.errorString());
        return QImage();
    }
    return image;
}

} // namespace PictureLoader
