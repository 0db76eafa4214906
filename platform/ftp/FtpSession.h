#pragma once

#include "platform/ftp/FtpListing.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace FtpLibrary {
class Engine;
}

// One FTP session over libcurl: a login to one server in passive mode that
// asks for TLS and falls back to plain FTP when the server offers none, and
// keeps its control connection between operations. The session keeps the
// server's current folder as the server spells it (PWD after every change);
// names given to the operations are relative to it unless they begin with
// "/".
//
// Every operation blocks until it is over and may run on any thread; the
// session lets one operation run at a time, so a second one waits its turn.
// `abort()` (any thread) ends the running operation as cancelled; when none
// runs, it ends the next one as soon as it begins (an operation that its
// caller has set off on another thread may not have begun yet), so an abort
// is never lost. Each abort ends one operation.
//
// Transfers use the ASCII type: downloads arrive with the local line end (LF)
// for the wire's CR LF; uploads go out with CR LF for every line end, whether
// the bytes held LF or CR LF.
//
// The work is done by the FTP library (FtpLibrary.h), which the first session
// loads; when it cannot be loaded, `open()` fails with kInternalError and the
// reason as the response, and the other operations find no session.
class FtpSession
{
public:
    struct Result {
        bool ok = false;
        int error = 0; // the system error number (FtpErrors), 0 on success
        int curlCode = 0;
        QString response; // the server's last reply when the operation ended
        // A listing that passed the limits' size was stopped there; the
        // entries of its complete lines until then are given.
        bool listingTooLarge = false;
        explicit operator bool() const { return ok; }
    };

    // What keeps a listing or a transfer from running without end. A folder
    // listing stops (listingTooLarge) once its reply passes `listingBytes`
    // or `listingLines` lines; a listing or transfer that moves less than
    // `lowSpeedBytes` a second for `lowSpeedSeconds` seconds stops as timed
    // out (kTimeout).
    struct Limits {
        qint64 listingBytes = qint64(8) << 20;
        qint64 listingLines = 50000;
        int lowSpeedBytes = 1024;
        int lowSpeedSeconds = 60;
    };
    // The limits new sessions start with; a test may lower them.
    static Limits defaultLimits();
    static void setDefaultLimits(const Limits &limits);
    Limits limits() const;

    // Bytes as they arrive; false stops the download (cancelled).
    using Sink = std::function<bool(const char *data, qint64 size)>;
    // Called after every block with its size in bytes (on the working thread).
    using Progress = std::function<void(qint64 blockBytes)>;

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    // Logs in; the current folder becomes the login folder. A session that
    // was open is closed first. Port 0 stands for 21.
    Result open(const QString &host, int port, const QString &user, const QString &password);
    void close();
    bool isOpen() const;
    // Whether the session is logged in to this server as this user.
    bool isConnectedTo(const QString &host, int port, const QString &user) const;
    // Whether the control connection was secured with TLS at login.
    bool usesTls() const;

    QString currentDirectory() const;
    Result changeDirectory(const QString &path);

    // The entries of the current folder that match the wildcard pattern.
    // A reply larger than the limits allow is cut off (listingTooLarge).
    Result list(const QString &pattern, std::vector<FtpListing::Entry> &entries);
    // Size and modified time of one file (size -1, time invalid when unknown).
    Result fileInfo(const QString &name, qint64 &size, QDateTime &modified);

    Result download(const QString &name, const Sink &sink, const Progress &progress = {});
    Result upload(const QString &name, const QByteArray &bytes, const Progress &progress = {});
    Result rename(const QString &from, const QString &to);
    Result removeFile(const QString &name);
    // Removes the files in order over the one connection; a file the server
    // refuses (or a name the protocol cannot carry) does not stop the rest.
    // The result is that of the batch as a whole.
    Result removeFiles(const QStringList &names);
    Result makeDirectory(const QString &name);
    Result removeDirectory(const QString &name);

    // The text of the server's last reply (all lines of a multi-line reply).
    QString lastResponse() const;

    void abort();

    // A PEM file of the certificates that TLS sessions trust instead of the
    // system's (for a private server); empty: the system's.
    void setCaFile(const QString &path);

    // The absolute path of a name relative to the current folder.
    QString absolutePath(const QString &name) const;

private:
    std::unique_ptr<FtpLibrary::Engine> d; // null when the library is missing
};
