// Loading, saving and printing the text of a source view.
#include "platform/sourceview/SourceView.h"

#include "platform/DialogSeam.h"

#include <Qsci/qsciprinter.h>
#include <QPainter>
#include <QPrinterInfo>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// The line ends of the first line decide the view's mode for new lines.
std::optional<QsciScintilla::EolMode> lineEndsOf(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < bytes.size() && bytes.at(cr + 1) == '\n' ? QsciScintilla::EolWindows
                                                                  : QsciScintilla::EolMac;
    if (at >= 0)
        return QsciScintilla::EolUnix;
    return std::nullopt;
}

bool fitsWindows1252(const QString &text)
{
    return TextCodec::fromWindows1252(TextCodec::toWindows1252(text)) == text;
}

} // namespace

QString SourceView::fileLoadProblem(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    if (size > kLargestFile)
        return tr("The file is too large for the editor (%1 MB; the editor opens files of up to %2 MB).")
            .arg((size + (1 << 20) - 1) >> 20)
            .arg(kLargestFile >> 20);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
}

bool SourceView::OpenFile(const QString &path)
{
    if (const QString problem = fileLoadProblem(path); !problem.isEmpty()) {
        m_lastError = problem;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString();
        return false;
    }
    file.close();

    TextCodec::Encoding encoding = TextCodec::Encoding::Utf8;
    if (bytes.startsWith(kUtf8Bom) && TextCodec::isValidUtf8(bytes.mid(kUtf8Bom.size()))) {
        encoding = TextCodec::Encoding::Utf8WithBom;
        bytes.remove(0, kUtf8Bom.size());
    } else if (!TextCodec::isValidUtf8(bytes)) {
        encoding = TextCodec::Encoding::Windows1252;
        bytes = TextCodec::fromWindows1252(bytes).toUtf8();
    }

    // The text goes in as bytes: no conversion, NUL bytes included, and no
    // undo step that would keep a second copy of the file.
    m_loading = true;
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_CLEARALL);
    // Room for typing beyond the text itself: without it the first edits of
    // a large file make the component move the whole text to a larger buffer.
    SendScintilla(SCI_ALLOCATE, long(bytes.size() + std::max<qsizetype>(1 << 16, bytes.size() / 32)));
    SendScintilla(SCI_APPENDTEXT, bytes.size(), bytes.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    m_changePending = true;
    flushPendingChange();  // the line count, without a change event
    m_loading = false;
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    // The caret stays at the start without scrolling: nothing is laid out
    // before the view is drawn with its language.
    if (const auto mode = lineEndsOf(bytes.left(1 << 16)))
        setEolMode(*mode);
    m_encoding = encoding;
    m_lastError.clear();
    emit Change();  // the text was replaced, once
    return true;
}

bool SourceView::SaveFile(const QString &path, bool explicitSave)
{
    if (path.isEmpty()) {
        m_lastError = tr("No file name was given.");
        return false;
    }
    // Write through a symbolic link to the file it names.
    QFileInfo info(path);
    QString target = path;
    if (info.isSymLink()) {
        target = info.symLinkTarget();
        info = QFileInfo(target);
    }
    // A file without its owner's write permission counts as read-only, also for root.
    const bool readOnly = info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
    if (info.exists() && (info.isDir() || readOnly)) {
        m_lastError = info.isDir() ? tr("\"%1\" is a folder.").arg(path)
                                   : tr("The file \"%1\" is read-only.").arg(path);
        return false;
    }

    TextCodec::Encoding encoding = m_encoding;
    QByteArray bytes = documentBytes();
    if (encoding == TextCodec::Encoding::Windows1252) {
        const QString text = QString::fromUtf8(bytes);
        // Characters the code page cannot hold would be lost: such a text is saved as UTF-8.
        if (fitsWindows1252(text))
            bytes = TextCodec::toWindows1252(text);
        else
            encoding = TextCodec::Encoding::Utf8;
    } else if (encoding == TextCodec::Encoding::Utf8WithBom) {
        bytes.prepend(kUtf8Bom);
    }

    const bool existed = info.exists();
    const QFile::Permissions permissions = existed ? info.permissions() : QFile::Permissions();
    QSaveFile file(target);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        m_lastError = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (existed)
        QFile::setPermissions(target, permissions);
    m_lastError.clear();
    if (explicitSave) {
        m_encoding = encoding;
        SendScintilla(SCI_SETSAVEPOINT);
    }
    return true;
}

bool SourceView::PrintContents(int, int flags)
{
    QsciPrinter printer(QPrinter::HighResolution);
    printer.setColorMode((flags & PrintColor) ? QPrinter::Color : QPrinter::GrayScale);
    printer.setDocName(windowTitle().isEmpty() ? tr("Source") : windowTitle());
    if (!m_printOutputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_printOutputFile);
    }
    m_printCancelled = false;
    // With no printer set up the print dialog is shown all the same: it
    // offers printing to a PDF file.
    const bool printerThere = !m_printOutputFile.isEmpty() || !QPrinterInfo::defaultPrinter().isNull();
    if (!(flags & PrintDefaultPrinter) || !printerThere) {
        if (!Dialogs::provider().print(printer, tr("Print"))) {
            m_printCancelled = true;
            m_lastError = tr("Printing was cancelled.");
            return false;
        }
    }
    if (!printer.isValid()) {
        m_lastError = tr("No printer is available.");
        return false;
    }
    SendScintilla(SCI_SETPRINTCOLOURMODE,
                  (flags & PrintColor) ? long(SC_PRINT_NORMAL) : long(SC_PRINT_BLACKONWHITE));
    // A printer or file that cannot be opened leaves the painter inactive.
    QPainter painter;
    if (!painter.begin(&printer) || !printer.printRange(this, painter)) {
        m_lastError = tr("The text could not be printed.");
        return false;
    }
    return true;
}
