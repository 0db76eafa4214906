#include "platform/ftpengine/CurlFtpEngine.h"

#include "platform/ftp/FtpErrors.h"
#include "platform/ftpengine/CurlErrors.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void ensureCurlGlobal()
{
    // curl_global_init runs once, on first use, through this function-local static, whose first
    // initialisation C++ makes thread-safe.
    static CurlGlobal global;
    (void)global;
}

bool holdsLineBreakOrNul(const QString &text)
{
    // Each of these characters would end an FTP command line early, so user names, passwords,
    // paths and commands holding one are refused before anything is sent.
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// The path of a folder, as the library takes it from an address: "%2F" keeps
// it absolute; every part is escaped on its own.
QByteArray encodedPath(const QString &absolute)
{
    // "/pub/my docs" becomes "%2Fpub/my%20docs". The root "/" splits into one empty part and
    // becomes plain "%2F".
    QByteArray path("%2F");
    const QStringList parts = absolute.mid(1).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        // Each part is escaped whole, so a '%' in a name goes out as %25 rather than being read as
        // an escape.
        path += QUrl::toPercentEncoding(parts.at(i));
    }
    return path;
}

QString pwdFromReply(const QString &reply)
{
    // 257 "name" comment; a quote inside the name is doubled.
    const qsizetype open = reply.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    QString name;
    for (qsizetype i = open + 1; i < reply.size(); ++i) {
        // A doubled quote stands for one quote in the name: for 257 "/a""b" is current, the loop
        // gives /a"b.
        if (reply.at(i) == QLatin1Char('"')) {
            if (i + 1 < reply.size() && reply.at(i + 1) == QLatin1Char('"')) {
                name += QLatin1Char('"');
                ++i;
                continue;
            }
            return name;
        }
        name += reply.at(i);
    }
    // Without a closing quote the result is empty, and changeDirectory then keeps the path it
    // worked out itself.
    return QString();
}

} // namespace

struct CurlFtpEngine::Private {
    using Result = FtpSession::Result;
    using Sink = FtpSession::Sink;
    using Progress = FtpSession::Progress;

    std::mutex run;           // one operation at a time
    mutable std::mutex state; // guards the fields up to `caFile`
    bool open = false;
    bool tls = false;
    QByteArray host;
    int port = 21;
    QByteArray user;
    QByteArray password;
    QString currentDir;
    QString lastResponse;
    QString caFile;
    FtpSession::Limits limits;

    // The handle is kept across operations and reset by prepare, so libcurl can reuse the control
    // connection. close() cleans it up, and the next prepare makes a new one.
    CURL *curl = nullptr;
    // abort() sets this from any thread. The callbacks read it during a transfer and Turn reads it
    // when an operation begins. Turn's destructor clears it again.
    std::atomic<bool> abortFlag{false};
    // Set once the server has answered MLSD with a 50x reply, so later listings under this login
    // go straight to LIST. open clears it.
    bool noMlsd = false;

    // Replies of the running operation.
    QStringList pending;
    // Every complete reply of the running operation, oldest first. perform takes the last one as
    // the result's response, and changeDirectory searches them for the 257.
    QStringList replies;

    // Transfer state of the running operation.
    const Sink *sink = nullptr;
    // The sink and progress pointers refer to the caller's arguments. They are set only for the
    // length of one perform and cleared afterward.
    const Progress *progress = nullptr;
    QByteArray *body = nullptr;
    // A listing's reply stops at these (0: no limit); `bodyOverLimit` tells
    // that it did.
    qint64 bodyBytesLimit = 0;
    qint64 bodyLinesLimit = 0;
    // Lines counted over the blocks already taken, so the line limit spans the whole reply.
    qint64 bodyLines = 0;
    bool bodyOverLimit = false;
    const QByteArray *source = nullptr;
    // How far onRead has read into source; it moves past every CR that onRead drops.
    qsizetype sourceOffset = 0;

