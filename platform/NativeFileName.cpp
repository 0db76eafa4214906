/*
 * Turns file-name bytes into a QString and back without loss. Valid UTF-8 decodes as usual, and
 * each other byte from 80 to FF becomes one unpaired surrogate from U+DC80 to U+DCFF, which
 * `encode` writes as that byte again. `holdsEscapes` lets each operation keep Qt's own calls for
 * names that need no escapes and use POSIX calls on the encoded bytes for the rest. It also writes
 * names for display and as percent text, finds the entry Qt showed with U+FFFD, and takes "." and
 * ".." out of a path as the system resolves them.
 */
#include "platform/NativeFileName.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NativeFileName {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;
constexpr char16_t kReplacement = 0xFFFD;

bool isEscape(char16_t unit)
{
    return unit >= kFirstEscape && unit <= kLastEscape;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, 0 when there is none: no
// overlong form, no encoded surrogate, nothing above U+10FFFF, nothing cut
// short.
qsizetype sequenceLength(const unsigned char *bytes, qsizetype size, qsizetype at)
{
    // Lead bytes C0, C1 and F5 to FF, and a continuation byte standing alone, start no sequence.
    const unsigned char lead = bytes[at];
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // below is overlong
        else if (lead == 0xED)
            high = 0x9F; // above are the surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // below is overlong
        else if (lead == 0xF4)
            high = 0x8F; // above is past U+10FFFF
    } else {
        return 0;
    }
    // The second byte has the lead's own range and later ones only 80 to BF. E0 80 80 fails, since
    // 80 is below A0.
    if (at + length > size || bytes[at + 1] < low || bytes[at + 1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(bytes[at + i]))
            return 0;
    }
    return length;
}

void appendUtf8(QByteArray &out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        // For U+00E9, C0 | 3 gives C3 and 80 | 29 gives A9.
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

bool entryThere(const QString &path)
{
    struct stat info {};
    // This uses lstat, so a link that leads nowhere still counts as there.
    return ::lstat(encode(path).constData(), &info) == 0;
}

QString joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The one entry of `folder` whose name Qt shows as `shown`, escaped; "" when
// there is none or more than one.
QString entryShownAs(const QString &folder, const QString &shown)
{
    // An empty folder is the current one.
    const QByteArray where = folder.isEmpty() ? QByteArray(".") : encode(folder);
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(where.constData()), &::closedir);
    if (!dir)
        return QString();
    QString found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        // QFile::decodeName shows a name's bytes that are not UTF-8 as U+FFFD, so several entries
        // may look alike. Only a single match is taken.
        if (QFile::decodeName(name) != shown)
            continue;
        found = decode(name);
        ++matches;
    }
    return matches == 1 ? found : QString();
}

} // namespace

QString decode(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype at = 0;
    while (at < size) {
        if (data[at] < 0x80) {
            text += QChar(char16_t(data[at]));
            ++at;
            continue;
        }
        const qsizetype length = sequenceLength(data, size, at);
        if (length == 0) {
            // A byte that starts no valid sequence, E9 alone say, becomes U+DCE9. Bytes below 80
            // never become escapes.
            text += QChar(char16_t(kEscapeBase + data[at]));
            ++at;
            continue;
        }
        text += QString::fromUtf8(reinterpret_cast<const char *>(data + at), length);
        at += length;
    }
    return text;
}

QByteArray encode(QStringView name)
{
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // A surrogate pair is one code point of four bytes.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, name.at(i + 1).unicode()));
            ++i;
        } else if (isEscape(unit)) {
            bytes += char(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            // A surrogate that is neither paired nor an escape has no byte of its own and becomes
            // "?".
            bytes += '?';
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

bool holdsEscapes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        // A paired low surrogate is part of a character, not an escape, so U+D800 U+DC80 counts as
        // none.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name.at(i + 1).unicode()))
            ++i;
        else if (isEscape(unit))
            return true;
    }
    return false;
}

QString shown(const QString &name)
{
    // Gives the name as Qt would show its bytes, with U+FFFD for what is not UTF-8.
    return holdsEscapes(name) ? QFile::decodeName(encode(name)) : name;
}

QString displayed(QStringView name)
{
    QString text;
    text.reserve(name.size());
    const auto hex = [&text](uint code, int digits) {
        text += QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            text += name.mid(i, 2);
            ++i;
        } else if (isEscape(unit)) {
            text += QStringLiteral("\\x");
            hex(uint(unit - kEscapeBase), 2);
        } else if (unit == u'\n') {
            text += QStringLiteral("\\n");
        } else if (unit == u'\r') {
            text += QStringLiteral("\\r");
        } else if (unit == u'\t') {
            text += QStringLiteral("\\t");
        } else if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) {
            text += QStringLiteral("\\x");
            hex(unit, 2);
        } else if (unit == 0x2028 || unit == 0x2029) {
            text += QStringLiteral("\\u");
            hex(unit, 4);
        } else {
            text += QChar(unit);
        }
    }
    return text;
}

QString toPercentText(QStringView name)
{
    // "/" stays as it is, and each other byte that is not unreserved becomes "%XX": an escaped E9
    // gives "%E9".
    return QString::fromLatin1(encode(name).toPercentEncoding("/"));
}

