/*
 * Hands each FtpSession operation on to the engine that the FTP library makes, and answers alone
 * when the library could not be loaded. In that case open fails with kInternalError and the load
 * error, the other operations fail with kInvalidHandle, and the queries give false or empty
 * values. The default limits are shared by the whole process behind a mutex, and each engine gets
 * a copy when its session is made. A later setDefaultLimits reaches only sessions made after it.
 */
#include "platform/ftp/FtpSession.h"

#include "platform/ftp/FtpErrors.h"
#include "platform/ftp/FtpLibrary.h"

namespace {

FtpSession::Result failure(int error, const QString &response = QString())
{
    FtpSession::Result result;
    result.error = error;
    result.response = response;
    return result;
}

} // namespace

namespace {

// Function-local statics are created on first use, so the defaults exist before any session reads
// them, whatever the order of static initialisation.
std::mutex &defaultLimitsMutex()
{
    static std::mutex mutex;
    return mutex;
}

FtpSession::Limits &defaultLimitsValue()
{
    static FtpSession::Limits limits;
    return limits;
}

} // namespace

FtpSession::Limits FtpSession::defaultLimits()
{
    std::lock_guard lock(defaultLimitsMutex());
    return defaultLimitsValue();
}

void FtpSession::setDefaultLimits(const Limits &limits)
{
    std::lock_guard lock(defaultLimitsMutex());
    defaultLimitsValue() = limits;
}

FtpSession::FtpSession()
{
    // makers() loads the library once for the process and gives nullptr when that failed. d is set
    // only here, so it then stays null for the session's life.
    if (const FtpLibrary::Makers *makers = FtpLibrary::makers())
        d.reset(makers->session());
    if (d)
        d->setLimits(defaultLimits());
}

FtpSession::Limits FtpSession::limits() const
{
    // Without an engine, the process defaults stand in for the session's own copy.
    return d ? d->limits() : defaultLimits();
}

FtpSession::~FtpSession() = default;

FtpSession::Result FtpSession::open(const QString &host, int port, const QString &user, const QString &password)
{
    if (!d)
        return failure(FtpErrors::kInternalError, QStringLiteral("FTP cannot be used: ") + FtpLibrary::loadError());
    return d->open(host, port, user, password);
}

void FtpSession::close()
{
    if (d)
        d->close();
}

bool FtpSession::isOpen() const
{
    return d && d->isOpen();
}

bool FtpSession::isConnectedTo(const QString &host, int port, const QString &user) const
{
    return d && d->isConnectedTo(host, port, user);
}

bool FtpSession::usesTls() const
{
    return d && d->usesTls();
}

QString FtpSession::currentDirectory() const
{
    return d ? d->currentDirectory() : QString();
}

FtpSession::Result FtpSession::changeDirectory(const QString &path)
{
    return d ? d->changeDirectory(path) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::list(const QString &pattern, std::vector<FtpListing::Entry> &entries)
{
    // The out-parameters are reset first, so without an engine the caller gets empty values rather
    // than stale ones.
    entries.clear();
    return d ? d->list(pattern, entries) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::fileInfo(const QString &name, qint64 &size, QDateTime &modified)
{
    size = -1;
    modified = QDateTime();
    return d ? d->fileInfo(name, size, modified) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::download(const QString &name, const Sink &sink, const Progress &progress)
{
    return d ? d->download(name, sink, progress) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::upload(const QString &name, const QByteArray &bytes, const Progress &progress)
{
    return d ? d->upload(name, bytes, progress) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::rename(const QString &from, const QString &to)
{
    return d ? d->rename(from, to) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::removeFile(const QString &name)
{
    return d ? d->removeFile(name) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::removeFiles(const QStringList &names)
{
    return d ? d->removeFiles(names) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::makeDirectory(const QString &name)
{
    return d ? d->makeDirectory(name) : failure(FtpErrors::kInvalidHandle);
}

FtpSession::Result FtpSession::removeDirectory(const QString &name)
{
    return d ? d->removeDirectory(name) : failure(FtpErrors::kInvalidHandle);
}

QString FtpSession::lastResponse() const
{
    return d ? d->lastResponse() : QString();
}

void FtpSession::abort()
{
    if (d)
        d->abort();
}

void FtpSession::setCaFile(const QString &path)
{
    if (d)
        d->setCaFile(path);
}

QString FtpSession::absolutePath(const QString &name) const
{
    if (d)
        return d->absolutePath(name);
    // Without an engine there is no current folder, so the root stands in: "a.txt" becomes
    // "/a.txt", and "/x" stays "/x".
    return name.startsWith(QLatin1Char('/')) ? name : QLatin1Char('/') + name;
}