    ~Private()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }

    QByteArray baseUrl() const
    {
        QByteArray hostPart = host;
        if (hostPart.contains(':'))
            hostPart = '[' + hostPart + ']';
        return "ftp://" + hostPart + ':' + QByteArray::number(port) + '/';
    }

    static size_t onHeader(char *data, size_t size, size_t count, void *self)
    {
        auto *d = static_cast<Private *>(self);
        const size_t total = size * count;
        QByteArray line(data, qsizetype(total));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // A line counts as coded when it starts with three digits. Uncoded lines are kept only
        // inside a reply that has already begun.
        const bool coded = line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
                           && std::isdigit(uchar(line[2]));
        if (d->pending.isEmpty() && !coded)
            return total; // the library's own summary lines, not the server's
        const QString text = QString::fromUtf8(line);
        d->pending.append(text);
        // The last line repeats the first line's code and ends there or goes on with a space. In
        // "250-Hello", "250-More", "250 Done", the third line closes the reply.
        const bool last = coded && (line.size() == 3 || line[3] == ' ') && d->pending.first().left(3) == text.left(3);
        if (last) {
            // Lines are joined with CR LF, so lastResponse holds every line of a multi-line reply.
            const QString reply = d->pending.join(QStringLiteral("\r\n"));
            d->pending.clear();
            d->replies.append(reply);
            std::lock_guard lock(d->state);
            d->lastResponse = reply;
            // A 234 reply accepts AUTH TLS, so from then on the session counts as secured. open
            // resets tls before logging in.
            if (reply.startsWith(QLatin1String("234")))
                d->tls = true;
        }
        // libcurl takes any count other than the full size as a failure of the transfer.
        return total;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. prepare sets
        // CURLOPT_NOPROGRESS to 0 so that this runs even while no data moves.
        return static_cast<Private *>(self)->abortFlag ? 1 : 0;
    }

    static size_t onWrite(char *data, size_t size, size_t count, void *self)
    {
        auto *d = static_cast<Private *>(self);
        const size_t total = size * count;
        // Returning less than total makes libcurl end the transfer with CURLE_WRITE_ERROR, which
        // fromCurlCode maps to kOperationCancelled.
        if (d->abortFlag)
            return 0;
        if (d->body) {
            const qint64 lines = d->bodyLines + qint64(std::count(data, data + total, '\n'));
            // The whole block is refused when it would pass a limit, so body holds only blocks
            // that fit. With a 100-byte limit, 90 bytes held and a 20-byte block, 110 > 100 stops
            // the listing, and the 90 bytes stay.
            if ((d->bodyBytesLimit > 0 && qint64(d->body->size()) + qint64(total) > d->bodyBytesLimit)
                || (d->bodyLinesLimit > 0 && lines > d->bodyLinesLimit)) {
                d->bodyOverLimit = true;
                return 0;
            }
            // The count is committed only together with the block its lines came in.
            d->bodyLines = lines;
            d->body->append(data, qsizetype(total));
        }
        // A sink that returns false ends the download the same way, as CURLE_WRITE_ERROR, so the
        // result reads as cancelled.
        if (d->sink && *d->sink && !(*d->sink)(data, qint64(total)))
            return 0;
        if (d->progress && *d->progress)
            (*d->progress)(qint64(total));
        return total;
    }

    // Hands out the source with every CR LF as a bare LF: the library puts a
    // CR before every LF of an ASCII upload, so each line end goes out as CR LF.
    static size_t onRead(char *buffer, size_t size, size_t count, void *self)
    {
        auto *d = static_cast<Private *>(self);
        if (d->abortFlag)
            return CURL_READFUNC_ABORT;
        const size_t room = size * count;
        const QByteArray &src = *d->source;
        const char *data = src.constData();
        const qsizetype end = src.size();
        size_t written = 0;
        const qsizetype start = d->sourceOffset;
        qsizetype i = start;
        // With enough room, source "a\r\nb\rc" goes out as "a\nb\rc". The CR of the CR LF is
        // skipped, and the lone CR is copied.
        while (written < room && i < end) {
            // Copy up to the next CR in one go.
            const size_t want = std::min<size_t>(room - written, size_t(end - i));
            const void *cr = std::memchr(data + i, '\r', want);
            const size_t run = cr ? size_t(static_cast<const char *>(cr) - (data + i)) : want;
            std::memcpy(buffer + written, data + i, run);
            written += run;
            i += qsizetype(run);
            if (!cr)
                continue;
            if (i + 1 < end && data[i + 1] == '\n') {
                ++i; // the CR of a CR LF: the LF that follows goes out as CR LF
                continue;
            }
            // When the buffer is full, a lone CR stays unread, and the next call copies it first.
            if (written < room) {
                buffer[written++] = '\r';
                ++i;
            }
        }
        d->sourceOffset = i;
        // Progress counts source bytes consumed, dropped CRs included, so a complete upload
        // reports bytes.size() in all.
        if (i > start && d->progress && *d->progress)
            (*d->progress)(qint64(i - start));
        // Returning 0 once the source is used up tells libcurl that the upload data has ended.
        return written;
    }

    void prepare()
    {
        ensureCurlGlobal();
        if (!curl)
            curl = curl_easy_init();
        // curl_easy_reset clears every option of the previous operation, such as NOBODY, UPLOAD
        // and CUSTOMREQUEST, while the handle keeps its connection. Each operation therefore sets
        // everything it needs anew.
        curl_easy_reset(curl);
        pending.clear();
        replies.clear();
        sink = nullptr;
        progress = nullptr;
        body = nullptr;
        bodyBytesLimit = 0;
        bodyLinesLimit = 0;
        bodyLines = 0;
        bodyOverLimit = false;
        source = nullptr;
        sourceOffset = 0;
        // Limits and the CA file are copied under the state lock, since setLimits and setCaFile
        // may run on other threads at any time.
        FtpSession::Limits now;
        {
            std::lock_guard lock(state);
            now = limits;
        }
        // NOSIGNAL keeps libcurl from using signals for its timeouts, which it requires when the
        // handle runs on threads other than the main one.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Any scheme other than ftp fails with CURLE_UNSUPPORTED_PROTOCOL, which maps to
        // kInvalidUrl.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // CURLUSESSL_TRY sends AUTH and goes on in plain FTP when the server refuses; onHeader
        // records an accepted AUTH in tls.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        // SINGLECWD makes libcurl send one CWD with the whole folder path rather than one per path
        // part.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // A transfer that trickles (even a byte at a time) ends as timed out
        // once it moves less than the minimum rate for the given time.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(std::max(1, now.lowSpeedBytes)));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, now.lowSpeedSeconds)));
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Private::onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Private::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Private::onWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        QByteArray ca;
        {
            std::lock_guard lock(state);
            ca = caFile.toLocal8Bit();
        }
        // An empty path leaves libcurl's own certificate store in use.
        if (!ca.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    }

    Result perform(const QByteArray &url, curl_slist *quote = nullptr, curl_slist *postQuote = nullptr)
    {
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        if (quote)
            curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
        if (postQuote)
            curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postQuote);
        const CURLcode code = curl_easy_perform(curl);
        // The command lists are freed after the transfer and both options cleared, so the handle
        // keeps no pointer to a freed list.
        if (quote)
            curl_slist_free_all(quote);
        if (postQuote)
            curl_slist_free_all(postQuote);
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
        Result result;
        result.curlCode = int(code);
        result.error = FtpErrors::fromCurlCode(int(code));
        if (code == CURLE_OK)
            result.error = 0;
        else if (abortFlag
                 && (code == CURLE_ABORTED_BY_CALLBACK || code == CURLE_WRITE_ERROR || code == CURLE_READ_ERROR))
            result.error = FtpErrors::kOperationCancelled;
        result.ok = code == CURLE_OK;
        // The response is the last complete reply of this operation. It is empty when none came,
        // as when the connection fails.
        result.response = replies.isEmpty() ? QString() : replies.last();
        return result;
    }

    static Result failure(int error)
    {
        Result result;
        result.error = error;
        return result;
    }

    // One operation's turn on the session, under the run lock. An abort ends
    // the operation that runs when it comes; one that comes while none runs
    // was meant for the operation its caller has just set off, which has not
    // yet begun, and ends that one as soon as it begins. Either way the
    // operation it ended spends it.
    class Turn
    {
    public:
        // Members are built in declaration order, so the run lock is taken before abortFlag is
        // read. An abort that arrived while this operation waited for the lock therefore ends it
        // at once.
        explicit Turn(Private &d) : m_d(d), m_lock(d.run), m_aborted(d.abortFlag) {}
        // Clearing the flag spends the abort, so each abort ends one operation. The destructor
        // body runs before m_lock is destroyed, so the flag is cleared while the lock is still
        // held.
        ~Turn() { m_d.abortFlag = false; }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        // An abort came before the operation began: it ends at once.
        bool aborted() const { return m_aborted; }

    private:
        Private &m_d;
        std::lock_guard<std::mutex> m_lock;
        bool m_aborted;
    };
};

