/*
 * Implements the lumtap helper. run() reads and decodes the batch file and turns it into a /bin/sh
 * script with shellScript(). It forks the shell in its own process group, with output on one pipe
 * and the final folder on descriptor 3, and polls both pipes. Output bytes pass through
 * LineSplitter and decodeLine() and reach the LineSink as "sn:" commands; the end folder becomes
 * one "st:" command. EditorSink batches framed commands on one Unix socket and counts one-byte
 * answers so that at most its window is unanswered.
 */
#include "platform/console/ConsoleHelper.h"

#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "platform/dde/DdeWire.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/dde/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A descriptor that would block says EAGAIN (EWOULDBLOCK is the same number here).
static_assert(EAGAIN == EWOULDBLOCK);

namespace ConsoleHelper {

namespace {

// Process group of the running shell, or 0 when there is none; the signal handler reads it, hence
// volatile sig_atomic_t.
volatile sig_atomic_t g_childGroup = 0;

// Sends SIGTERM to the whole group (the negative pid) so background commands end too, then exits
// at once with 128 plus the signal number.
void forwardTermination(int signalNumber)
{
    if (g_childGroup > 0)
        ::kill(-pid_t(g_childGroup), SIGTERM);
    ::_exit(128 + signalNumber);
}

// True when the text begins with the word, ignoring case, and the word is followed by whitespace
// or the end; "chdirx" does not match "chdir".
bool startsWithWord(const QString &text, const QString &word)
{
    if (!text.startsWith(word, Qt::CaseInsensitive))
        return false;
    return text.size() == word.size() || text.at(word.size()).isSpace();
}

// Waits until fd can be read (or written); false on time-out or error.
bool waitFd(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready > 0)
            return true;
        // EINTR repeats the poll with the full timeout, so the total wait can exceed timeoutMs.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool writeAll(int fd, const char *data, size_t size, int timeoutMs)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the helper.
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written > 0) {
            data += written;
            size -= size_t(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            // A full send buffer waits up to timeoutMs for room, then sends again; a send of 0 or
            // any other error returns false.
            if (!waitFd(fd, POLLOUT, timeoutMs))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool readExactly(int fd, char *data, size_t size, int timeoutMs)
{
    while (size > 0) {
        // The wait comes before each read so the read cannot block past the timeout; a read of 0
        // means the peer closed before size bytes came, which fails.
        if (!waitFd(fd, POLLIN, timeoutMs))
            return false;
        const ssize_t got = ::read(fd, data, size);
        if (got > 0) {
            data += got;
            size -= size_t(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// --delete counts only before the batch file, and a second file argument clears the name so the
// usage error follows. Example: ["--delete","a.bat"] sets both fields; ["a.bat","b.bat"] and []
// fail.
std::optional<Options> parseArguments(const QStringList &arguments, QString *error)
{
    Options options;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--delete") && options.batchFile.isEmpty())
            options.deleteFile = true;
        else if (options.batchFile.isEmpty())
            options.batchFile = argument;
        else {
            options.batchFile.clear();
            break;
        }
    }
    if (options.batchFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("usage: lumtap [--delete] BATCHFILE");
        return std::nullopt;
    }
    return options;
}

QString shellLine(const QString &batchLine)
{
    QString line = batchLine;
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    qsizetype start = 0;
    // Only spaces and tabs before an '@' are skipped; the '@' is removed, but that leading
    // whitespace stays in the line.
    while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t')))
        ++start;
    if (start < line.size() && line.at(start) == QLatin1Char('@'))
        line.remove(start, 1);
    const QString trimmed = line.trimmed();
    // A line that is just "cls", in any case, becomes ':', the shell's no-op.
    if (trimmed.compare(QLatin1String("cls"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(":");
    // Works on the trimmed text. Example: "CHDIR /tmp" gives "cd /tmp", since mid(5) keeps
    // everything after the five letters, including the space.
    if (startsWithWord(trimmed, QStringLiteral("chdir")))
        return QStringLiteral("cd") + trimmed.mid(5);
    return line;
}

QString shellScript(const QString &batchText)
{
    // Splits on LF only; shellLine removes the CR of CRLF lines. A final newline yields an empty
    // last line, which stays empty.
    const QStringList lines = batchText.split(QLatin1Char('\n'));
    QStringList script;
    script.reserve(lines.size());
    for (const QString &line : lines)
        script.append(shellLine(line));
    return script.join(QLatin1Char('\n'));
}

void LineSplitter::emitPending(const std::function<void(const QByteArray &)> &line)
{
    QByteArray text = m_pending;
    m_pending.clear();
    // Trailing CRs are removed, so CRLF output loses its CR.
    while (text.endsWith('\r'))
        text.chop(1);
    line(text);
}

void LineSplitter::feed(const char *data, qsizetype size, const std::function<void(const QByteArray &)> &line)
{
    for (qsizetype i = 0; i < size;) {
        // Each pass moves the bytes up to the next LF, or to the end of the data, into m_pending;
        // text without an LF stays pending until more data or finish().
        const char *newline = static_cast<const char *>(std::memchr(data + i, '\n', size_t(size - i)));
        const qsizetype end = newline ? newline - data : size;
        m_pending.append(data + i, end - i);
        i = end;
        // Overlong text is handed on in pieces of at most m_max bytes. The cut moves back past
        // continuation bytes (10xxxxxx) so a multibyte character starts the next piece; if only
        // continuation bytes are found, it cuts at m_max anyway. Example: m_max 8000 and a
        // three-byte character at 7999..8001: at(8000) is a continuation byte and at(7999) is the
        // lead byte, so the cut is 7999.
        while (m_pending.size() > m_max) {
            // Cut before a UTF-8 continuation byte never.
            qsizetype cut = m_max;
            while (cut > 0 && (uchar(m_pending.at(cut)) & 0xC0) == 0x80)
                --cut;
            if (cut == 0)
                cut = m_max;
            line(m_pending.left(cut));
            m_pending.remove(0, cut);
        }
        if (newline) {
            emitPending(line);
            // Steps over the LF itself.
            ++i;
        }
    }
}

void LineSplitter::finish(const std::function<void(const QByteArray &)> &line)
{
    // A last line without LF is handed on; nothing is emitted when nothing is pending.
    if (!m_pending.isEmpty())
        emitPending(line);
}

QString decodeLine(const QByteArray &bytes)
{
    // Valid UTF-8 is decoded as such; anything else is read as Windows-1252.
    if (TextCodec::isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return TextCodec::fromWindows1252(bytes);
}

// A window below 1 becomes 1, where every send flushes and waits for its own answer.
EditorSink::EditorSink(const QString &service, const QString &topic, int timeoutMs, int window)
    : m_window(std::max(1, window)), m_service(service), m_topic(topic), m_timeoutMs(timeoutMs)
{
}

EditorSink::~EditorSink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool EditorSink::open()
{
    const QByteArray path = QFile::encodeName(RuntimeFolder::socketPath(m_service, m_topic));
    sockaddr_un address{};
    // The path must leave room for sun_path's terminating zero; a longer one fails instead of
    // being cut.
    if (path.isEmpty() || path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Stored before connect so that the destructor closes the descriptor after any failure below.
    m_fd = fd;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
        return false;
    // Only an editor of our own user hears what the commands print.
    if (!PeerCredentials::isPermitted(PeerCredentials::ofSocket(fd), ::getuid()))
        return false;
    char greeting[DdeWire::kGreetingSize];
    if (!readExactly(fd, greeting, sizeof(greeting), m_timeoutMs))
        return false;
    // The greeting must match DdeWire::kGreeting byte for byte.
    return std::memcmp(greeting, DdeWire::kGreeting, sizeof(greeting)) == 0;
}

bool EditorSink::takeAnswers(bool wait)
{
    // Returns false on a lost connection or a wrong answer. When a wait times out, it returns
    // false with wait and true without it. After the first read, waiting is turned off, so with
    // wait it blocks only for the first batch.
    while (m_outstanding > 0) {
        if (!waitFd(m_fd, POLLIN, wait ? m_timeoutMs : 0))
            return !wait;
        char answers[256];
        // Reading no more than m_outstanding bytes leaves later bytes in the socket.
        const ssize_t got = ::read(m_fd, answers, size_t(std::min(m_outstanding, int(sizeof(answers)))));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        int given = 0;
        for (ssize_t i = 0; i < got; ++i) {
            // The editor's word that it works on is no answer.
            if (answers[i] == DdeWire::kWorking)
                continue;
            if (answers[i] != DdeWire::kAccepted)
                return false;
            ++given;
        }
        m_outstanding -= given;
        wait = false;
    }
    return true;
}

namespace {

// Whether the editor ended the conversation (it ends one that stays silent
// too long); what it answered before stays readable.
bool editorHungUp(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    // Nothing readable means the connection is still up.
    if (::poll(&entry, 1, 0) <= 0)
        return false;
    if (entry.revents & (POLLHUP | POLLERR))
        return true;
    char byte = 0;
    // A peek that returns 0 means end of stream; the peek consumes no answer byte.
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace

bool EditorSink::send(const QString &command)
{
    if (m_failed)
        return false;
    // After a long silence of the command the editor may have ended the
    // conversation: with every answer taken, a new one goes on.
    if (m_fd >= 0 && m_held.isEmpty() && takeAnswers(false) && m_outstanding == 0 && editorHungUp(m_fd)) {
        ::close(m_fd);
        m_fd = -1;
    }
    // Opens on first use and again after a hang-up; a failed open makes every later call fail.
    if (m_fd < 0 && !open()) {
        m_failed = true;
        return false;
    }
    QByteArray utf8 = command.toUtf8();
    // An overlong command is cut to kMaxCommandBytes bytes instead of being refused.
    if (quint32(utf8.size()) > DdeWire::kMaxCommandBytes)
        utf8.truncate(DdeWire::kMaxCommandBytes);
    // Lines that come together travel together; the answers are counted.
    m_held += DdeWire::frame(utf8);
    ++m_outstanding;
    // Frames are held until the window is full or 64 KiB are held, then written in one go.
    // Example: with window 256, the 256th send flushes and blocks until answers bring
    // m_outstanding below 256.
    if (m_outstanding < m_window && m_held.size() < 65536)
        return true;
    if (!flush())
        return false;
    bool answered = true;
    // Keeps taking answers until fewer than window are unanswered.
    while (answered && m_outstanding >= m_window)
        answered = takeAnswers(true);
    if (!answered)
        m_failed = true;
    return answered;
}

bool EditorSink::flush()
{
    if (m_failed)
        return false;
    if (m_held.isEmpty())
        return true;
    const bool written = writeAll(m_fd, m_held.constData(), size_t(m_held.size()), m_timeoutMs);
    // The held bytes are dropped whether or not they were written.
    m_held.clear();
    // Answers that have already come are taken without waiting.
    if (!written || !takeAnswers(false)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool EditorSink::finish()
{
    if (!flush())
        return false;
    if (m_fd < 0)
        return true;
    // Each takeAnswers(true) blocks for at least one answer, so a silent editor ends this with a
    // time-out.
    while (m_outstanding > 0) {
        if (!takeAnswers(true)) {
            m_failed = true;
            return false;
        }
    }
    return true;
}

// Every return sends an "st:" line and calls sink.finish(); setup failures return 127.
int run(const Options &options, LineSink &sink)
{
    bool sinkOpen = true;
    // After the first failed send, sendLine drops everything while the command keeps running.
    auto sendLine = [&](const QString &command) {
        if (sinkOpen)
            sinkOpen = sink.send(command);
    };
    const QString startFolder = QDir::currentPath();

    QFile file;
    QString why;
    if (!RegularFile::open(file, options.batchFile, QIODevice::ReadOnly, &why)) {
        sendLine(QStringLiteral("sn:lumtap: cannot read %1: %2")
                     .arg(options.batchFile, why.isEmpty() ? QStringLiteral("No such file or directory") : why));
        sendLine(QStringLiteral("st:") + startFolder);
        sink.finish();
        return 127;
    }
    const QString batchText = TextCodec::decodeText(file.readAll());
    file.close();
    // Removed only after the whole text has been read.
    if (options.deleteFile)
        QFile::remove(options.batchFile);

    // The folder the commands end in comes back on descriptor 3.
    const QByteArray script = (QStringLiteral("trap 'pwd >&3' EXIT\n") + shellScript(batchText)).toUtf8();
    // The EXIT trap writes the shell's current folder to descriptor 3 when the shell ends.
    std::vector<QByteArray> argv;
    const QString stdbuf = QStandardPaths::findExecutable(QStringLiteral("stdbuf"));
    if (!stdbuf.isEmpty()) {
        // Programs that write to a pipe keep their output back until their
        // buffer fills; line buffering lets each line come as it is made.
        argv = {QFile::encodeName(stdbuf), "-oL", "-eL"};
    }
    // With -c, the word after the script becomes $0, so the shell names itself lumtap in its
    // messages.
    for (const QByteArray &part : {QByteArray("/bin/sh"), QByteArray("-c"), script, QByteArray("lumtap")})
        argv.push_back(part);
    std::vector<char *> args;
    for (QByteArray &part : argv)
        args.push_back(part.data());
    args.push_back(nullptr);

    int output[2];
    int folder[2];
    // O_CLOEXEC keeps the pipe ends out of the exec'd shell, except the copies that dup2 puts on
    // 1, 2 and 3, which do not carry the flag.
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(folder, O_CLOEXEC) != 0) {
        sendLine(QStringLiteral("sn:lumtap: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        sendLine(QStringLiteral("st:") + startFolder);
        sink.finish();
        return 127;
    }

    // Installed before fork, so the child also has the handler until exec resets caught signals to
    // their default.
    struct sigaction action {};
    action.sa_handler = forwardTermination;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    const pid_t child = ::fork();
    // The child leads its own process group so the handler can signal the whole group; stdin comes
    // from /dev/null, and stdout and stderr share the output pipe.
    if (child == 0) {
        ::setpgid(0, 0);
        const int input = ::open("/dev/null", O_RDONLY);
        ::dup2(input, 0);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::dup2(folder[1], 3);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(folder[1]);
    if (child < 0) {
        ::close(output[0]);
        ::close(folder[0]);
        sendLine(QStringLiteral("sn:lumtap: cannot start /bin/sh"));
        sendLine(QStringLiteral("st:") + startFolder);
        sink.finish();
        return 127;
    }
    ::setpgid(child, child);
    // The parent also calls setpgid, so the group exists whichever process runs first; only then
    // is it given to the handler.
    g_childGroup = child;

    LineSplitter splitter;
    auto deliver = [&](const QByteArray &bytes) {
        const QString text = decodeLine(bytes);
        // Blank and whitespace-only lines are not sent.
        if (!text.trimmed().isEmpty())
            sendLine(QStringLiteral("sn:") + text);
    };
    QByteArray endFolder;
    std::vector<char> buffer(65536);
    bool outputOpen = true;
    bool folderOpen = true;
    int status = 0;
    bool exited = false;
    // Runs until both pipes are closed, or, once the shell has exited, until 200 ms pass with
    // nothing to read.
    while (outputOpen || folderOpen) {
        if (sinkOpen)
            sinkOpen = sink.flush();
        // poll ignores a descriptor of -1, so a closed pipe drops out.
        pollfd fds[2] = {{outputOpen ? output[0] : -1, POLLIN, 0}, {folderOpen ? folder[0] : -1, POLLIN, 0}};
        // Once the shell has ended, what it left running in the background
        // may hold the output open; wait a little for its last lines only.
        const int ready = ::poll(fds, 2, exited ? 200 : 100);
        if (ready < 0 && errno == EINTR)
            continue;
        // waitpid is asked only on idle rounds; WNOHANG keeps it from blocking.
        if (ready == 0) {
            if (exited)
                break;
            if (::waitpid(child, &status, WNOHANG) == child)
                exited = true;
            continue;
        }
        // Any revents, POLLHUP included, leads to a read; a read of 0 marks the pipe closed.
        if (fds[0].revents) {
            const ssize_t got = ::read(output[0], buffer.data(), buffer.size());
            if (got > 0)
                splitter.feed(buffer.data(), got, deliver);
            else if (got == 0 || errno != EINTR)
                outputOpen = false;
        }
        if (fds[1].revents) {
            const ssize_t got = ::read(folder[0], buffer.data(), buffer.size());
            if (got > 0)
                endFolder.append(buffer.data(), got);
            else if (got == 0 || errno != EINTR)
                folderOpen = false;
        }
    }
    // Hands on a last line that had no LF.
    splitter.finish(deliver);
    ::close(output[0]);
    ::close(folder[0]);
    if (!exited) {
        // When the pipes closed before the exit was seen, the shell is reaped here, blocking.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }
    g_childGroup = 0;

    // The trap's pwd output without its newline; it is empty when the shell ended before the trap
    // ran, and then the start folder is used.
    QString prompt = QString::fromLocal8Bit(endFolder).trimmed();
    if (prompt.isEmpty())
        prompt = startFolder;
    sendLine(QStringLiteral("st:") + prompt);
    sink.finish();
    // The shell's own exit code; a signal gives 128 plus its number, so SIGKILL (9) gives 137.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

} // namespace ConsoleHelper
