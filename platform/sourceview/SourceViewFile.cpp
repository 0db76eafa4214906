// Loading, saving and printing the text of a source view.
#include "platform/sourceview/SourceView.h"

#include "platform/DialogSeam.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FolderEntries.h"
#include "platform/InPlaceWriting.h"
#include "platform/LinkChain.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/OwnerOnlySaveFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/WholeFileWriter.h"
#include "platform/sourceview/CopyEncodingRecord.h"
#include "platform/sourceview/LargeBlockHeap.h"
#include "platform/sourceview/SourceViewTextWriter.h"

#include <Qsci/qsciprinter.h>
#include <QPainter>
#include <QPrinterInfo>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// The line ends of the first line decide the view's mode for new lines.
std::optional<QsciScintilla::EolMode> lineEndsOf(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < bytes.size() && bytes.at(cr + 1) == '\n' ? QsciScintilla::EolWindows : QsciScintilla::EolMac;
    if (at >= 0)
        return QsciScintilla::EolUnix;
    return std::nullopt;
}

// Qt gives some failures of a new file beside the target (a name the system
// refused to make or rename) as an unknown error: the system's own reason is
// given instead, where it told one.
QString commitFailureReason(const QSaveFile &file, int systemError)
{
    const QString reason = WholeFileWriter::failureReason(file);
    if (reason != QFile().errorString())
        return reason;
    if (systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return QStringLiteral("The new text could not take the place of the file.");
}

} // namespace

QString SourceView::fileLoadProblem(const QString &path)
{
    const qint64 size = NativeFileInfo(path).size();
    if (size > kLargestFile)
        return tr("The file is too large for the editor (%1 MB; the editor opens files of up to %2 MB).")
            .arg((size + (1 << 20) - 1) >> 20)
            .arg(kLargestFile >> 20);
    QFile file;
    QString why;
    if (!NativeFileName::open(file, path, QIODevice::ReadOnly, &why))
        return why;
    return QString();
}

bool SourceView::OpenFile(const QString &path)
{
    return openText(path, false);
}

bool SourceView::OpenCopy(const QString &path)
{
    return openText(path, true);
}

bool SourceView::openText(const QString &path, bool copy)
{
    if (const QString problem = fileLoadProblem(path); !problem.isEmpty()) {
        m_lastError = problem;
        return false;
    }
    QFile file;
    if (!NativeFileName::open(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered, &m_lastError))
        return false;

    // A copy's record of its document's encoding stands before its text.
    const std::optional<CopyEncodingRecord::Found> record = copy ? CopyEncodingRecord::read(file) : std::nullopt;

    // The text goes in as bytes: no conversion, NUL bytes included, and no
    // undo step that would keep a second copy of the file. Assistive
    // technologies hear of the new text once, by its length when it is long.
    const BulkEdit bulk(*this);
    m_loading = true;
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_CLEARALL);
    std::optional<TextCodec::Encoding> encoding = appendFileText(file, record ? record->size : 0);
    if (encoding && record)
        encoding = record->documentEncoding;
    if (!encoding) {
        m_lastError = file.errorString();
        SendScintilla(SCI_CLEARALL);
    }
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    m_changePending = true;
    flushPendingChange(); // the line count, without a change event
    m_loading = false;
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    if (!encoding)
        return false;
    // The caret stays at the start without scrolling: nothing is laid out
    // before the view is drawn with its language.
    const long head = std::min<long>(1 << 16, SendScintilla(SCI_GETLENGTH));
    const auto *start = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, head));
    if (const auto mode = lineEndsOf(QByteArray::fromRawData(start, head)))
        setEolMode(*mode);
    m_encoding = *encoding;
    m_lastError.clear();
    chooseLongLineMode();
    emit Change(); // the text was replaced, once
    return true;
}