CurlFtpEngine::CurlFtpEngine() : d(std::make_unique<Private>()) {}

CurlFtpEngine::~CurlFtpEngine()
{
    // abort first, so that a transfer running on another thread stops. close then waits for that
    // operation on the run lock before cleaning up the handle.
    abort();
    close();
}

FtpSession::Result CurlFtpEngine::open(const QString &host, int port, const QString &user, const QString &password)
{
    // close takes the run lock itself, so it must come before the Turn. std::mutex is not
    // recursive, and taking it twice on one thread would deadlock.
    close();
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    const QString trimmedHost = host.trimmed();
    // Whitespace, '/', '?', '#', '@' or a backslash in the host would change how baseUrl's address
    // is read, so such a host is refused as kInvalidUrl.
    if (trimmedHost.isEmpty() || holdsLineBreakOrNul(user) || holdsLineBreakOrNul(password)
        || trimmedHost.contains(QRegularExpression(QStringLiteral("[\\s/?#@\\\\]"))))
        return Private::failure(FtpErrors::kInvalidUrl);
    {
        std::lock_guard lock(d->state);
        // toAce gives the ASCII form of an international name. When it gives nothing, the UTF-8
        // bytes are used as they are.
        d->host = QUrl::toAce(trimmedHost);
        if (d->host.isEmpty())
            d->host = trimmedHost.toUtf8();
        d->port = port == 0 ? 21 : port;
        d->user = user.toUtf8();
        d->password = password.toUtf8();
        d->tls = false;
        d->currentDir.clear();
        d->noMlsd = false;
    }
    d->prepare();
    // NOBODY makes the request log in and reach the base folder without moving any file, which is
    // all open needs.
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    Result result = d->perform(d->baseUrl());
    if (!result.ok)
        return result;
    char *entry = nullptr;
    // libcurl reports the folder the server put the login in as the entry path. It may be null,
    // which leaves the current folder empty, and absolutePath then treats that as "/".
    curl_easy_getinfo(d->curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    std::lock_guard lock(d->state);
    // open is set only after a successful login, so every other operation refuses a session whose
    // login failed.
    d->open = true;
    d->currentDir = entry ? QString::fromUtf8(entry) : QString();
    return result;
}

void CurlFtpEngine::close()
{
    // The run lock makes close wait for any running operation before the handle and its control
    // connection go away.
    std::lock_guard run(d->run);
    if (d->curl) {
        curl_easy_cleanup(d->curl);
        d->curl = nullptr;
    }
    std::lock_guard lock(d->state);
    d->open = false;
    d->tls = false;
    d->currentDir.clear();
    // The password bytes are overwritten before the array is cleared.
    d->password.fill('\0');
    d->password.clear();
}

bool CurlFtpEngine::isOpen() const
{
    std::lock_guard lock(d->state);
    return d->open;
}

bool CurlFtpEngine::isConnectedTo(const QString &host, int port, const QString &user) const
{
    std::lock_guard lock(d->state);
    if (!d->open)
        return false;
    QByteArray ace = QUrl::toAce(host.trimmed());
    if (ace.isEmpty())
        ace = host.trimmed().toUtf8();
    // The host is normalized as in open and compared without regard to case, and port 0 again
    // means 21. "Example.com" with port 0 matches a session opened to "example.com" on 21.
    return ace.compare(d->host, Qt::CaseInsensitive) == 0 && (port == 0 ? 21 : port) == d->port
           && user.toUtf8() == d->user;
}

bool CurlFtpEngine::usesTls() const
{
    std::lock_guard lock(d->state);
    return d->tls;
}

QString CurlFtpEngine::currentDirectory() const
{
    std::lock_guard lock(d->state);
    return d->currentDir;
}

QString CurlFtpEngine::lastResponse() const
{
    std::lock_guard lock(d->state);
    return d->lastResponse;
}

void CurlFtpEngine::abort()
{
    d->abortFlag = true;
}

void CurlFtpEngine::setCaFile(const QString &path)
{
    std::lock_guard lock(d->state);
    d->caFile = path;
}

void CurlFtpEngine::setLimits(const FtpSession::Limits &limits)
{
    std::lock_guard lock(d->state);
    d->limits = limits;
}

FtpSession::Limits CurlFtpEngine::limits() const
{
    std::lock_guard lock(d->state);
    return d->limits;
}

QString CurlFtpEngine::absolutePath(const QString &name) const
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    QString dir = currentDirectory();
    if (dir.isEmpty())
        dir = QStringLiteral("/");
    // With current folder "/pub", "a.txt" gives "/pub/a.txt"; with "/" it gives "/a.txt". Names
    // such as ".." are joined as they are, not resolved.
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

FtpSession::Result CurlFtpEngine::changeDirectory(const QString &path)
{
    if (!isOpen())
        return Private::failure(FtpErrors::kInvalidHandle);
    if (path.isEmpty() || holdsLineBreakOrNul(path))
        return Private::failure(FtpErrors::kInvalidUrl);
    // The target is worked out before the Turn, from the current folder as it is at the time of
    // the call.
    const QString target = absolutePath(path);
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    d->prepare();
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    // The trailing '/' makes libcurl take the whole path as a folder to change into. The
    // post-quote PWD then asks the server where the session ended up.
    Result result = d->perform(d->baseUrl() + encodedPath(target) + '/', nullptr, curl_slist_append(nullptr, "PWD"));
    if (!result.ok)
        return result;
    QString reported;
    // The search runs from the newest reply back, and the first 257 reply with a quoted name wins.
    for (qsizetype i = d->replies.size() - 1; i >= 0 && reported.isEmpty(); --i) {
        if (d->replies.at(i).startsWith(QLatin1String("257")))
            reported = pwdFromReply(d->replies.at(i));
    }
    std::lock_guard lock(d->state);
    // When no usable 257 reply came, the computed path stands in: "docs" from "/pub" gives
    // "/pub/docs".
    d->currentDir = reported.isEmpty() ? target : reported;
    return result;
}

FtpSession::Result CurlFtpEngine::list(const QString &pattern, std::vector<FtpListing::Entry> &entries)
{
    entries.clear();
    if (!isOpen())
        return Private::failure(FtpErrors::kInvalidHandle);
    const QString dir = currentDirectory();
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    // An empty current folder, when no entry path was reported at login, lists the login folder
    // through the base address.
    const QByteArray url = dir.isEmpty() ? d->baseUrl() : d->baseUrl() + encodedPath(dir) + '/';
    const FtpSession::Limits limits = this->limits();
    QByteArray body;
    // prepareListing resets the handle, so it runs before each attempt. Without it, a LIST attempt
    // would keep MLSD and the first attempt's body.
    const auto prepareListing = [&] {
        body.clear();
        d->prepare();
        d->body = &body;
        d->bodyBytesLimit = limits.listingBytes;
        d->bodyLinesLimit = limits.listingLines;
    };
    Result result;
    bool usedMlsd = false;
    if (!d->noMlsd) {
        prepareListing();
        curl_easy_setopt(d->curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        result = d->perform(url);
        usedMlsd = true;
        // A server that does not know MLSD answers 500 to 504.
        if (!result.ok && !d->bodyOverLimit && result.response.size() >= 3
            && result.response.startsWith(QLatin1Char('5')) && result.response.at(1) == QLatin1Char('0')) {
            d->noMlsd = true;
            usedMlsd = false;
        }
    }
    // Without CUSTOMREQUEST, libcurl sends its default listing command, LIST, for an address
    // ending in '/'.
    if (!usedMlsd) {
        prepareListing();
        result = d->perform(url);
    }
    d->body = nullptr;
    const bool tooLarge = d->bodyOverLimit;
    d->bodyOverLimit = false;
    if (tooLarge) {
        // The reply was cut off: its complete lines are given, and the
        // caller is told why the rest is missing.
        body.truncate(body.lastIndexOf('\n') + 1);
        result.ok = false;
        result.error = FtpErrors::kExtendedError;
        result.listingTooLarge = true;
        result.response = QStringLiteral("The listing of \"%1\" was stopped after %2 MB or %3 entries.")
                              .arg(dir.isEmpty() ? QStringLiteral("/") : dir)
                              .arg(limits.listingBytes >> 20)
                              .arg(limits.listingLines);
    } else if (!result.ok) {
        return result;
    }
    const std::vector<FtpListing::Entry> all = usedMlsd ? FtpListing::parseMlsd(body)
                                                        : FtpListing::parseList(body, QDateTime::currentDateTimeUtc());
    for (const FtpListing::Entry &entry : all) {
        // The pattern is applied only after parsing, so the server is always asked for the whole
        // folder.
        if (FtpListing::matchesPattern(entry.name, pattern))
            entries.push_back(entry);
    }
    return result;
}

FtpSession::Result CurlFtpEngine::fileInfo(const QString &name, qint64 &size, QDateTime &modified)
{
    size = -1;
    modified = QDateTime();
    if (!isOpen())
        return Private::failure(FtpErrors::kInvalidHandle);
    // A name ending in '/' would address a folder, so it is refused before any lock is taken.
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || holdsLineBreakOrNul(name))
        return Private::failure(FtpErrors::kInvalidUrl);
    const QString path = absolutePath(name);
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    d->prepare();
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    // With NOBODY and FILETIME, libcurl asks for the file's size and modified time without
    // downloading it. What the server does not give stays at -1.
    curl_easy_setopt(d->curl, CURLOPT_FILETIME, 1L);
    Result result = d->perform(d->baseUrl() + encodedPath(path));
    if (!result.ok)
        return result;
    curl_off_t length = -1;
    curl_off_t time = -1;
    curl_easy_getinfo(d->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(d->curl, CURLINFO_FILETIME_T, &time);
    size = qint64(length);
    // A negative time means the server gave none, and modified then stays invalid.
    if (time >= 0)
        modified = QDateTime::fromSecsSinceEpoch(qint64(time), Qt::UTC);
    return result;
}

FtpSession::Result CurlFtpEngine::download(const QString &name, const Sink &sink, const Progress &progress)
{
    if (!isOpen())
        return Private::failure(FtpErrors::kInvalidHandle);
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || holdsLineBreakOrNul(name))
        return Private::failure(FtpErrors::kInvalidUrl);
    const QString path = absolutePath(name);
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    d->prepare();
    d->sink = &sink;
    d->progress = &progress;
    // TRANSFERTEXT selects the ASCII type. BUFFERSIZE asks libcurl for blocks of up to 100 KB, and
    // onWrite and the progress callback are called once per block.
    curl_easy_setopt(d->curl, CURLOPT_TRANSFERTEXT, 1L);
    curl_easy_setopt(d->curl, CURLOPT_BUFFERSIZE, 100L * 1024);
    Result result = d->perform(d->baseUrl() + encodedPath(path));
    // Both pointers refer to this call's arguments, which end with the call.
    d->sink = nullptr;
    d->progress = nullptr;
    return result;
}

FtpSession::Result CurlFtpEngine::upload(const QString &name, const QByteArray &bytes, const Progress &progress)
{
    if (!isOpen())
        return Private::failure(FtpErrors::kInvalidHandle);
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || holdsLineBreakOrNul(name))
        return Private::failure(FtpErrors::kInvalidUrl);
    const QString path = absolutePath(name);
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    d->prepare();
    d->source = &bytes;
    d->progress = &progress;
    // UPLOAD makes libcurl send the file, with its data pulled through onRead.
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_TRANSFERTEXT, 1L);
    curl_easy_setopt(d->curl, CURLOPT_READFUNCTION, &Private::onRead);
    // READDATA is the same Private from which onRead takes source and sourceOffset.
    curl_easy_setopt(d->curl, CURLOPT_READDATA, d.get());
    Result result = d->perform(d->baseUrl() + encodedPath(path));
    d->source = nullptr;
    d->progress = nullptr;
    return result;
}

