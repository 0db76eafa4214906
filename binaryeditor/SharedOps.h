#pragma once

#include <QString>
#include <cstdint>

class QFontMetricsF;
class QWidget;

namespace Tarvik {

// Small operations every part of the binary editor uses.
namespace BinEditor {

// True for an existing ordinary file that is not hidden. The path is taken
// literally: "*" and "?" are ordinary characters of a Linux name, and a name
// beginning with "." is an ordinary file too.
bool PathExists(const QString &path);

// The message for a path that names something other than a file (`kind`:
// "a named pipe (FIFO)", "a folder", ...).
QString notAFileText(const QString &path, const QString &kind);

// The whole part of a value, cut toward zero.
std::int32_t NoFraction(double value);

// Rounds to the nearest whole number, halves to the even neighbour.
std::int32_t roundEven(double value);

// The error report text: the operation's name, CR LF, the error number,
// five blanks and the error's description.
QString errorReportText(const QString &operation, int errorNumber, const QString &description);
// Shows it (OK button, no icon, the program's title).
void ErrMsgProc(const QString &operation, int errorNumber, const QString &description);

void CenterFormOnScreen(QWidget *window);
void CenterFormOver(QWidget *owner, QWidget *window);

// Shortens a path to fit the width by putting "..." in place of its middle;
// the last path component is always kept whole. A path that fits comes back
// unchanged.
QString EllipsizePath(const QString &path, double width, const QFontMetricsF &metrics);

// The program folder as the editor names it, with a trailing "/".
QString programFolderWithSlash();

} // namespace BinEditor

} // namespace Tarvik