SourceView::LineEndCount SourceView::countLineEnds(const char *text, qint64 length)
{
    // Sixteen bytes at a time: each byte's counter takes one for a match (a
    // comparison gives all ones, minus one) and is emptied before it can
    // pass 255.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    constexpr qint64 kWidth = sizeof(Bytes);
    constexpr qint64 kRoundsBeforeFull = 255;
    LineEndCount count;
    qint64 at = 0;
    while (length - at >= kWidth) {
        Bytes feeds = {};
        Bytes returns = {};
        const qint64 stop = at + std::min((length - at) / kWidth, kRoundsBeforeFull) * kWidth;
        for (; at < stop; at += kWidth) {
            Bytes bytes;
            std::memcpy(&bytes, text + at, sizeof(bytes));
            feeds -= reinterpret_cast<Bytes>(bytes == '\n');
            returns -= reinterpret_cast<Bytes>(bytes == '\r');
        }
        for (int lane = 0; lane < kWidth; ++lane) {
            count.feeds += feeds[lane];
            count.returns += returns[lane];
        }
    }
    for (; at < length; ++at) {
        count.feeds += text[at] == '\n';
        count.returns += text[at] == '\r';
    }
    return count;
}

namespace {

// Line ends of a file, counted in blocks: LF, or CR where there are more of
// them (files with CR line ends only). Enough to size the table of lines.
std::optional<qint64> countFileLineEnds(QFile &file, QByteArray &block, qint64 start)
{
    qint64 feeds = 0;
    qint64 returns = 0;
    for (qint64 got; (got = file.read(block.data(), block.size())) > 0;) {
        const SourceView::LineEndCount count = SourceView::countLineEnds(block.constData(), got);
        feeds += count.feeds;
        returns += count.returns;
    }
    if (file.error() != QFileDevice::NoError || !file.seek(start))
        return std::nullopt;
    return std::max(feeds, returns);
}

} // namespace

bool SourceView::reserveLines(qint64 lines)
{
    // The control keeps a table of where each line starts and grows it in
    // steps, each step a copy of the whole table beside the old one. Grown
    // before the text comes (by line ends put in and taken out again, the
    // table keeps its room) no step stands beside a whole file of text.
    if (lines < (qint64(1) << 16))
        return false;
    const QByteArray lineEnds(qsizetype(std::min(lines, kFileBlock)), '\n');
    for (qint64 added = 0; added < lines; added += lineEnds.size()) {
        const qint64 size = std::min<qint64>(lineEnds.size(), lines - added);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(size), lineEnds.constData());
    }
    // One line end stays (taking them all would give the room back); the
    // text goes in front of it.
    SendScintilla(SCI_DELETERANGE, 0UL, long(lines - 1));
    SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
    // The tables the growth left behind go back to the system now, before
    // the text takes its room, instead of lingering beside it.
    LargeBlockHeap::releaseFreed();
    return true;
}

void SourceView::appendText(const char *data, qint64 size)
{
    // At the caret: the end of the text, or just before the placeholder.
    SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(size), data);
}

