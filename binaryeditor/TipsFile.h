#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace Tarvik {

// The tips file "Tarvik_tips.txt": one tip per line.
namespace TipsFile {

// The tips with text, in file order: the file is read as Windows-1252 and
// cut at CR LF, CR or LF; lines that are blank are skipped.
QStringList entries(const QByteArray &bytes);

// Reads the file, creating it empty when it is missing.
QStringList load(const QString &path);

// A tip drawn at random (as shown: a line break, then the tip), or "" when
// the list has none.
QString draw(const QStringList &tips, const std::function<double()> &random);

} // namespace TipsFile

} // namespace Tarvik
