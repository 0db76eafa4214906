/*
 * Reads the tips file and picks one tip: load reads the file or creates it, entries decodes the
 * bytes and keeps the non-blank lines, and draw chooses a line from a random fraction.
 */
#include "binaryeditor/TipsFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace Tarvik {

namespace TipsFile {

QStringList entries(const QByteArray &bytes)
{
    const QString text = TextCodec::fromWindows1252(bytes);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (const QString &line : text.split(lineEnd)) {
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

QStringList load(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly))
            file.close();
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return entries(file.readAll());
}

QString draw(const QStringList &tips, const std::function<double()> &random)
{
    if (tips.isEmpty())
        return QString();
    const int last = int(tips.size()) - 1;
    // The fraction scales to an index: with 5 tips, 0.73 gives 3.65, cut to 3; a value of 1.0 or
    // more clamps to the last tip.
    const int index = std::clamp(int(random() * (last + 1)), 0, last);
    return QLatin1Char('\n') + tips.at(index);
}

} // namespace TipsFile

} // namespace Tarvik