std::optional<TextCodec::Encoding> SourceView::appendFileText(QFile &file, qint64 start)
{
    QByteArray block(qsizetype(kFileBlock), Qt::Uninitialized);
    if (!file.seek(start))
        return std::nullopt;
    const std::optional<qint64> lineEnds = countFileLineEnds(file, block, start);
    if (!lineEnds)
        return std::nullopt;
    // Room for the text at once, and for typing beyond it: without it the
    // first edits of a large file make the component move the whole text to
    // a larger buffer.
    const qint64 size = file.size() - start;
    // The blocks of a large file come from room made for them at once: its
    // text and its styles (a byte each, half as much again for a text that
    // grows when read as Windows-1252, and the spare room) and its table of
    // lines (each step of which stands beside the last while it grows, the
    // room of the earlier steps taken again by the later ones).
    std::optional<LargeBlockHeap::Hold> held;
    bool roomMade = false;
    if (size >= LargeBlockHeap::kRoomFromBytes) {
        held.emplace();
        roomMade = LargeBlockHeap::makeRoom(2 * (size + size / 2 + (1 << 18)) + 3 * qint64(sizeof(qint64)) * *lineEnds
                                            + (16 << 20));
    }
    auto prepare = [&](qint64 textSize) {
        // Without that room, the lines' table grows first, while the text is
        // small (each step of it stands beside the last for a moment); the
        // line ends that grow it fit in room made for them at once, not in a
        // buffer grown step by step whose pages would stay behind.
        bool placeholder = false;
        if (!roomMade) {
            SendScintilla(SCI_ALLOCATE, long(std::min(*lineEnds, textSize) + 1));
            placeholder = reserveLines(*lineEnds);
        }
        SendScintilla(SCI_ALLOCATE, long(textSize + std::clamp<qint64>(textSize / 256, 1 << 16, 1 << 18)));
        return placeholder;
    };
    auto dropPlaceholder = [&](bool placeholder) {
        if (placeholder)
            SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH) - 1), 1L);
        SendScintilla(SCI_SETEMPTYSELECTION, 0UL);
    };

    // UTF-8 (a leading byte-order mark dropped and remembered) as long as the
    // blocks pass the check; at the first byte that is not, the file is read
    // again from its start as Windows-1252.
    TextCodec::Utf8Checker utf8;
    bool first = true;
    bool bom = false;
    bool placeholder = prepare(size);
    m_fileMarkedUtf16 = false;
    const bool read = appendBlocks(file, block, [&](const char *data, qint64 length) {
        if (first)
            m_fileMarkedUtf16 = TextCodec::startsWithUtf16ByteOrderMark(QByteArrayView(data, length));
        if (first && length >= kUtf8Bom.size()
            && std::memcmp(data, kUtf8Bom.constData(), size_t(kUtf8Bom.size())) == 0) {
            bom = true;
            data += kUtf8Bom.size();
            length -= kUtf8Bom.size();
        }
        first = false;
        if (!utf8.feed(data, length))
            return false;
        appendText(data, length);
        return true;
    });
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (read && utf8.isValid()) {
        dropPlaceholder(placeholder);
        return bom ? TextCodec::Encoding::Utf8WithBom : TextCodec::Encoding::Utf8;
    }

    SendScintilla(SCI_CLEARALL);
    if (!file.seek(start))
        return std::nullopt;
    // Each byte above 127 takes two or three in UTF-8.
    placeholder = prepare(size + size / 2);
    appendBlocks(file, block, [&](const char *data, qint64 length) {
        const QByteArray text = TextCodec::fromWindows1252(QByteArray::fromRawData(data, length)).toUtf8();
        appendText(text.constData(), text.size());
        return true;
    });
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    dropPlaceholder(placeholder);
    return TextCodec::Encoding::Windows1252;
}

// Hands the file to `append` in whole blocks until the end, a read failure or
// `append` saying no; true when the end was reached.
bool SourceView::appendBlocks(QFile &file, QByteArray &block, const std::function<bool(const char *, qint64)> &append)
{
    for (;;) {
        qint64 filled = 0;
        while (filled < block.size()) {
            const qint64 got = file.read(block.data() + filled, block.size() - filled);
            if (got < 0)
                return false;
            if (got == 0)
                break;
            filled += got;
        }
        if (filled > 0 && !append(block.constData(), filled))
            return false;
        if (filled < block.size())
            return true;
    }
}

std::optional<QString> SourceView::saveTarget(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = tr("No file name was given.");
        return std::nullopt;
    }
    // Write through symbolic links to the file they lead to.
    const QString reached = LinkChain::fileReached(path);
    const QString target = reached.isEmpty() ? path : reached;
    const NativeFileInfo info(target);
    if (info.exists() && info.isDir()) {
        *error = tr("\"%1\" is a folder.").arg(path);
        return std::nullopt;
    }
    // Only a regular file is replaced: never a device, a named pipe or a
    // socket (nor written into).
    if (const QString refusal = RegularFile::replaceRefusal(target); !refusal.isEmpty()) {
        *error = refusal;
        return std::nullopt;
    }
    // A file without its owner's write permission counts as read-only, also for root.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner))) {
        *error = tr("The file \"%1\" is read-only.").arg(path);
        return std::nullopt;
    }
    return target;
}

void SourceView::releaseCachedPages(const QString &path)
{
    // The old text's pages in the system's file cache are handed back before
    // the new text is written, so that the new text takes pages the system
    // already holds instead of reclaiming others (as writing over the file in
    // place would). The file on the disk is not touched.
    const int handle = ::open(NativeFileName::encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (handle < 0)
        return;
    struct stat status {};
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= kFileBlock)
        ::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED);
    ::close(handle);
}

