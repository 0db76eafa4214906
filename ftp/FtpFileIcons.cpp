/*
 * Builds the FTP browser's picture list: three style pictures without a key first, then one
 * picture per row of kPictures, in table order, so that keys() and fill() agree on where each
 * type's picture sits. For each type, fill() uses the desktop theme's icon when the row has a
 * theme name and the theme supplies that icon. Otherwise drawnPage paints a page with the type's
 * colour and letter at 16, 24 and 32 pixels.
 */
#include "ftp/FtpFileIcons.h"

#include "platform/ImageList.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace Dalvex {

namespace {

// One row per file-type key. The table's order is the order of keys() and of the pictures that
// follow the first three. A row whose themeName is null always gets the drawn page.
struct TypePicture {
    const char *key;
    const char *themeName; // the desktop's icon of the type
    const char *mark;      // the letter of the drawn page
    QRgb colour;
};

// Theme names from the freedesktop icon naming of MIME types.
const TypePicture kPictures[] = {
    {"HTM", "text-html", "H", 0xE44D26},
    {"ASP", "text-x-script", "A", 0x7B3FA0},
    {"Image", "image-x-generic", "I", 0x2E8B57},
    {"DOC", "x-office-document", "D", 0x2B579A},
    {"xml", "text-xml", "X", 0xF0A30A},
    {"h", "text-x-chdr", "h", 0x00599C},
    {"java", "text-x-java", "J", 0xB07219},
    {"c/c++", "text-x-csrc", "C", 0x004482},
    {"other", "application-x-generic", "?", 0x808080},
    {"sql", "text-x-sql", "S", 0xCC2927},
    {"alert", "dialog-warning", "!", 0xD9A400},
    {"temp", "text-x-generic-template", "~", 0x9E9E9E},
    {"CSS", "text-css", "#", 0x264DE4},
    {"asa", nullptr, "a", 0x6A5ACD},
    {"kwd", nullptr, "k", 0x008B8B},
    {"keyword", nullptr, "K", 0x006400},
    {"text", "text-x-generic", "T", 0x505050},
    {"Browser", "internet-web-browser", "W", 0x1E90FF},
};

// A page with a folded corner, a band in the type's colour and its letter.
QIcon drawnPage(const TypePicture &type)
{
    QIcon icon;
    // Everything scales with unit = side / 16. At side 24, unit is 1.5 and fold is 6, so the page
    // runs from x 3 to x 21 and the cut corner goes from (15, 0.75) to (21, 6.75).
    for (const int side : {16, 24, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = side / 16.0;
        const qreal fold = 4 * unit;
        QPainterPath page;
        page.moveTo(2 * unit, 0.5 * unit);
        page.lineTo(side - 2 * unit - fold, 0.5 * unit);
        page.lineTo(side - 2 * unit, 0.5 * unit + fold);
        page.lineTo(side - 2 * unit, side - 0.5 * unit);
        page.lineTo(2 * unit, side - 0.5 * unit);
        page.closeSubpath();
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), unit));
        painter.setBrush(Qt::white);
        painter.drawPath(page);
        const QColor colour = QColor::fromRgb(type.colour);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // At side 16 the band starts at (2.5, 7.2) and is 11 wide and 7.2 high, so the letter's
        // pixel size is int(7.2) = 7. qMax keeps it at 6 or more for smaller bands.
        const QRectF band(2.5 * unit, side * 0.45, side - 5 * unit, side * 0.45);
        painter.drawRect(band);
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(qMax(6, int(band.height())));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, QString::fromLatin1(type.mark));
        // The painter is ended before the pixmap is handed to the icon, so the pixmap is no longer
        // being painted on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The keys in table order. Key i belongs to the picture at position i + 3 of the list that fill()
// builds.
QStringList FtpFileIcons::keys()
{
    QStringList keys;
    for (const TypePicture &type : kPictures)
        keys.append(QString::fromLatin1(type.key));
    return keys;
}

void FtpFileIcons::fill(ImageList &images)
{
    // The list is emptied first so that positions start afresh. The three unkeyed style pictures
    // always come before the keyed ones.
    images.clear();
    QStyle *style = QApplication::style();
    images.add(QString(), style->standardIcon(QStyle::SP_FileIcon));
    images.add(QString(), style->standardIcon(QStyle::SP_DirIcon));
    images.add(QString(), style->standardIcon(QStyle::SP_DirOpenIcon));
    for (const TypePicture &type : kPictures) {
        QIcon icon;
        // QIcon::fromTheme gives a null icon when the theme lacks the name, and isNull then picks
        // the drawn page.
        if (type.themeName)
            icon = QIcon::fromTheme(QString::fromLatin1(type.themeName));
        images.add(QString::fromLatin1(type.key), icon.isNull() ? drawnPage(type) : icon);
    }
}

} // namespace Dalvex
