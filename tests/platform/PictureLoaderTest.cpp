/*
 * Checks that PictureLoader knows a binary raster picture by its first bytes rather than its file
 * name, refuses text formats, documents and cut-short files with an error, and decodes pictures up
 * to a fixed memory ceiling. Sample pictures are made in memory by sample() and encoded() and
 * written to disk through TestSupport::writeFile. Each is then passed to formatOf on its head
 * bytes and to formatOfFile and load on its path, so the two ways of judging a format are held to
 * agree.
 */
#include "LargePictures.h"
#include "TestSupport.h"

#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Format = PictureLoader::Format;

// A 1 x 1 GIF: Qt reads the format but does not write it.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

// Gives the picture two colours; with the default 6 x 4 the red block covers 3 x 2 pixels in the
// top-left corner.
QImage sample(int width = 6, int height = 4)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, width / 2, height / 2, Qt::red);
    return image;
}

// Encodes through Qt's own writers into memory; a format Qt cannot write fails the EXPECT with the
// format's name attached.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// In an ICO header byte 2 is the low byte of the type field, which is 1 for icons and 2 for
// cursors, so the same image bytes become a cursor file.
QByteArray asCursor(QByteArray icon)
{
    icon[2] = 2;
    return icon;
}

TEST(PictureLoader, BinaryRasterPicturesAreKnownByTheirContentWhateverTheirName)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        Format format;
        QSize size;
    } cases[] = {
        {"shot.png", encoded(sample(), "png"), Format::Png, {6, 4}},
        {"photo.jpg", encoded(sample(), "jpeg"), Format::Jpeg, {6, 4}},
        {"anim.gif", kGif, Format::Gif, {1, 1}},
        {"plain.bmp", encoded(sample(), "bmp"), Format::Bmp, {6, 4}},
        {"app.ico", encoded(sample(16, 16), "ico"), Format::Ico, {16, 16}},
        {"hand.cur", asCursor(encoded(sample(16, 16), "ico")), Format::Cur, {16, 16}},
        {"renamed.txt", encoded(sample(), "png"), Format::Png, {6, 4}},
        {"no extension", encoded(sample(), "bmp"), Format::Bmp, {6, 4}},
    };
    for (const Case &c : cases) {
        const QString path = TestSupport::writeFile(QString::fromLatin1(c.name), c.bytes);
        // formatOf sees only the first kHeadSize bytes, so each format must be known from that
        // head; left() returns the whole array when it is shorter, as for the small GIF.
        EXPECT_EQ(PictureLoader::formatOf(c.bytes.left(PictureLoader::kHeadSize)), c.format) << c.name;
        // The renamed.txt and "no extension" cases show that the file name plays no part in the
        // result.
        EXPECT_EQ(PictureLoader::formatOfFile(path), c.format) << c.name;
        QString error;
        const QImage image = PictureLoader::load(path, &error);
        EXPECT_EQ(image.size(), c.size) << c.name << ": " << error.toStdString();
    }
}

TEST(PictureLoader, TextFormatsDocumentsAndDamagedPicturesAreNoPictures)
{
    const QByteArray png = encoded(sample(64, 64), "png");
    const QByteArray jpeg = encoded(sample(64, 64), "jpeg");
    struct Case {
        const char *name;
        QByteArray bytes;
        Format format; // what the first bytes announce
    } cases[] = {
        {"drawing.svg",
         "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
         "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>\n",
         Format::None},
        {"icon.xpm", encoded(sample(), "xpm"), Format::None},
        {"mask.xbm", encoded(sample().convertToFormat(QImage::Format_Mono), "xbm"), Format::None},
        {"colours.txt", "P3 2 2 255\n255 0 0  0 255 0\n0 0 255  255 255 255\n", Format::None},
        {"grey.pgm", "P2\n2 2\n255\n0 64\n128 255\n", Format::None},
        {"main.c", "#include <stdio.h>\nint main(void) { return 0; }\n", Format::None},
        {"letter.txt", "BMW owners club: minutes of the meeting\r\n", Format::None},
        {"empty.txt", "", Format::None},
        {"half.png", png.left(png.size() / 2), Format::Png},
        {"half.jpg", jpeg.left(jpeg.size() / 2), Format::Jpeg},
        {"header-only.gif", kGif.left(13), Format::Gif},
        {"garbled.bmp", encoded(sample(), "bmp").left(40), Format::Bmp},
    };
    // The text formats (SVG, XPM, XBM and the plain P3 and P2 kinds) must announce no format at
    // all. The cut-off binaries still announce theirs from an intact head but must fail to load.
    // letter.txt begins with the two letters a BMP begins with, so a check of those two bytes
    // alone would take it for one.
    for (const Case &c : cases) {
        const QString path = TestSupport::writeFile(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(PictureLoader::formatOfFile(path), c.format) << c.name;
        QString error;
        // A null image alone is not enough: each refusal must also fill error with a message.
        EXPECT_TRUE(PictureLoader::load(path, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // A path with no file behind it gives a null picture and no format.
    EXPECT_TRUE(PictureLoader::load(TestSupport::path(QStringLiteral("missing.png"))).isNull());
    EXPECT_EQ(PictureLoader::formatOfFile(TestSupport::path(QStringLiteral("missing.png"))), Format::None);
}

// A picture is no picture only when it needs more than 256 MB (of 2^20
// bytes) decoded, whatever limit the process's other image readers keep.
TEST(PictureLoader, APictureIsNoPictureOnlyWhenItNeedsMoreThan256MBDecoded)
{
    struct Case {
        const char *what;
        QSize size; // decoded at four bytes a pixel
        bool shown;
    } cases[] = {
        {"137 MB", {6000, 6000}, true},
        {"256 MB exactly", {8192, 8192}, true},
        {"a row more than 256 MB", {8192, 8193}, false},
    };
    // 6000 x 6000 x 4 = 144,000,000 bytes, about 137 MB. 8192 x 8192 x 4 = 268,435,456 bytes,
    // exactly 256 MB, and it still loads. One more row adds 8192 x 4 = 32,768 bytes and is
    // refused, so the limit is inclusive.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestSupport::writeFile(QStringLiteral("large.png"),
                                                    LargePictures::solidPng(c.size, QColor(0xd0, 0x40, 0x80)));
        QString error;
        const QImage image = PictureLoader::load(path, &error);
        if (c.shown) {
            ASSERT_EQ(image.size(), c.size) << error.toStdString();
            // Checking the last pixel as well as the first shows that the decode ran to the end of
            // the picture.
            EXPECT_EQ(image.pixel(c.size.width() - 1, c.size.height() - 1), qRgb(0xd0, 0x40, 0x80));
            EXPECT_EQ(image.pixel(0, 0), qRgb(0xd0, 0x40, 0x80));
        } else {
            EXPECT_TRUE(image.isNull());
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // The readers' own limit, set lower elsewhere in the process, is not the
    // viewer's, and stays as it was set.
    const QString path = TestSupport::writeFile(QStringLiteral("big.png"), encoded(sample(1024, 1024), "png"));
    const int limit = QImageReader::allocationLimit();
    // 1024 x 1024 x 4 = 4,194,304 bytes, 4 MB, is over the 1 MB limit set here, yet load must
    // still give the picture.
    QImageReader::setAllocationLimit(1); // megabytes; the picture needs four
    const QImage shown = PictureLoader::load(path);
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
    // The limit is restored before the size check, and the check above is an EXPECT rather than an
    // ASSERT, so a failure cannot leave the 1 MB limit in place for later tests.
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(shown.size(), QSize(1024, 1024));
}

} // namespace
