#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

// A real FTP server on 127.0.0.1 for the tests of the FTP client: Debian's
// pyftpdlib on a free port, serving a temporary root to one user. Stopped
// (killed) when the object goes away.
class FtpTestServer
{
public:
    struct Options {
        qint64 bytesPerSecond = 0; // throttles data transfers both ways; 0: no limit
        bool mlsd = true;          // false: the server knows only LIST
        QString certificate;       // a PEM holding key and certificate: TLS offered
        // What the user may do (pyftpdlib's letters); without "f" no rename.
        QString permissions = QStringLiteral("elradfmwMT");
        // Uploads to names that match this pattern are refused (553).
        QString refuseStoreOf;
        // A file of this name in the root that the server sends without end,
        // and whose size it does not tell.
        QString endlessFile;
        // How every folder listing (MLSD and LIST) is sent: "" as the folder
        // holds; "endless": made-up file lines without end; "dripped": such
        // lines one byte every `dripMs` milliseconds, without end.
        QString listing;
        int dripMs = 900;
    };

    FtpTestServer();
    explicit FtpTestServer(const Options &options);
    ~FtpTestServer();

    // False when python3 with pyftpdlib is not installed or the server did
    // not answer; `why` tells which.
    bool running() const { return m_running; }
    QString why() const { return m_why; }

    int port() const { return m_port; }
    QString root() const { return m_root.path(); }
    static QString user() { return QStringLiteral("tester"); }
    static QString password() { return QStringLiteral("s3cr\u00e9t pass"); }

    // A file (or folder) below the server's root.
    QString path(const QString &relative) const;
    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;

    // Ends the server at once (a dropped connection for the client).
    void kill();
    // Starts the server again over the same root, on the same port where it
    // is still free (port() tells); false when it does not answer.
    bool restart();

    // A port on 127.0.0.1 that nothing listens on.
    static int refusedPort();

private:
    void launch(int port);

    Options m_options;
    QString m_python;
    QString m_script;
    QTemporaryDir m_root;
    QTemporaryDir m_scriptDir;
    QProcess m_process;
    int m_port = 0;
    bool m_running = false;
    QString m_why;
};

} // namespace TestSupport
