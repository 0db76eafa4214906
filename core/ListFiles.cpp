/*
 * Reads and writes the assistant pane's list files, whose rows hold fields split by the character
 * 4. LoadListViewFromFile reads at most a capped prefix of the file, drops any partial last line,
 * decodes the text and fills the list one row at a time: text columns first, then icon, check
 * state and an optional file name. SaveListViewToFile writes the same layout in UTF-8 through
 * WriteFileAtomically. EncodeField on saving and the replacement of "%/%/" on loading are the two
 * halves of the line-break round trip. KeepWholeListFile keeps an untouched copy of a file whose
 * load was cut short.
 */
#include "core/ListFiles.h"

#include "core/Registry.h"

#include "core/TextFiles.h"
#include "platform/ListView.h"
#include "platform/NativeFileName.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QTreeWidgetItem>

#include <cstdio>

#include <unistd.h>

namespace Dalvex {

namespace {

const QChar kFieldSeparator(4);
const QString kLineBreakMark = QStringLiteral("%/%/");
const QString kCrLf = QStringLiteral("\r\n");

// The number at the start of the text, as the system's number reading takes
// it: blanks skipped, then an optional sign and digits; 0 when there is none.
long long LeadingNumber(const QString &text)
{
    // Only space and tab count as blanks here. For example " -12abc" gives -12, and "abc" gives 0.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    // The unicode() < 128 test keeps the loop to ASCII digits, since isDigit also accepts digits
    // of other scripts. Digits stop being taken once the value passes 1e11, so value * 10 + 9 can
    // never overflow.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        if (value > 100000000000LL)
            break;
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

// A field as it is written: every line break becomes "%/%/" and the field
// separator, which nothing could escape, is dropped, so no text can split a
// row or shift its fields.
QString EncodeField(QString text)
{
    // CR LF is replaced before lone CR. In the other order "\r\n" would become the mark followed
    // by a stray "\n". On loading, the mark always comes back as CR LF, so a lone CR returns as CR
    // LF.
    text.replace(kCrLf, kLineBreakMark);
    text.replace(QLatin1Char('\r'), kLineBreakMark);
    text.remove(kFieldSeparator);
    return text;
}

} // namespace

bool LoadListViewFromFile(const QString &path, ListView *list, bool withIcons, bool *cut)
{
    if (cut)
        *cut = false;
    if (!list)
        return false;
    list->clear();
    std::optional<RegularFile::Prefix> read = RegularFile::readPrefix(path, RegularFile::kListBytes);
    if (!read)
        return false;
    bool shortened = !read->complete;
    // Keeps the bytes up to and including the last CR or LF. With neither in the prefix, both
    // lastIndexOf calls give -1, so the truncation is to 0 and no row loads.
    if (shortened) // the last line read is only a part of its row
        read->bytes.truncate(qMax(read->bytes.lastIndexOf('\r'), read->bytes.lastIndexOf('\n')) + 1);
    const QString text = TextCodec::decodeText(read->bytes);
    // Frees the raw prefix once it is decoded, so the bytes and the text are not held together
    // through the loop.
    read.reset();

    // At least one column, so field 0 always fills the item text. With 3 columns, fields 0–2 are
    // texts, 3 is the icon, 4 the check state and 5 the file name.
    const int columns = qMax(1, list->columnCount());
    int rows = 0;
    for (QString line : SplitTextLines(text)) {
        if (TrimBlanks(line).isEmpty())
            continue;
        // Only non-blank lines count toward the limit. The cut flag is set only when a further
        // non-blank row exists beyond it.
        if (rows == kListRowLimit) {
            shortened = true;
            break;
        }
        ++rows;
        // The mark is turned back into CR LF before splitting; this is harmless because the mark
        // never contains the separator.
        line.replace(kLineBreakMark, kCrLf);
        const QStringList fields = line.split(kFieldSeparator);

        QTreeWidgetItem *item = list->addItem(fields.value(0));
        for (int column = 1; column < columns && column < fields.size(); ++column)
            item->setText(column, fields.at(column));

        if (withIcons && columns < fields.size()) {
            const QString iconField = fields.at(columns);
            // A non-zero leading number is taken as an icon position, clamped to -1..1000000.
            // Otherwise any non-empty text is taken as an icon key: "12" gives position 12, "abc"
            // gives key "abc", and "" sets no icon.
            const long long number = LeadingNumber(iconField);
            if (number != 0)
                list->setItemSmallIcon(item, QVariant(int(qBound(-1LL, number, 1000000LL))));
            else if (!iconField.isEmpty())
                list->setItemSmallIcon(item, QVariant(iconField));
        }

        if (columns + 1 < fields.size()) {
            // "-1" reads as checked and "0" as unchecked. A field ToBoolean cannot read leaves the
            // item's check state as addItem made it.
            const std::optional<bool> checked = ToBoolean(fields.at(columns + 1));
            if (checked) {
                list->setItemChecked(item, *checked);
                if (*checked && list->checkboxes())
                    list->setItemGhosted(item, true);
            }
        }

        if (columns + 2 < fields.size()) {
            // The file name is set only when the percent text decodes.
            if (const std::optional<QString> file = NativeFileName::fromPercentText(fields.at(columns + 2)))
                list->setItemFileName(item, *file);
        }
    }
    if (cut)
        *cut = shortened;
    return true;
}

bool KeepWholeListFile(const QString &path, const QString &copy)
{
    // A second name for the same file costs nothing; where names cannot be
    // linked, a copy. It replaces an older copy only once complete.
    const QString temporary = copy + QStringLiteral(".new");
    // Removes a leftover ".new" first, since link fails when the target name already exists.
    QFile::remove(temporary);
    const QByteArray made = QFile::encodeName(temporary);
    if (::link(QFile::encodeName(path).constData(), made.constData()) != 0 && !QFile::copy(path, temporary))
        return false;
    // The rename replaces an older copy in one step, so the copy name never points at a
    // half-written file. On failure the temporary name is removed.
    if (::rename(made.constData(), QFile::encodeName(copy).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool SaveListViewToFile(const QString &path, const ListView *list, QString *why)
{
    if (!list)
        return false;
    // Every row gets the column texts, an icon field (empty when none) and "-1" or "0". The file
    // field is added only when the item has one, so a row has columns+2 or columns+3 fields. An
    // icon position saves as its digits and loads back as a number.
    const int columns = qMax(1, list->columnCount());
    QString text;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        QStringList fields;
        fields.reserve(columns + 2);
        for (int column = 0; column < columns; ++column)
            fields.append(EncodeField(item->text(column)));
        const QVariant icon = ListView::itemSmallIcon(item);
        fields.append(icon.isValid() ? EncodeField(icon.toString()) : QString());
        fields.append(ListView::itemChecked(item) ? QStringLiteral("-1") : QStringLiteral("0"));
        if (const QString file = ListView::itemFileName(item); !file.isEmpty())
            fields.append(NativeFileName::toPercentText(file));
        text += fields.join(kFieldSeparator);
        text += kCrLf;
    }
    return WriteFileAtomically(path, TextCodec::encode(text, TextCodec::Encoding::Utf8), why);
}

} // namespace Dalvex
