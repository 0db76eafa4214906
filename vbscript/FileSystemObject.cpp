/*
 * Runs the script-facing file-system object. FileSystemObject::invoke matches lowercase member
 * names, turns script paths into absolute local ones through fileArg, and then either answers at
 * once, creates a TextStream, FileItem or FileItemList, or hands copies, moves and deletions to
 * FileOperations. A TextStream being read pulls text only on demand: the read members call haveAt,
 * haveAt calls fill, and fill calls readPiece, decodes the bytes and appends them to m_text, which
 * is consumed from m_pos and trimmed by compact. Writing goes straight to a duplicated descriptor
 * through writeBytes. Every wait on a FIFO or a device first checks the script's time-out.
 */
#include "vbscript/FileSystemObject.h"

#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "vbscript/FileOperations.h"
#include "vbscript/Coerce.h"
#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// A descriptor that would block says EAGAIN (EWOULDBLOCK is the same number here).
static_assert(EAGAIN == EWOULDBLOCK);

namespace vbs {

namespace {

// An argument missing off the end raises ArgumentNotOptional; any argument present is converted
// with toStr.
QString pathArg(Arg *args, int argc, int k)
{
    if (k >= argc)
        raise(Err::ArgumentNotOptional);
    return toStr(*args[k].v);
}

// A path written for the other platform: "\" separates, a leading drive ("C:") is dropped.
QString localPath(QString path)
{
    // Example: "C:\work\a.txt" loses "C:" and becomes "/work/a.txt", while "C:a.txt" becomes the
    // relative "a.txt".
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter())
        path.remove(0, 2);
    path.replace(u'\\', u'/');
    return path;
}

// A path a script names, taken as GetAbsolutePathName gives it: absolute,
// with "." and ".." resolved by name. So "work/link/.." is "work" for every
// member, wherever the link leads, and no member reaches a file or folder
// the name does not name. A trailing "/" stays (it says a folder is meant).
QString fileArg(Arg *args, int argc, int k)
{
    const QString path = localPath(pathArg(args, argc, k));
    // An empty name is returned unchanged rather than resolved.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

bool flagArg(Arg *args, int argc, int k, bool fallback)
{
    // An omitted optional argument, seen as T::Missing after deref, gets the fallback, as does one
    // past argc.
    if (k >= argc || args[k].v->deref().type == T::Missing)
        return fallback;
    return toBool(*args[k].v);
}

int intArgOr(Arg *args, int argc, int k, int fallback)
{
    if (k >= argc || args[k].v->deref().type == T::Missing)
        return fallback;
    return toLong(*args[k].v);
}

// Paths from scripts written elsewhere may use "\"; the last separator of either kind splits.
int lastSeparator(const QString &path)
{
    // lastIndexOf gives -1 when there is no such separator, so the result is -1 only when neither
    // kind occurs. For "a\b/c" it is 3.
    return int(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
}

QString fileNameOf(const QString &path)
{
    QString p = path;
    // Trailing separators are stripped but a lone one is kept. So "/work/" names "work", and "/"
    // gives an empty name, since mid(1) of "/" is empty.
    while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\')))
        p.chop(1);
    return p.mid(lastSeparator(p) + 1);
}

QString extensionOf(const QString &path)
{
    const QString name = fileNameOf(path);
    // Only the last dot counts: "a.tar.gz" gives "gz" and base "a.tar", ".profile" gives "profile"
    // and an empty base, and a name without a dot has no extension.
    const int dot = int(name.lastIndexOf(u'.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString baseNameOf(const QString &path)
{
    const QString name = fileNameOf(path);
    const int dot = int(name.lastIndexOf(u'.'));
    return dot < 0 ? name : name.left(dot);
}

QString parentOf(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\')))
        p.chop(1);
    const int at = lastSeparator(p);
    if (at < 0)
        return QString();
    // "/work/a" gives "/work", "/a" gives "/" (separator at 0), and "a" with no separator gives an
    // empty string.
    return at == 0 ? p.left(1) : p.left(at);
}

Value fileObject(const QString &path, bool folder)
{
    // The path is made absolute again because some callers pass paths that did not go through
    // fileArg, such as the temporary folder.
    return Value::object(new FileItem(QFileInfo(path).absoluteFilePath(), folder));
}

// Waits a little for a FIFO or a device that is not ready to read or write
// (`events`), the script's time-out read before each wait.
void waitForDevice(int fd, short events)
{
    // The time-out is checked before every wait, so a device that never becomes ready ends in
    // ScriptStop instead of looping forever.
    if (RunClock *clock = RunClock::innermost(); clock && clock->expired())
        throw ScriptStop{};
    pollfd ready = {fd, events, 0};
    constexpr int kWaitSliceMs = 50;
    ::poll(&ready, 1, kWaitSliceMs);
}

} // namespace

Value FileSystemObject::invoke(const QString &name, Arg *args, int argc, Access access, const Value *)
{
    // No member of this object can be assigned to.
    if (access == Access::Let || access == Access::Set)
        raise(Err::NoSuchMember);
    if (name == QLatin1String("fileexists")) {
        const QFileInfo info(fileArg(args, argc, 0));
        // Anything that exists and is not a folder counts, devices and FIFOs included.
        return Value::boolean(info.exists() && !info.isDir());
    }
    if (name == QLatin1String("folderexists"))
        return Value::boolean(QFileInfo(fileArg(args, argc, 0)).isDir());
    if (name == QLatin1String("opentextfile")) {
        const QString path = fileArg(args, argc, 0);
        // The mode defaults to ForReading and must be 1, 2 or 8. The create flag defaults to
        // false.
        const int mode = intArgOr(args, argc, 1, TextStream::ForReading);
        const bool create = flagArg(args, argc, 2, false);
        if (mode != TextStream::ForReading && mode != TextStream::ForWriting && mode != TextStream::ForAppending)
            raise(Err::InvalidCall);
        // A missing file is always an error when reading, but when writing or appending only if
        // create is false.
        if (!QFileInfo::exists(path) && (mode == TextStream::ForReading || !create))
            raise(Err::FileNotFound);
        return Value::object(new TextStream(path, TextStream::Mode(mode)));
    }
    if (name == QLatin1String("createtextfile")) {
        const QString path = fileArg(args, argc, 0);
        // The overwrite flag defaults to true, so an existing file is refused only when the script
        // passes False.
        if (QFileInfo::exists(path) && !flagArg(args, argc, 1, true))
            raise(Err::FileAlreadyExists);
        return Value::object(new TextStream(path, TextStream::ForWriting));
    }
    if (name == QLatin1String("getfile")) {
        const QString path = fileArg(args, argc, 0);
        if (!QFileInfo(path).isFile())
            raise(Err::FileNotFound);
        return fileObject(path, false);
    }
    if (name == QLatin1String("getfolder")) {
        const QString path = fileArg(args, argc, 0);
        if (!QFileInfo(path).isDir())
            raise(Err::PathNotFound);
        return fileObject(path, true);
    }
    if (name == QLatin1String("buildpath")) {
        // BuildPath uses pathArg, not fileArg, so its parts stay as written, neither made absolute
        // nor converted.
        QString folder = pathArg(args, argc, 0);
        const QString file = pathArg(args, argc, 1);
        // "work" and "a.txt" give "work/a.txt", "C:\w\" and "a" give "C:\w\a", and an empty folder
        // gives the file name alone.
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        return Value::str(folder + file);
    }
    if (name == QLatin1String("getfilename"))
        return Value::str(fileNameOf(pathArg(args, argc, 0)));
    if (name == QLatin1String("getextensionname"))
        return Value::str(extensionOf(pathArg(args, argc, 0)));
    if (name == QLatin1String("getbasename"))
        return Value::str(baseNameOf(pathArg(args, argc, 0)));
    if (name == QLatin1String("getparentfoldername"))
        return Value::str(parentOf(pathArg(args, argc, 0)));
    if (name == QLatin1String("getabsolutepathname"))
        return Value::str(QFileInfo(fileArg(args, argc, 0)).absoluteFilePath());
    if (name == QLatin1String("getspecialfolder")) {
        // 0 the system's folder, 1 its programs, 2 the temporary folder.
        const int which = intArgOr(args, argc, 0, 2);
        if (which < 0 || which > 2)
            raise(Err::InvalidCall);
        return fileObject(which == 2   ? QDir::tempPath()
                          : which == 1 ? QStringLiteral("/usr/bin")
                                       : QStringLiteral("/"),
                          true);
    }
    if (name == QLatin1String("gettempname"))
        return Value::str(QStringLiteral("rad%1.tmp")
                              .arg(QRandomGenerator::global()->bounded(0x100000), 5, 16, QLatin1Char('0'))
                              .toUpper());
    if (name == QLatin1String("createfolder")) {
        const QString path = fileArg(args, argc, 0);
        // An existing name of any kind is refused. mkdir creates one level only, so a missing
        // parent, or any other failure, is reported as PathNotFound.
        if (QFileInfo::exists(path))
            raise(Err::FileAlreadyExists);
        if (!QDir().mkdir(path))
            raise(Err::PathNotFound);
        return fileObject(path, true);
    }
    if (name == QLatin1String("deletefile")) {
        const QString path = fileArg(args, argc, 0);
        // Only an ordinary file may be deleted here; a folder gives FileNotFound.
        if (!QFileInfo(path).isFile())
            raise(Err::FileNotFound);
        if (!QFile::remove(path))
            raise(Err::PermissionDenied);
        return Value();
    }
    if (name == QLatin1String("deletefolder")) {
        const QString path = fileArg(args, argc, 0);
        FileOperations::deleteFolder(path);
        return Value();
    }
    if (name == QLatin1String("copyfile")) {
        // Both paths are resolved by fileArg, and overwrite defaults to true.
        FileOperations::copyFile(fileArg(args, argc, 0), fileArg(args, argc, 1), flagArg(args, argc, 2, true));
        return Value();
    }
    if (name == QLatin1String("movefile")) {
        FileOperations::move(fileArg(args, argc, 0), fileArg(args, argc, 1));
        return Value();
    }
    raise(Err::NoSuchMember);
}

TextStream::TextStream(const QString &path, Mode mode) : m_mode(mode), m_file(std::make_unique<QFile>(path))
{
    // No open waits: a FIFO is opened at once, and read or written as it
    // answers, under the script's time-out.
    if (mode == ForReading) {
        // For reading, the value openWithoutWaiting leaves in m_regular decides the path: a
        // regular file is read with QFile, anything else through its raw, non-blocking descriptor.
        if (!RegularFile::openWithoutWaiting(*m_file, path, QIODevice::ReadOnly, m_regular))
            raise(QFileInfo::exists(path) ? Err::PermissionDenied : Err::FileNotFound);
        // An ordinary file of modest size is read at once, its encoding
        // judged on the whole; anything else as the script reads.
        constexpr qint64 kReadWholeUpTo = qint64(4) << 20;
        // Size is trusted only for an ordinary file. Files of up to 4 MiB (4194304 bytes) are read
        // in full. Empty files and others go through fill, which sets m_atEnd at its first empty
        // read.
        const qint64 size = m_regular ? m_file->size() : 0;
        if (size > 0 && size <= kReadWholeUpTo) {
            m_text = TextCodec::decodeText(m_file->readAll());
            m_file->close();
            // With m_atEnd set, fill never reads again. The encoding flags are not needed, because
            // decodeText already judged the whole text.
            m_atEnd = true;
        }
        return;
    }
    const QIODevice::OpenMode how = mode == ForAppending ? QIODevice::Append
                                                         : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!RegularFile::openWithoutWaiting(*m_file, path, how, m_regular))
        raise(QFileInfo(QFileInfo(path).absolutePath()).isDir() ? Err::PermissionDenied : Err::PathNotFound);
    // The stream writes through a descriptor of its own, so that each write
    // and the close answer for themselves.
    m_out = ::fcntl(m_file->handle(), F_DUPFD_CLOEXEC, 0);
    m_file->close();
    if (m_out < 0)
        raise(Err::PermissionDenied);
}

TextStream::~TextStream()
{
    // Errors on this close are not reported; only an explicit Close raises them.
    if (m_file->isOpen())
        m_file->close();
    if (m_out >= 0)
        ::close(m_out);
}

void TextStream::requireMode(bool reading) const
{
    // Write and Append both count as writing. Any use after Close raises BadFileMode.
    if (m_closed || (m_mode == ForReading) != reading)
        raise(Err::BadFileMode);
}

void TextStream::write(const QString &text)
{
    requireMode(false);
    // The text is written as UTF-8 without a byte-order mark.
    writeBytes(text.toUtf8());
}

void TextStream::writeBytes(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_out, bytes.data() + done, size_t(bytes.size() - done));
        if (put >= 0) {
            // A short write advances the offset: of 100 bytes with 60 written, the next write
            // sends the last 40.
            done += put;
            continue;
        }
        // An interrupted write is retried at once. Only "would block" waits; any other error is
        // mapped by writeErrorNumber (61, 70 or 57).
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            raise(FileOperations::writeErrorNumber(errno));
        waitForDevice(m_out, POLLOUT); // a FIFO or a device not ready yet
    }
}

void TextStream::writeBlankLines(qint64 count)
{
    requireMode(false);
    // Written a piece at a time, the memory bounded by the piece and the
    // time-out read between pieces, however many lines are asked for.
    constexpr qint64 kLinesAtOnce = 32 * 1024;
    // The piece holds at most 32768 line ends (65536 bytes), built once. A count of 70000 writes
    // 32768, 32768 and 4464 lines. A count of zero or less writes nothing.
    const QByteArray piece = QByteArray("\r\n").repeated(std::clamp<qint64>(count, 0, kLinesAtOnce));
    for (qint64 left = count; left > 0;) {
        RunClock::checkLimits();
        const qint64 lines = std::min(left, kLinesAtOnce);
        writeBytes(QByteArrayView(piece).first(2 * lines));
        left -= lines;
    }
}

void TextStream::closeWriting()
{
    if (m_out < 0)
        return;
    // m_out is set to -1 before the close, so a second Close or the destructor never closes the
    // descriptor again, even when the raise below throws.
    const int fd = std::exchange(m_out, -1);
    // The descriptor is gone whatever close says (EINTR included); only a
    // real failure is the script's error.
    if (::close(fd) != 0 && errno != EINTR)
        raise(FileOperations::writeErrorNumber(errno));
}

bool TextStream::fill()
{
    if (m_atEnd)
        return false;
    if (RunClock *clock = RunClock::innermost(); clock && clock->expired())
        throw ScriptStop{};
    constexpr qint64 kPiece = 64 * 1024;
    // An empty piece means the end, or a read error on a FIFO or device.
    QByteArray bytes = readPiece(kPiece);
    if (bytes.isEmpty()) {
        m_atEnd = true;
        m_file->close();
        if (!m_partial.isEmpty())
            m_text += QString::fromUtf8(m_partial); // a sequence cut off at the end
        m_partial.clear();
        return false;
    }
    if (!m_encodingKnown) {
        m_encodingKnown = true;
        // A UTF-8 byte-order mark is removed, and only from the first piece.
        static const QByteArray bom("\xEF\xBB\xBF", 3);
        if (bytes.startsWith(bom))
            bytes.remove(0, bom.size());
        // The first piece decides, as the whole file does for a small one;
        // only an unfinished sequence at its very end is no sign of another code.
        qsizetype whole = bytes.size();
        // Walks back over at most three bytes. An ASCII byte ends the walk with nothing cut. A
        // lead byte (11xxxxxx) cuts the tail from it, whether or not the sequence is complete.
        // Example: a piece ending E2 82 leaves those two bytes out of the test.
        for (int back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((c & 0xC0) == 0xC0) {
                whole = bytes.size() - back;
                break;
            }
            if ((c & 0x80) == 0)
                break;
        }
        // One invalid sequence in the first piece makes the whole stream Windows-1252 from then
        // on.
        m_windows1252 = !TextCodec::isValidUtf8(bytes.left(whole));
    }
    if (m_windows1252) {
        // Windows-1252 has one byte per character, so nothing needs holding back between pieces.
        m_text += TextCodec::fromWindows1252(bytes);
        return true;
    }
    bytes.prepend(m_partial);
    m_partial.clear();
    // Keep back a sequence the piece cut in two.
    for (int back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0x80) == 0)
            break;
        if ((c & 0xC0) == 0xC0) {
            // The lead byte gives the length: F0 and up 4, E0 and up 3, else 2. Ending F0 9F 98
            // keeps three bytes back for the next piece, while ending C3 A9 is complete and is
            // decoded now.
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (length > back) {
                m_partial = bytes.right(back);
                bytes.chop(back);
            }
            break;
        }
    }
    m_text += QString::fromUtf8(bytes);
    return true;
}