FtpSession::Result CurlFtpEngine::rename(const QString &from, const QString &to)
{
    // Line breaks in the names are caught in runQuoted, which checks each whole command.
    if (from.isEmpty() || to.isEmpty())
        return Private::failure(FtpErrors::kInvalidUrl);
    // Both commands go in one quote list over one connection, RNFR before RNTO. Without the "*"
    // prefix, a refusal ends the list there.
    return runQuoted({QStringLiteral("RNFR ") + absolutePath(from), QStringLiteral("RNTO ") + absolutePath(to)});
}

FtpSession::Result CurlFtpEngine::removeFile(const QString &name)
{
    if (name.isEmpty())
        return Private::failure(FtpErrors::kInvalidUrl);
    return runQuoted({QStringLiteral("DELE ") + absolutePath(name)});
}

FtpSession::Result CurlFtpEngine::removeFiles(const QStringList &names)
{
    QStringList commands;
    for (const QString &name : names) {
        // Empty names and names with line breaks are skipped rather than failing the batch. When
        // none is left, the call fails as kInvalidUrl.
        if (!name.isEmpty() && !holdsLineBreakOrNul(name))
            commands.append(QStringLiteral("DELE ") + absolutePath(name));
    }
    if (commands.isEmpty())
        return Private::failure(FtpErrors::kInvalidUrl);
    return runQuoted(commands, true);
}

