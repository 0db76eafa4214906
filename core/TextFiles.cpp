/*
 * Reads, writes and cuts up whole text files. Every read goes through ReadDecodedFile, which reads
 * a size-capped regular file and decodes it; ReadTextFile and LoadComboFromFile then break the
 * text up with SplitTextLines. Every write goes through a check with RegularFile::mayReplace
 * first, which reports a refused path, and only then hands the bytes to WholeFileWriter.
 * WriteTextFile swaps generator tags in the caller's text before it encodes it as UTF-8.
 */
#include "core/TextFiles.h"

#include "core/AppState.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "platform/WholeFileWriter.h"

#include <QComboBox>
#include <QFile>

namespace Dalvex {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

const QString kDesignViewGeneratorTag = QStringLiteral(
    "<meta name=\"GENERATOR\" content=\"Microsoft DHTML Editing Control\">");

QString ProgramGeneratorTag()
{
    return QStringLiteral("<meta name=\"GENERATOR\" content=\"Quorbel Editor Freeware - %1\">").arg(MakerWebAddress);
}

// Splits with empty pieces kept, drops the last piece and joins the rest. For example, "a\b\c"
// with "\" gives ["a","b","c"] and then "a\b". Text without delim is one piece, so the join gives
// "". The check for an empty delim runs first, because splitting on an empty separator would cut
// between every character.
QString GetPathHead(const QString &text, const QString &delim)
{
    if (text.isEmpty() || delim.isEmpty())
        return QString();
    QStringList pieces = text.split(delim, Qt::KeepEmptyParts, Qt::CaseSensitive);
    pieces.removeLast();
    return pieces.join(delim);
}

// Empty pieces are kept, so text ending in delim ("a\") gives "" and not "a".
QString GetPathTail(const QString &text, const QString &delim)
{
    if (text.isEmpty())
        return QString();
    if (delim.isEmpty())
        return text;
    return text.split(delim, Qt::KeepEmptyParts, Qt::CaseSensitive).constLast();
}

// Only U+0020 counts as a blank; tabs stay. For example, "  a b " gives "a b".
QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

void SplitNameValue(const QString &line, QString &name, QString &value)
{
    // Only the first "=" splits the line, so "x = a=b" gives name "x" and value "a=b".
    const qsizetype at = line.indexOf(QLatin1Char('='));
    if (at < 0) {
        name = line;
        value.clear();
        return;
    }
    name = TrimBlanks(line.left(at));
    value = TrimBlanks(line.mid(at + 1));
}

QStringList SplitTextLines(const QString &text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // The choice is made once for the whole text: a single CR anywhere makes every LF ordinary. So
    // "a\nb\r\nc" gives ["a\nb","c"].
    const bool lfEndsLines = !text.contains(QLatin1Char('\r'));
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // CR LF is taken as one line end, not as an end followed by an empty line.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines.append(line);
            line.clear();
        } else if (c == QLatin1Char('\n') && lfEndsLines) {
            lines.append(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    // A last line without a line end still counts.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

std::optional<QString> ReadDecodedFile(const QString &path, qint64 maxBytes)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, maxBytes);
    if (!bytes)
        return std::nullopt;
    return TextCodec::decodeText(*bytes);
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *why)
{
    if (path.isEmpty())
        return false;
    QString passedOver;
    // The check runs before anything is written. A refusal is reported and its reason copied out;
    // an empty path returns false and leaves `why` untouched.
    if (!RegularFile::mayReplace(path, &passedOver)) {
        RegularFile::reportPassedOver(path, passedOver);
        if (why)
            *why = passedOver;
        return false;
    }
    return WholeFileWriter::writeFile(path, bytes, why);
}

bool WriteOwnerOnlyFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    QString why;
    if (!RegularFile::mayReplace(path, &why)) {
        RegularFile::reportPassedOver(path, why);
        return false;
    }
    // The reason is not passed out here, unlike in WriteFileAtomically.
    return WholeFileWriter::writeFile(path, bytes, nullptr, WholeFileWriter::Readers::OwnerOnly);
}

QString ReadTextFile(const QString &path)
{
    const std::optional<QString> text = ReadDecodedFile(path, RegularFile::kDocumentBytes);
    if (!text)
        return QString();
    QString result;
    result.reserve(text->size() + 2);
    // Every line gets CR LF, so "a\nb" comes back as "a\r\nb\r\n". A text that ends without a line
    // end gains one.
    for (const QString &line : SplitTextLines(*text)) {
        result += line;
        result += kCrLf;
    }
    return result;
}

bool WriteTextFile(const QString &path, QString &text)
{
    // The caller's string is changed even when the write then fails.
    text.replace(kDesignViewGeneratorTag, ProgramGeneratorTag(), Qt::CaseSensitive);
    return WriteFileAtomically(path, TextCodec::encode(text, TextCodec::Encoding::Utf8));
}

bool LoadComboFromFile(const QString &path, QComboBox *combo)
{
    if (!combo)
        return false;
    // This read uses the default cap, kTextBytes, not the document cap. The combo is cleared only
    // after the read succeeds.
    const std::optional<QString> text = ReadDecodedFile(path);
    if (!text)
        return false;
    combo->clear();
    for (const QString &line : SplitTextLines(*text)) {
        const QString entry = TrimBlanks(line);
        if (!entry.isEmpty())
            combo->addItem(entry);
    }
    return true;
}

} // namespace Dalvex