QByteArray TextStream::readPiece(qint64 most)
{
    // A regular file never blocks on read, so QFile reads it directly.
    if (m_regular)
        return m_file->read(most);
    // A FIFO or a device, not blocking: wait for it a little at a time, the
    // time-out read between waits.
    QByteArray bytes(most, Qt::Uninitialized);
    const int fd = m_file->handle();
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data(), size_t(most));
        if (got >= 0) {
            // A read of 0 bytes gives an empty array, which fill takes as the end.
            bytes.resize(got);
            return bytes;
        }
        // Any error other than an interrupt or "would block" ends the stream instead of raising.
        if (errno != EINTR && errno != EAGAIN)
            return QByteArray();
        waitForDevice(fd, POLLIN);
    }
}

bool TextStream::haveAt(qsizetype index)
{
    // Example: with m_pos 10 and 10 characters held, haveAt(0) fills until an eleventh character
    // arrives or the input ends.
    while (m_pos + index >= m_text.size()) {
        if (!fill())
            return false;
    }
    return true;
}

void TextStream::compact()
{
    // Text is dropped only once at least half has been consumed (m_pos 50 of 100), so each
    // removal's cost is spread over the reads before it.
    if (m_pos > 0 && m_pos >= m_text.size() / 2) {
        m_text.remove(0, m_pos);
        m_pos = 0;
    }
}

