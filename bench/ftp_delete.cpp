// Links: ftp core platform
// Selects 1,000 files of a folder in the FTP browser and deletes them (the
// refresh of the view included), beside the curl command sending the same
// 1,000 DELE commands over one connection to the same server, in the same
// run, and prints the times.
//
//   bench_ftp_delete [files] [rounds]
//
// Needs python3 with pyftpdlib (the server) and the curl command.

#include "ftp/FtpAccounts.h"
#include "ftp/FtpHost.h"
#include "ftp/frmFTP.h"
#include "platform/ListView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include "FtpBench.h"

#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

using namespace FtpBench;

namespace {

// The editor around the browser: a delete opens nothing and reports nothing.
class QuietEditor : public Dalvex::FtpHost
{
public:
    // Every hook here does nothing or returns a fixed answer: nothing is opened or closed, uploads
    // are allowed, and every icon name is the same constant.
    bool OpenFtpDownloadedText(const QByteArray &, const QString &, const QString &, const QString &) override
    {
        return false;
    }
    bool OpenFtpLocalCopy(const QString &, const QString &, const QString &, const QString &) override { return false; }
    bool MayUploadDocumentText(int, const QString &, QByteArray &) override { return true; }
    bool CloseUploadedDocument(int) override { return false; }
    void UpdateViewModeMenus(bool, int) override {}
    void PutStatus(const QString &, bool, bool) override {}
    QString FileIcon(const QString &) const override { return QStringLiteral("text"); }
};

// Writes count two-byte files named file0000, file0001 and so on, four digits zero-padded, the
// same names runCurl's DELE commands use.
void makeFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/file%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write("x\n");
    }
}

// Counts only regular files in the server's local folder, which shows whether the deletions really
// happened.
int filesIn(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

// curl reads its login and the commands from a config on stdin; -I keeps it
// from listing the folder after the commands.
double runCurl(int port, int count)
{
    // The login line comes first, then one quote line per file, each a DELE of a path under the
    // server root.
    QByteArray config = QStringLiteral("user = \"%1:%2\"\n").arg(kUser, kPassword).toUtf8();
    for (int i = 0; i < count; ++i)
        config += QStringLiteral("quote = \"DELE /dir/file%1.txt\"\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    QProcess curl;
    QElapsedTimer timer;
    // The timer starts before curl is launched, so its start-up, login and TLS attempt count in
    // its time.
    timer.start();
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-K"), QStringLiteral("-"), QStringLiteral("-s"), QStringLiteral("-I"),
                QStringLiteral("--ssl"), QStringLiteral("ftp://127.0.0.1:%1/").arg(port)});
    curl.write(config);
    curl.closeWriteChannel();
    curl.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is chosen only when no platform is set and there is no X display, so under a
    // desktop session the browser shows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    // The browser's home, where the account record is written, lies in the temporary folder.
    qputenv("DALVEX_HOME", work.filePath(QStringLiteral("home")).toUtf8());
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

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
    // The server serves root on the chosen port with the one login that both clients use.
    server.start(QStringLiteral("/usr/bin/python3"), {script, QString::number(port), root, kUser, kPassword});
    if (!server.waitForStarted() || !waitForServer(port)) {
        std::fprintf(stderr, "The FTP server (python3 with pyftpdlib) did not start.\n");
        return 1;
    }
    WriteAccountRecord(QStringLiteral("bench"), QStringLiteral("127.0.0.1"), kUser, kPassword, false, port);

    const QString folder = root + QStringLiteral("/dir");
    QuietEditor editor;
    std::vector<double> browserTimes, curlTimes;
    bool allGone = true;
    // Each round recreates the files and deletes them through the browser, then recreates them and
    // deletes them with curl, so both face the same count of fresh files.
    for (int round = 0; round < rounds; ++round) {
        makeFiles(folder, count);
        frmFTP *browser = frmFTP::instance(editor);
        browser->cmdOpen->setText(QStringLiteral("&Open"));
        browser->cmdConnect_Click();
        // Connecting and opening the dir node happen before the timer starts; only select all,
        // delete and the refresh that follows are timed.
        browser->tvMain_NodeClick(browser->nodeByKey(QStringLiteral("//dir")));
        QElapsedTimer timer;
        timer.start();
        browser->lstMain->selectAll();
        browser->tbMain_ButtonClick(QStringLiteral("delete"));
        browserTimes.push_back(timer.nsecsElapsed() / 1e9);
        // allGone stays true only if every round emptied the folder, and for the browser also left
        // its list empty after the refresh.
        allGone = allGone && filesIn(folder) == 0 && browser->lstMain->topLevelItemCount() == 0;
        // The browser is unloaded at the end of each round, so none outlives its round.
        frmFTP::UnloadBrowser();

        makeFiles(folder, count);
        curlTimes.push_back(runCurl(port, count));
        allGone = allGone && filesIn(folder) == 0;
    }
    server.kill();
    server.waitForFinished();

    std::printf("Deleting %d files of a folder over loopback; median of %d rounds\n", count, rounds);
    std::printf("  browser (select all, delete, refresh) %7.3f s\n", median(browserTimes));
    std::printf("  curl (login and %d DELE)            %7.3f s\n", count, median(curlTimes));
    // A ratio above 1 means the browser takes longer than curl for the same number of deletions.
    std::printf("  ratio %.2f; every file deleted: %s\n", median(browserTimes) / median(curlTimes),
                allGone ? "yes" : "NO");
    return 0;
}