FtpSession::Result CurlFtpEngine::makeDirectory(const QString &name)
{
    if (name.isEmpty())
        return Private::failure(FtpErrors::kInvalidUrl);
    return runQuoted({QStringLiteral("MKD ") + absolutePath(name)});
}

FtpSession::Result CurlFtpEngine::removeDirectory(const QString &name)
{
    if (name.isEmpty())
        return Private::failure(FtpErrors::kInvalidUrl);
    return runQuoted({QStringLiteral("RMD ") + absolutePath(name)});
}

FtpSession::Result CurlFtpEngine::runQuoted(const QStringList &commands, bool goOnAfterRefusal)
{
    if (!isOpen())
        return Private::failure(FtpErrors::kInvalidHandle);
    for (const QString &command : commands) {
        if (holdsLineBreakOrNul(command))
            return Private::failure(FtpErrors::kInvalidUrl);
    }
    const Private::Turn turn(*d);
    if (turn.aborted())
        return Private::failure(FtpErrors::kOperationCancelled);
    d->prepare();
    curl_slist *list = nullptr;
    // A leading "*" lets the library go on when the server refuses a command.
    const QByteArray prefix = goOnAfterRefusal ? QByteArray("*") : QByteArray();
    for (const QString &command : commands)
        list = curl_slist_append(list, (prefix + command.toUtf8()).constData());
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    // With NOBODY and the base address, no file moves: the request only logs in and runs the
    // commands.
    return d->perform(d->baseUrl(), list);
}
