// Inserting a whole text file at the caret of the active document.
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "documents/DocumentMenus.h"
#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace Dalvex {

namespace {

// The file's lines, each ended by CR LF (the last one too). A file without
// any CR has LF line ends; otherwise CR LF or a lone CR ends a line.
std::optional<QString> readLinesWithCrLf(const QString &path)
{
    if (QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QString text = TextCodec::decodeText(bytes);
    if (text.isEmpty())
        return QString();
    QStringList lines;
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        lines = text.split(QLatin1Char('\r'));
    } else {
        lines = text.split(QLatin1Char('\n'));
    }
    // The line end after the last line starts no line of its own.
    if (lines.last().isEmpty())
        lines.removeLast();
    QString joined;
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

} // namespace

void frmMain::InsertFile(const QString &File)
{
    const std::optional<QString> text = readLinesWithCrLf(File);
    if (!text) {
        Dialogs::MsgBox(QStringLiteral("Unable to open the file ") + File + QStringLiteral(". Kindly try again"),
                        vbInformation, AppTitle);
        return;
    }
    InsertTextAtCaret(activeSourceView(), *text);
}

} // namespace Dalvex
