// Downloads and uploads a 100 MB text file over loopback through the FTP
// session of the editor and through the curl command, in the same run, the
// same ASCII mode and the same TLS attempt, and prints the times.
//
//   bench_ftp_transfer [megabytes] [rounds]
//
// Needs python3 with pyftpdlib (the server) and the curl command.

#include "platform/ftp/FtpSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include "FtpBench.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace FtpBench;

namespace {

// curl reads its login from a config on stdin, so no password shows in a
// process listing.
double runCurl(const QStringList &arguments)
{
    // The timer starts before curl is launched, and the login line is written and stdin closed
    // before waiting, so the time covers curl's start-up, login and transfer.
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-K"), QStringLiteral("-")} + arguments);
    curl.write(QStringLiteral("user = \"%1:%2\"\n").arg(kUser, kPassword).toUtf8());
    curl.closeWriteChannel();
    curl.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // A non-zero exit is only reported with curl's stderr; the time is still returned and counted.
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Size in MiB and round count are at least 1; an argument that does not parse gives 0 and
    // becomes 1.
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("root"));
    QDir().mkpath(root);
    const QString script = work.filePath(QStringLiteral("server.py"));
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write(kServer);
    }
    const int port = freePort();
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {script, QString::number(port), root, kUser, kPassword});
    if (!server.waitForStarted() || !waitForServer(port)) {
        std::fprintf(stderr, "The FTP server (python3 with pyftpdlib) did not start.\n");
        return 1;
    }

    // A text file of LF lines, as a Linux editor writes it.
    const QString source = work.filePath(QStringLiteral("source.txt"));
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QByteArray block;
        // Rows are added until the block holds at least 1 MiB; cutting it to 1 MiB minus one byte
        // and adding a newline makes it exactly 1 MiB, ending on a line ending, so the file is
        // exactly megabytes MiB of LF lines.
        for (int i = 0; block.size() < 1024 * 1024; ++i)
            block += "<tr><td class=\"cell\">" + QByteArray::number(i) + "</td><td>text of the row</td></tr>\n";
        block.truncate(1024 * 1024 - 1);
        block += '\n';
        for (int i = 0; i < megabytes; ++i)
            file.write(block);
    }
    // The server's copy is what both downloads fetch; the local source is what both upload.
    QFile::copy(source, root + QStringLiteral("/big.txt"));
    const QString base = QStringLiteral("ftp://127.0.0.1:%1/").arg(port);
    const QString sink = work.filePath(QStringLiteral("sink.txt"));

    // Download and upload times in seconds, the FtpSession and curl kept in separate lists.
    std::vector<double> standInDown, curlDown, standInUp, curlUp;
    for (int round = 0; round < rounds; ++round) {
        {
            // The session is made inside the block, so it is destroyed before curl runs.
            FtpSession session;
            QElapsedTimer timer;
            // The FtpSession time includes login and writing every chunk to the sink file.
            timer.start();
            session.open(QStringLiteral("127.0.0.1"), port, kUser, kPassword);
            QFile out(sink);
            out.open(QIODevice::WriteOnly);
            // The callback writes each received chunk and returns whether all of its bytes were
            // written.
            const auto result = session.download(QStringLiteral("big.txt"), [&out](const char *data, qint64 size) {
                return out.write(data, size) == size;
            });
            out.close();
            standInDown.push_back(timer.nsecsElapsed() / 1e9);
            if (!result.ok)
                std::fprintf(stderr, "download failed: %d\n", result.error);
        }
        // -B makes curl transfer in ASCII mode, as the header asks; it writes over the same sink
        // file.
        curlDown.push_back(runCurl({QStringLiteral("-s"), QStringLiteral("-B"), QStringLiteral("--ssl"),
                                    base + QStringLiteral("big.txt"), QStringLiteral("-o"), sink}));
        {
            FtpSession session;
            QElapsedTimer timer;
            timer.start();
            // The session's upload time includes reading the whole source into memory before
            // login, while curl reads the file itself.
            QFile in(source);
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            session.open(QStringLiteral("127.0.0.1"), port, kUser, kPassword);
            // Different target names keep both uploads on the server for the size check.
            const auto result = session.upload(QStringLiteral("up-standin.txt"), bytes);
            standInUp.push_back(timer.nsecsElapsed() / 1e9);
            if (!result.ok)
                std::fprintf(stderr, "upload failed: %d\n", result.error);
        }
        curlUp.push_back(runCurl({QStringLiteral("-s"), QStringLiteral("-B"), QStringLiteral("--ssl"),
                                  QStringLiteral("-T"), source, base + QStringLiteral("up-curl.txt")}));
    }
    server.kill();
    server.waitForFinished();

    // Only sizes are compared: equal sizes mean both uploads came out the same length after the
    // ASCII-mode transfer, not that the contents match.
    const bool same = QFile(root + QStringLiteral("/up-standin.txt")).size()
                      == QFile(root + QStringLiteral("/up-curl.txt")).size();
    std::printf("FTP transfer of %d MB over loopback, ASCII mode, TLS tried; median of %d rounds\n", megabytes, rounds);
    std::printf("  download  stand-in %7.3f s   curl %7.3f s   ratio %.2f\n", median(standInDown), median(curlDown),
                median(standInDown) / median(curlDown));
    std::printf("  upload    stand-in %7.3f s   curl %7.3f s   ratio %.2f\n", median(standInUp), median(curlUp),
                median(standInUp) / median(curlUp));
    std::printf("  uploaded files %s\n", same ? "have the same size" : "DIFFER in size");
    return 0;
}