std::optional<QString> SourceView::firstCharacterOutsideEncoding()
{
    if (m_encoding != TextCodec::Encoding::Windows1252)
        return std::nullopt;
    // The buffer holds UTF-8: only the sequences of bytes above 127 need a
    // look, eight plain bytes are passed over at a time. A block ends before
    // a sequence it holds only the start of; the next block begins with it.
    const qint64 length = SendScintilla(SCI_GETLENGTH);
    qint64 at = 0;
    while (at < length) {
        const qint64 size = std::min(kFileBlock, length - at);
        const auto *block = reinterpret_cast<const unsigned char *>(SendScintilla(SCI_GETRANGEPOINTER, at, size));
        if (!block)
            return std::nullopt;
        qint64 i = 0;
        while (i < size) {
            if (i + 8 <= size) {
                quint64 eight;
                std::memcpy(&eight, block + i, sizeof eight);
                if ((eight & 0x8080808080808080ULL) == 0) {
                    i += 8;
                    continue;
                }
            }
            const unsigned char lead = block[i];
            if (lead < 0x80) {
                ++i;
                continue;
            }
            const qint64 sequence = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (i + sequence > size && at + size < length)
                break;
            const QString character = QString::fromUtf8(reinterpret_cast<const char *>(block + i),
                                                        std::min(sequence, size - i));
            const QList<uint> codePoints = character.toUcs4();
            const char32_t codePoint = codePoints.isEmpty() ? 0xFFFD : char32_t(codePoints.first());
            if (!TextCodec::inWindows1252(codePoint))
                return character;
            i += sequence;
        }
        at += i;
    }
    return std::nullopt;
}

InPlaceSaveMarks SourceView::savingMarks()
{
    return InPlaceSaveMarks(QStringLiteral("Dalvex"), false);
}

