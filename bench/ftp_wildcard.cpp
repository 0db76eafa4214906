// Links: platform
// Times the FTP window's wildcard rule on names and patterns that make a
// backtracking matcher crawl: runs of one letter against patterns of many
// stars that end in a letter the name lacks. Each case runs in a child
// process of its own, stopped after a ceiling (default 10 s), so a slow
// matcher is reported as "over the ceiling" instead of holding the run.
//
//   bench_ftp_wildcard [ceiling-seconds]
#include "platform/ftp/FtpListing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <cstdio>

namespace {

struct Case {
    int letters;
    int stars;
};

const Case kCases[] = {{200, 5}, {255, 5}, {30, 10}};

// "*a*a...*b": `stars` stars, each but the last followed by an "a".
QString patternWith(int stars)
{
    QString pattern;
    for (int i = 0; i < stars - 1; ++i)
        pattern += QStringLiteral("*a");
    return pattern + QStringLiteral("*b");
}

// One case in this process; prints the milliseconds of one match.
int runCase(const Case &c)
{
    const QString name(c.letters, QLatin1Char('a'));
    const QString pattern = patternWith(c.stars);
    QElapsedTimer timer;
    timer.start();
    bool matched = FtpListing::matchesPattern(name, pattern);
    double ms = double(timer.nsecsElapsed()) / 1e6;
    if (ms < 10) {
        // Quick: the average of many matches.
        constexpr int kRepeats = 10000;
        timer.restart();
        for (int i = 0; i < kRepeats; ++i)
            matched = FtpListing::matchesPattern(name, pattern) || matched;
        ms = double(timer.nsecsElapsed()) / 1e6 / kRepeats;
    }
    std::printf("%.6f %d\n", ms, matched ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--case"))
        return runCase(kCases[args.at(2).toInt()]);
    const int ceilingSeconds = std::max(1, args.value(1, QStringLiteral("10")).toInt());

    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const Case &c = kCases[i];
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QString::number(i)});
        const bool finished = child.waitForFinished(ceilingSeconds * 1000);
        std::printf("%d x \"a\" against %s: ", c.letters, qPrintable(patternWith(c.stars)));
        if (!finished) {
            child.kill();
            child.waitForFinished(-1);
            std::printf("over %d s (stopped)\n", ceilingSeconds);
            continue;
        }
        const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
        std::printf("%.4f ms%s\n", fields.value(0).toDouble(),
                    fields.value(1).trimmed() == QLatin1String("1") ? " (matched: wrong)" : "");
    }
    return 0;
}