std::optional<QString> fromPercentText(QStringView text)
{
    const auto hexDigit = [](char16_t unit) {
        if (unit >= '0' && unit <= '9')
            return int(unit - '0');
        if (unit >= 'A' && unit <= 'F')
            return int(unit - 'A' + 10);
        if (unit >= 'a' && unit <= 'f')
            return int(unit - 'a' + 10);
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Percent text is ASCII, so any other character gives nothing.
        if (unit >= 0x80)
            return std::nullopt;
        if (unit != '%') {
            bytes += char(unit);
            continue;
        }
        const int high = i + 2 < text.size() ? hexDigit(text.at(i + 1).unicode()) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text.at(i + 2).unicode()) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += char(high * 16 + low);
        i += 2;
    }
    // The bytes decode like a name read from the system, so bytes that are not UTF-8 come back as
    // escapes.
    return decode(bytes);
}

bool remove(const QString &path)
{
    if (!holdsEscapes(path))
        return QFile::remove(path);
    return ::unlink(encode(path).constData()) == 0;
}

QString resolved(const QString &path)
{
    // Only a name that holds U+FFFD and is not there as written is looked for.
    if (!path.contains(QChar(kReplacement)) || entryThere(path))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    QString folder;
    // A slash at 0 means the root; no slash at all leaves the folder empty, which is the current
    // one.
    if (slash == 0)
        folder = QStringLiteral("/");
    else if (slash > 0)
        folder = resolved(path.left(slash));
    if (name.contains(QChar(kReplacement))) {
        if (const QString entry = entryShownAs(folder, name); !entry.isEmpty())
            return joined(folder, entry);
    }
    const QString whole = slash < 0 ? name : joined(folder, name);
    // Otherwise the name goes with the resolved folder if that is there, and the path as given if
    // not.
    return entryThere(whole) ? whole : path;
}

QUrl fileUrl(const QString &path)
{
    if (!holdsEscapes(path))
        return QUrl::fromLocalFile(path);
    // The encoded bytes go into the URL percent-coded, so escaped bytes stay bytes.
    return QUrl::fromEncoded(QByteArray("file://") + encode(path).toPercentEncoding("/"), QUrl::StrictMode);
}

QString currentFolder(QString *why)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        // ERANGE means the buffer is too short, so it doubles from PATH_MAX until it is past 1 MiB
        // (1 << 20 bytes). Any other failure ends with its reason.
        if (errno != ERANGE || buffer.size() > (1 << 20)) {
            if (why)
                *why = QString::fromLocal8Bit(std::strerror(errno));
            return QString();
        }
        buffer.resize(buffer.size() * 2);
    }
    // The view ends at getcwd's NUL.
    return decode(QByteArrayView(buffer.constData()));
}

QString withoutDots(const QString &path)
{
    // A relative name is left as it is.
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList kept;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == QLatin1String("."))
            continue;
        if (part != QLatin1String("..")) {
            kept << part;
            continue;
        }
        // "/.." is "/".
        if (kept.isEmpty())
            continue;
        const QString before = QLatin1Char('/') + kept.join(QLatin1Char('/'));
        const QByteArray bytes = encode(before);
        struct stat info {};
        // For "..", the part before it decides. A folder is simply stepped out of: "/a/b/../c",
        // with /a/b a folder, gives "/a/c".
        const bool there = ::lstat(bytes.constData(), &info) == 0;
        if (there && S_ISDIR(info.st_mode)) {
            kept.removeLast();
            continue;
        }
        if (there && S_ISLNK(info.st_mode)) {
            // The system follows the link first, then goes up from where it led.
            const std::unique_ptr<char, void (*)(void *)> reached(::realpath((bytes + "/..").constData(), nullptr),
                                                                  &std::free);
            if (reached) {
                // The link's folder, as realpath reached it, replaces every part kept so far.
                kept = decode(QByteArrayView(reached.get())).split(QLatin1Char('/'), Qt::SkipEmptyParts);
                continue;
            }
        }
        // When the part is missing or neither a folder nor a link, the rest, from this ".." on, is
        // kept unresolved.
        return before + QLatin1Char('/') + parts.mid(i).join(QLatin1Char('/'));
    }
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

QString absoluteName(const QString &name, const QString &folder)
{
    if (name.isEmpty())
        return name;
    if (name.startsWith(QLatin1Char('/')))
        return withoutDots(name);
    // A relative name without a folder stays relative.
    if (folder.isEmpty())
        return name;
    return withoutDots(folder + QLatin1Char('/') + name);
}

int openFlags(QIODevice::OpenMode mode)
{
    // O_CLOEXEC closes the descriptor in any program this process executes.
    int flags = O_CLOEXEC;
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = (mode & QIODevice::WriteOnly) || (mode & QIODevice::Append);
    if (reads && writes)
        flags |= O_RDWR | O_CREAT;
    else if (writes)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;
    // WriteOnly gives O_WRONLY | O_CREAT | O_TRUNC, ReadWrite keeps the contents unless Truncate
    // is asked, and Append never truncates.
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    else if (writes && (!reads || (mode & QIODevice::Truncate)))
        flags |= O_TRUNC;
    return flags;
}

bool open(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why)
{
    if (!holdsEscapes(path)) {
        file.setFileName(path);
        const bool opened = file.open(mode);
        if (!opened && why)
            *why = file.errorString();
        return opened;
    }
    const int flags = openFlags(mode);
    int fd = -1;
    do {
        // The open is retried when a signal interrupts it; new files get 0666, less the umask.
        fd = ::open(encode(path).constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // O_TRUNC has already done the truncating. The QFile closes fd when it closes, and on failure
    // fd is closed here.
    if (!file.open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        if (why)
            *why = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace NativeFileName