bool SourceView::SaveFile(const QString &path, bool explicitSave)
{
    const std::optional<QString> target = saveTarget(path, &m_lastError);
    if (!target)
        return false;
    if (!explicitSave)
        return saveCopy(*target);
    const NativeFileInfo info(*target);
    const bool existed = info.exists();
    const QFile::Permissions permissions = existed ? info.permissions() : QFile::Permissions();
    struct stat old {};
    const bool regular = ::stat(NativeFileName::encode(*target).constData(), &old) == 0 && S_ISREG(old.st_mode);
    // The extended attributes (the ACL among them) a new file takes over; a
    // file whose attributes cannot be read is written over itself, which
    // keeps them.
    const std::optional<ExtendedAttributes> attributes = regular ? ExtendedAttributes::of(*target)
                                                                 : std::optional(ExtendedAttributes());
    // Only the file itself keeps its other names.
    if (regular && (InPlaceWriting::keepsItsInode(old) || !attributes))
        return saveInPlace(*target);
    const QByteArray targetName = NativeFileName::encode(*target);
    // A folder that lets no name be renamed or removed (append-only) would
    // keep a new file beside the file for good: the file is written over
    // itself. (A new file there takes its name at once, with no other.)
    if (regular && FolderEntries::keepsEveryNameBeside(targetName))
        return saveInPlace(*target);
    // A name that Qt cannot spell is written the same way, through its bytes,
    // and so is a name too long for Qt's new file beside it ("<name>.XXXXXX"
    // would pass the folder's limit; the suite's own is shortened to fit);
    // a file with another owner or group, a set-ID bit or extended
    // attributes, over itself.
    if (NativeFileName::holdsEscapes(*target)
        || !FolderEntries::nameFits(targetName, FolderEntries::kTemporarySuffixBytes)) {
        if (regular
            && (old.st_uid != ::geteuid() || old.st_gid != ::getegid() || (old.st_mode & 07000)
                || !attributes->isEmpty() || !FolderEntries::takesNewNamesBeside(targetName)))
            return saveInPlace(*target);
        if (!saveCopy(*target, existed ? permissions : NativeFileInfo::newFilePermissions()))
            return false;
        SendScintilla(SCI_SETSAVEPOINT);
        return true;
    }
    // A save that ends whole ends what an earlier one cut short.
    const InPlaceSaveMarks::Found interrupted = savingMarks().find(*target);
    QSaveFile file(*target);
    // Unbuffered: the text goes from the control's buffer to the file in
    // large blocks, with no copy in between.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int openFailure = errno;
        // A folder that takes no new file: the file is written over itself.
        if (regular && ::access(NativeFileName::encode(*target).constData(), W_OK) == 0)
            return saveInPlace(*target);
        m_lastError = commitFailureReason(file, openFailure);
        return false;
    }
    // An owner, group, set-ID bit or extended attribute the user may not
    // give is kept by writing the file over itself.
    if (regular && !InPlaceWriting::giveIdentity(file.handle(), old, *attributes)) {
        file.cancelWriting();
        file.commit();
        return saveInPlace(*target);
    }
    if (existed)
        releaseCachedPages(*target);
    // Characters the code page cannot hold would be lost: such a text is
    // saved as UTF-8 (the writer finds out as it goes).
    SourceViewTextWriter writer(*this, file, m_encoding, kFileBlock);
    if (writer.write() != SourceViewTextWriter::Progress::Finished || !file.flush()) {
        m_lastError = WholeFileWriter::failureReason(file);
        file.cancelWriting();
        return false;
    }
    // What the write took away (an ordinary user's write clears the set-ID
    // bits, any write a file capability) is given again.
    if (regular && !InPlaceWriting::giveIdentity(file.handle(), old, *attributes)) {
        file.cancelWriting();
        file.commit();
        return saveInPlace(*target);
    }
    // A name that came to lead to a device, a named pipe or a socket
    // meanwhile is not replaced.
    if (const QString refusal = RegularFile::replaceRefusal(*target); !refusal.isEmpty()) {
        m_lastError = refusal;
        file.cancelWriting();
        return false;
    }
    // The commit syncs the file to the disk once and renames it over the old one.
    errno = 0;
    if (!file.commit()) {
        m_lastError = commitFailureReason(file, errno);
        file.cancelWriting();
        return false;
    }
    savingMarks().remove(interrupted);
    m_lastError.clear();
    m_encoding = writer.encoding();
    SendScintilla(SCI_SETSAVEPOINT);
    return true;
}

bool SourceView::saveInPlace(const QString &target)
{
    InPlaceSaveMarks marks = savingMarks();
    const InPlaceSaveMarks::Found interrupted = marks.find(target);
    InPlaceSaveMarks::Found written;
    QString writeFailure;
    // The bytes before the save could not be kept (nor the save marked):
    // the program folder lacks room or may not be written.
    int keepFailure = 0;
    TextCodec::Encoding encoding = m_encoding;
    InPlaceWriting::Job job;
    // The most the text takes: its bytes as UTF-8 and a byte-order mark
    // (Windows-1252 takes at most as many).
    job.room = qint64(SendScintilla(SCI_GETLENGTH)) + kUtf8Bom.size();
    // Only a regular file is written over (the writing asks this of every
    // regular file before its first byte): what now stands at the name
    // instead, a device or a named pipe, takes no byte.
    std::optional<struct stat> before;
    std::optional<ExtendedAttributes> attributes;
    job.beforeCutting = [&](int fd, const struct stat &status) {
        before = status;
        attributes = ExtendedAttributes::of(fd);
        // The bytes before the save are kept, and the save marked, until the
        // new ones are whole; without them no byte is written over.
        // After a save that was cut short the file may be torn: the bytes
        // that save kept stay the ones kept.
        const QString kept = marks.keptCopyPath(status);
        const bool keptBefore = interrupted.keptCopy == kept;
        if (!keptBefore) {
            if (const int failure = InPlaceWriting::keepCopy(fd, qint64(status.st_size), kept))
                return keepFailure = failure;
        }
        errno = 0;
        if (!marks.write(target, status, written, kept)) {
            keepFailure = errno != 0 ? errno : EIO;
            if (!keptBefore)
                NativeFileName::remove(kept);
            return keepFailure;
        }
        releaseCachedPages(kept);
        return 0;
    };
    job.writeTo = [&](int fd, qint64 &length) {
        if (!before) {
            writeFailure = RegularFile::replaceRefusal(target);
            if (writeFailure.isEmpty())
                writeFailure = tr("\"%1\" is not a regular file.").arg(target);
            return EINVAL;
        }
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            return EBADF;
        SourceViewTextWriter writer(*this, file, m_encoding, kFileBlock);
        if (writer.write() != SourceViewTextWriter::Progress::Finished) {
            writeFailure = WholeFileWriter::failureReason(file);
            return EIO;
        }
        length = file.pos();
        encoding = writer.encoding();
        return 0;
    };
    // The set-ID bits an ordinary user's write clears, and a file
    // capability any write takes away, are given back where the user may.
    job.whenWritten = [&](int fd) {
        if (attributes)
            attributes->giveTo(fd);
        InPlaceWriting::giveIdentity(fd, *before);
    };
    job.putBack = [&](int fd) {
        return written.keptCopy.isEmpty() ? ENOENT : InPlaceWriting::putBackCopy(written.keptCopy, fd);
    };
    const InPlaceWriting::Result result = InPlaceWriting::write(target, job);
    if (result.failure != 0) {
        if (keepFailure != 0)
            m_lastError = InPlaceWriting::keptCopyReasonText(keepFailure, ProgramFolder::path());
        else
            m_lastError = writeFailure.isEmpty() ? InPlaceWriting::reasonText(result.failure) : writeFailure;
        // The old bytes back whole: the marks of this save are done with.
        if (result.whole)
            marks.remove(written);
        return false;
    }
    marks.remove(written);
    marks.remove(interrupted);
    m_lastError.clear();
    m_encoding = encoding;
    SendScintilla(SCI_SETSAVEPOINT);
    return true;
}