Value TextStream::invoke(const QString &name, Arg *args, int argc, Access access, const Value *)
{
    if (access == Access::Let || access == Access::Set)
        raise(Err::NoSuchMember);
    if (name == QLatin1String("close")) {
        // Close serves both modes. m_closed makes later reads and writes raise BadFileMode.
        if (m_file->isOpen())
            m_file->close();
        m_closed = true;
        closeWriting();
        return Value();
    }
    if (name == QLatin1String("write")) {
        // The argument is required and only converted to a string. The path name is just a reuse
        // of pathArg.
        write(pathArg(args, argc, 0));
        return Value();
    }
    if (name == QLatin1String("writeline")) {
        // WriteLine's argument may be omitted, which writes just the line end.
        write((argc > 0 ? toStr(*args[0].v) : QString()) + QStringLiteral("\r\n"));
        return Value();
    }
    if (name == QLatin1String("writeblanklines")) {
        writeBlankLines(intArgOr(args, argc, 0, 0));
        return Value();
    }
    // Line comes before the mode check, so it answers in any mode and after Close.
    if (name == QLatin1String("line"))
        return Value::longValue(m_line);
    requireMode(true);
    if (name == QLatin1String("atendofstream"))
        return Value::boolean(!haveAt(0));
    // True at the end of the stream, or when the next character is CR or LF.
    if (name == QLatin1String("atendofline"))
        return Value::boolean(!haveAt(0) || m_text[m_pos] == u'\r' || m_text[m_pos] == u'\n');
    if (name == QLatin1String("readall")) {
        if (!haveAt(0))
            raise(Err::InputPastEnd);
        while (fill()) {
            // Text is pulled until the end, and error 14 is raised once the unread text exceeds
            // kMaxStringLength.
            if (m_text.size() - m_pos > kMaxStringLength)
                raise(14); // out of string space
        }
        const QString rest = m_text.mid(m_pos);
        m_text.clear();
        m_pos = 0;
        return Value::str(rest);
    }
    if (name == QLatin1String("read")) {
        const int n = intArgOr(args, argc, 0, 1);
        if (!haveAt(0))
            raise(Err::InputPastEnd);
        // Asking for character n-1 loads n characters, capped at kMaxStringLength. A stream that
        // ends earlier simply yields fewer.
        if (n > 0)
            haveAt(std::min<qsizetype>(n, kMaxStringLength) - 1);
        const QString part = m_text.mid(m_pos, n);
        m_pos += part.size();
        compact();
        return Value::str(part);
    }
    if (name == QLatin1String("readline") || name == QLatin1String("skipline")) {
        if (!haveAt(0))
            raise(Err::InputPastEnd);
        qsizetype end = m_pos;
        for (;;) {
            while (end < m_text.size() && m_text[end] != u'\r' && m_text[end] != u'\n')
                ++end;
            // If no line end has arrived yet, another piece is read. The end of input ends the
            // line too.
            if (end < m_text.size() || !fill())
                break;
            if (end - m_pos > kMaxStringLength)
                raise(14);
        }
        const QString line = m_text.mid(m_pos, end - m_pos);
        // CR, then LF, are each taken only if present, so "\r\n", "\r" and "\n" each end one line.
        // haveAt reads on, so a CRLF split between pieces still counts once.
        if (haveAt(end - m_pos) && m_text[end] == u'\r')
            ++end;
        if (haveAt(end - m_pos) && m_text[end] == u'\n')
            ++end;
        m_pos = end;
        compact();
        // Counts lines read or skipped; Read and ReadAll leave it unchanged.
        ++m_line;
        return name == QLatin1String("readline") ? Value::str(line) : Value();
    }
    raise(Err::NoSuchMember);
}

