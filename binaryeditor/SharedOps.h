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
// "a named pipe (FIFO)", "a folder", ...), chosen to be opened or to be
// saved to. Here and below, a path is named on its line as a file manager
// names it (NativeFileName::displayed).
enum class FileUse { Open, Save };
QString notAFileText(const QString &path, const QString &kind, FileUse use = FileUse::Open);

// The message for a file the kernel makes as it is read (see KernelFiles):
// why it is not changed (edited or saved to), or not opened because it
// holds more than the program reads of such a file, or because the system
// gives none of it (`failure`, the errno value its read ended with).
enum class KernelFileRefusal { Edit, Save, TooLarge, Unreadable };
QString kernelFileText(const QString &path, KernelFileRefusal refusal, int failure = 0);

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

// A path as the window shows it on one line (the status bar, the recent
// list): each byte of its name that is not UTF-8, and a line break, as
// U+FFFD.
QString shownPath(const QString &path);

// Shortens a path to fit the width by putting "..." in place of its middle;
// the last path component is always kept whole. A path that fits comes back
// unchanged.
QString EllipsizePath(const QString &path, double width, const QFontMetricsF &metrics);

// The program folder as the editor names it, with a trailing "/".
QString programFolderWithSlash();

} // namespace BinEditor

} // namespace Tarvik