bool SourceView::SaveCopy(const QString &path, const BeforeCopyTakesName &beforeItTakesTheName)
{
    const std::optional<QString> target = saveTarget(path, &m_lastError);
    return target && saveCopy(*target, std::nullopt, beforeItTakesTheName);
}

bool SourceView::saveCopy(const QString &target, std::optional<QFile::Permissions> permissions,
                          const BeforeCopyTakesName &beforeItTakesTheName)
{
    // A copy is never written in place: its last version stays whole until
    // the new one is complete. Only its owner may read it, from the start.
    const bool existed = NativeFileInfo(target).exists();
    OwnerOnlySaveFile copy(target);
    if (!copy.open()) {
        m_lastError = copy.errorString();
        return false;
    }
    if (existed)
        releaseCachedPages(target);
    // An autosave copy records its document's encoding where its bytes
    // would not tell it; the document itself is written in its encoding.
    const CopyEncodingRecord::Layout layout = permissions ? CopyEncodingRecord::Layout{QByteArray(), m_encoding}
                                                          : CopyEncodingRecord::forDocument(m_encoding);
    SourceViewTextWriter writer(*this, copy.file(), layout.textEncoding, kFileBlock, layout.record);
    if (writer.write() != SourceViewTextWriter::Progress::Finished || !copy.file().flush()) {
        m_lastError = WholeFileWriter::failureReason(copy.file());
        copy.cancelWriting();
        copy.commit();
        return false;
    }
    // A document keeps the permissions it had.
    if (permissions)
        NativeFileInfo::setPermissions(copy.newFileName(), *permissions);
    if (beforeItTakesTheName && !beforeItTakesTheName(copy.newFileName(), &m_lastError)) {
        copy.cancelWriting();
        copy.commit();
        return false;
    }
    if (!copy.commit()) {
        m_lastError = copy.errorString();
        return false;
    }
    m_lastError.clear();
    if (permissions)
        m_encoding = writer.encoding();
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
    SendScintilla(SCI_SETPRINTCOLOURMODE, (flags & PrintColor) ? long(SC_PRINT_NORMAL) : long(SC_PRINT_BLACKONWHITE));
    // A printer or file that cannot be opened leaves the painter inactive.
    QPainter painter;
    if (!painter.begin(&printer) || !printer.printRange(this, painter)) {
        m_lastError = tr("The text could not be printed.");
        return false;
    }
    return true;
}