Value FileItem::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *)
{
    // The default member, with an empty name, is Path.
    const QString name = lowerName.isEmpty() ? QStringLiteral("path") : lowerName;
    if (access == Access::Let || access == Access::Set)
        raise(Err::NoSuchMember);
    // The file's details are read afresh on each call.
    const QFileInfo info(m_path);
    if (name == QLatin1String("path"))
        return Value::str(m_path);
    if (name == QLatin1String("name"))
        return Value::str(info.fileName());
    if (name == QLatin1String("parentfolder"))
        return fileObject(info.absolutePath(), true);
    if (name == QLatin1String("datelastmodified"))
        return Value::date(fromDateTime(info.lastModified()));
    if (name == QLatin1String("datecreated"))
        return Value::date(fromDateTime(info.birthTime().isValid() ? info.birthTime() : info.lastModified()));
    if (name == QLatin1String("size")) {
        if (!m_isFolder)
            return Value::fromInt64(info.size());
        // Only files directly inside, hidden ones included, are counted; subfolders add nothing.
        qint64 total = 0;
        for (const QFileInfo &f : QDir(m_path).entryInfoList(QDir::Files | QDir::Hidden))
            total += f.size();
        return Value::fromInt64(total);
    }
    if (name == QLatin1String("type"))
        return Value::str(m_isFolder ? QStringLiteral("File folder")
                                     : extensionOf(m_path).toUpper() + QStringLiteral(" File"));
    // Files and SubFolders exist only on a folder. On a file they fall through to NoSuchMember.
    if (m_isFolder && (name == QLatin1String("files") || name == QLatin1String("subfolders")))
        return Value::object(new FileItemList(m_path, name == QLatin1String("subfolders")));
    if (!m_isFolder && name == QLatin1String("openastextstream"))
        return Value::object(new TextStream(m_path, TextStream::Mode(intArgOr(args, argc, 0, 1))));
    if (name == QLatin1String("delete")) {
        if (m_isFolder)
            FileOperations::deleteFolder(m_path);
        else if (!QFile::remove(m_path))
            raise(Err::PermissionDenied);
        return Value();
    }
    raise(Err::NoSuchMember);
}

QStringList FileItemList::names() const
{
    QDir dir(m_folder);
    // Hidden entries are listed too; the folder list leaves out "." and "..". Names are sorted
    // ignoring case.
    const QDir::Filters filter = (m_folders ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden;
    return dir.entryList(filter, QDir::Name | QDir::IgnoreCase);
}

bool FileItemList::elements(std::vector<Value> &out)
{
    // Names are read again on each call, so the list shows the folder as it is now.
    for (const QString &n : names())
        out.push_back(fileObject(QDir(m_folder).filePath(n), m_folders));
    return true;
}

Value FileItemList::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *)
{
    if (access == Access::Let || access == Access::Set)
        raise(Err::NoSuchMember);
    if (lowerName == QLatin1String("count"))
        return Value::longValue(int32_t(names().size()));
    if (lowerName.isEmpty() || lowerName == QLatin1String("item")) {
        const QString wanted = pathArg(args, argc, 0);
        for (const QString &n : names())
            if (n == wanted)
                return fileObject(QDir(m_folder).filePath(n), m_folders);
        raise(Err::FileNotFound);
    }
    raise(Err::NoSuchMember);
}

} // namespace vbs
