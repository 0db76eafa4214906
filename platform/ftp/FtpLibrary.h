#pragma once

#include "platform/ftp/FtpSession.h"

// The FTP sessions' transfers run over libcurl in a library of its own,
// loaded with the first FTP session: a start of the editor loads neither
// libcurl nor what it brings in (TLS, Kerberos, LDAP, SSH).
namespace FtpLibrary {

// One session as the library carries it out (FtpSession's operations, which
// hand each call on to it).
class Engine
{
public:
    using Result = FtpSession::Result;

    virtual ~Engine() = default;
    virtual Result open(const QString &host, int port, const QString &user, const QString &password) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isConnectedTo(const QString &host, int port, const QString &user) const = 0;
    virtual bool usesTls() const = 0;
    virtual QString currentDirectory() const = 0;
    virtual Result changeDirectory(const QString &path) = 0;
    virtual Result list(const QString &pattern, std::vector<FtpListing::Entry> &entries) = 0;
    virtual Result fileInfo(const QString &name, qint64 &size, QDateTime &modified) = 0;
    virtual Result download(const QString &name, const FtpSession::Sink &sink, const FtpSession::Progress &progress)
        = 0;
    virtual Result upload(const QString &name, const QByteArray &bytes, const FtpSession::Progress &progress) = 0;
    virtual Result rename(const QString &from, const QString &to) = 0;
    virtual Result removeFile(const QString &name) = 0;
    virtual Result removeFiles(const QStringList &names) = 0;
    virtual Result makeDirectory(const QString &name) = 0;
    virtual Result removeDirectory(const QString &name) = 0;
    virtual QString lastResponse() const = 0;
    virtual void abort() = 0;
    virtual void setCaFile(const QString &path) = 0;
    virtual void setLimits(const FtpSession::Limits &limits) = 0;
    virtual FtpSession::Limits limits() const = 0;
    virtual QString absolutePath(const QString &name) const = 0;
};

// What the library makes.
struct Makers {
    Engine *(*session)();
};

// The library's one entry point, looked up by this name.
using EntryFunction = const Makers *(*)();
inline constexpr char kEntryName[] = "dalvexFtpMakers";
inline constexpr char kFileName[] = "dalvex-ftp.so";

// Loads the library on the first call (it stays loaded; any thread); nullptr
// when it cannot be loaded, which is reported once on the error output.
const Makers *makers();

// Why the library could not be loaded (empty while it loaded or was not tried).
QString loadError();

// Whether the library has been loaded.
bool loaded();

} // namespace FtpLibrary
