// Links: platform
// An MLSD listing of 100,000 entries parsed with the servers' times
// ("modify=") and without them: the times should cost no more than the rest
// of an entry. Medians of the rounds.
//   bench_ftp_listing [rounds]     (default 9)
#include "platform/ftp/FtpListing.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray listing(bool withTimes)
{
    QByteArray reply;
    for (int i = 0; i < 100000; ++i) {
        if (withTimes)
            reply += "modify=20240305101112;";
        reply += "perm=r;size=" + QByteArray::number(i) + ";type=file; file" + QByteArray::number(i) + ".htm\r\n";
    }
    return reply;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const QByteArray withTimes = listing(true);
    const QByteArray withoutTimes = listing(false);
    std::vector<double> timed;
    std::vector<double> untimed;
    for (int round = 0; round < rounds; ++round) {
        for (const bool times : {true, false}) {
            QElapsedTimer clock;
            clock.start();
            const auto entries = FtpListing::parseMlsd(times ? withTimes : withoutTimes);
            (times ? timed : untimed).push_back(clock.nsecsElapsed() / 1e6);
            if (entries.size() != 100000u)
                return 1;
        }
    }
    std::printf("MLSD listing of 100000 entries, %d rounds (medians)\n", rounds);
    std::printf("  with times     %8.1f ms\n", median(timed));
    std::printf("  without times  %8.1f ms\n", median(untimed));
    std::printf("  ratio          %8.2f\n", median(timed) / median(untimed));
    return 0;
}
