#include "binaryeditor/SharedOps.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/KernelFiles.h"
#include "platform/DialogSeam.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace Tarvik {

namespace BinEditor {

bool PathExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A name as the file dialog or an older list shows it (U+FFFD for bytes
    // that are not UTF-8) counts for the file it shows.
    const NativeFileInfo info(NativeFileName::resolved(path));
    if (!info.exists() || !info.isFile())
        return false;
    // Hidden files of the other desktop had an attribute; here only the file
    // itself counts, so "name" and ".name" are both ordinary files.
    return true;
}

QString notAFileText(const QString &path, const QString &kind, FileUse use)
{
    return NativeFileName::displayed(path) + QStringLiteral("\r\r")
           + QStringLiteral("This is %1, not a file; only files can be %2.")
                 .arg(kind, use == FileUse::Open ? QStringLiteral("opened") : QStringLiteral("saved to"));
}

QString kernelFileText(const QString &path, KernelFileRefusal refusal, int failure)
{
    const QString what = QStringLiteral("This file is made by the system as it is read (as are the files of /proc "
                                        "and /sys): its size says nothing of what it holds, and writing it would "
                                        "act on the system rather than store bytes.");
    const QString named = NativeFileName::displayed(path);
    switch (refusal) {
    case KernelFileRefusal::Edit:
        return named + QStringLiteral("\r\r") + what
               + QStringLiteral("\r\rIt is open for viewing only: it shows what it held when it was opened.");
    case KernelFileRefusal::Save:
        return named + QStringLiteral("\r\r") + what
               + QStringLiteral("\r\rNothing is saved to it; choose another name to keep these bytes.");
    case KernelFileRefusal::Unreadable:
        if (failure == EACCES || failure == EPERM)
            return named + QStringLiteral("\r\r") + what
                   + QStringLiteral("\r\rThe system lets this user read none of it (%1), so there is nothing to "
                                    "show; it is not opened.")
                         .arg(qt_error_string(failure));
        return named + QStringLiteral("\r\r") + what
               + QStringLiteral("\r\rThe system gives none of its bytes when it is read from its start (%1): it "
                                "stands for something that is read only in parts, at places the system allows (as "
                                "the memory of a process, /proc/<number>/mem, is), not for bytes to show. It is not "
                                "opened.")
                     .arg(qt_error_string(failure));
    case KernelFileRefusal::TooLarge: break;
    }
    return named + QStringLiteral("\r\r") + what
           + QStringLiteral("\r\rIt holds more than %1 MB, more than is read of such a file; it is not opened.")
                 .arg(KernelFiles::kReadLimit / (1024 * 1024));
}

QString shownPath(const QString &path)
{
    QString shown = NativeFileName::shown(path);
    for (QChar &ch : shown) {
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

std::int32_t NoFraction(double value)
{
    return static_cast<std::int32_t>(std::trunc(value));
}

std::int32_t roundEven(double value)
{
    return static_cast<std::int32_t>(std::nearbyint(value));
}

QString errorReportText(const QString &operation, int errorNumber, const QString &description)
{
    return operation + QStringLiteral("\r\n") + QString::number(errorNumber) + QStringLiteral("     ") + description;
}

void ErrMsgProc(const QString &operation, int errorNumber, const QString &description)
{
    Dialogs::MsgBox(errorReportText(operation, errorNumber, description), vbOKOnly, kTitle);
}

void CenterFormOnScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred in the area that panels leave free; a window larger than that
    // keeps its top left corner on the screen.
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                 area.top() + std::max(0, (area.height() - size.height()) / 2));
}

void CenterFormOver(QWidget *owner, QWidget *window)
{
    if (!owner || !window)
        return;
    const QRect frame = owner->frameGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2);
}

QString EllipsizePath(const QString &path, double width, const QFontMetricsF &metrics)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    int cut = -1;
    for (int i = path.size() - 1; i >= 0; --i) {
        if (path.at(i) == QLatin1Char('/') || path.at(i) == QLatin1Char('\\')) {
            cut = i;
            break;
        }
    }
    const QString ellipsis = QStringLiteral("...");
    if (cut < 0)
        return ellipsis + path;         // a bare name: nothing to keep but the name
    const QString tail = path.mid(cut); // the separator and the last component
    QString head = path.left(cut);
    // Drop characters from the end of the head until the text fits; the
    // last component stays whole even when it alone is too wide.
    while (!head.isEmpty() && metrics.horizontalAdvance(head + ellipsis + tail) > width)
        head.chop(1);
    return head + ellipsis + tail;
}

QString programFolderWithSlash()
{
    QString folder = ProgramFolder::path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace BinEditor

} // namespace Tarvik
