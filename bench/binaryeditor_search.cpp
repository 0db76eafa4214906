// Links: binaryeditor platform
// Timings of the binary editor's searches over a 100 MB buffer of random
// bytes (fixed seed), each run through the routine "Find Next" runs, beside
// glibc memmem over the same buffer for the same bytes (the floor):
//  - a hex search for an absent 6-byte pattern;
//  - the exact-case and the caseless character search for an absent text;
//  - a hex search whose only hit lies in the last page;
//  - the exact-case and the caseless search for "a" x 2000 then "b" over a
//    buffer of "a" alone, where each start repeats most of the text.
#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/frmMain.h"
#include "platform/DialogSeam.h"
#include "platform/ScriptedDialogProvider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Tarvik;

namespace {

ScriptedDialogProvider *answers = nullptr;

double bestOf(int runs, const std::function<void()> &step)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed() / 1.0e6);
    }
    return best;
}

void report(const char *what, double ms, double floorMs, double megabytes)
{
    std::printf("%-34s %8.2f ms (%5.2f GB/s)  floor memmem %8.2f ms (%5.2f GB/s)  ratio %.2f\n", what, ms,
                megabytes / 1024.0 / (ms / 1000.0), floorMs, megabytes / 1024.0 / (floorMs / 1000.0), ms / floorMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("DALVEX_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    QApplication app(argc, argv);
    auto provider = std::make_unique<ScriptedDialogProvider>();
    answers = provider.get();
    Dialogs::install(std::move(provider));

    const qsizetype size = 100 * 1024 * 1024;
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    // The patterns, made absent where they must be.
    const QByteArray hex6 = QByteArray::fromHex("A1B2C3D4E5F6");
    const QByteArray text6("QzXwVy");
    auto scrub = [&](const QByteArray &pattern) {
        for (;;) {
            void *at = memmem(bytes.data(), size_t(size), pattern.constData(), size_t(pattern.size()));
            if (!at)
                return;
            *static_cast<char *>(at) ^= 0x01;
        }
    };
    scrub(hex6);
    scrub(text6);
    scrub(QByteArray("QZXWVY"));
    scrub(QByteArray("qzxwvy"));
    const QString path = home.path() + QStringLiteral("/random.bin");
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != size)
            return 1;
    }
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    if (!window.startUp({path}))
        return 2;
    BinaryEditorState &s = window.state();
    const char *data = s.FileData.constData();
    const double mb = size / (1024.0 * 1024.0);
    const int runs = 5;

    auto searchOnce = [&](const QString &text, bool hex, bool exact, bool expectEnd) {
        window.setSearchHex(hex);
        window.setSearchText(text);
        window.setSearchCaseSensitive(exact);
        if (expectEnd)
            answers->expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Searched to end."));
        window.cmdSearchFromStart_Click();
    };
    auto floorFor = [&](const QByteArray &pattern) {
        return bestOf(runs, [&] {
            const void *volatile at = memmem(data, size_t(size), pattern.constData(), size_t(pattern.size()));
            (void)at;
        });
    };

    const double hexFloor = floorFor(hex6);
    const double hexMs = bestOf(runs, [&] { searchOnce(QStringLiteral("A1B2C3D4E5F6"), true, false, true); });
    report("hex, absent 6 bytes", hexMs, hexFloor, mb);

    const double textFloor = floorFor(text6);
    const double exactMs = bestOf(runs, [&] { searchOnce(QStringLiteral("QzXwVy"), false, true, true); });
    report("character exact, absent 6 chars", exactMs, textFloor, mb);
    const double caselessMs = bestOf(runs, [&] { searchOnce(QStringLiteral("QzXwVy"), false, false, true); });
    report("character caseless, absent 6 chars", caselessMs, textFloor, mb);

    // One hit, in the last page.
    QByteArray last = hex6;
    std::memcpy(s.FileData.data() + size - 100, last.constData(), size_t(last.size()));
    data = s.FileData.constData();
    const double lastFloor = floorFor(hex6);
    const double lastMs = bestOf(runs, [&] { searchOnce(QStringLiteral("A1B2C3D4E5F6"), true, false, false); });
    if (s.LastFoundPos != size - 99)
        return 3;
    report("hex, one hit in the last page", lastMs, lastFloor, mb);

    // Every start repeats all of the text but its last character.
    std::memset(s.FileData.data(), 'a', size_t(size));
    data = s.FileData.constData();
    const QString repeated = QString(QLatin1Char('a')).repeated(2000) + QLatin1Char('b');
    const double repeatedFloor = floorFor(repeated.toLatin1());
    const double repeatedExactMs = bestOf(2, [&] { searchOnce(repeated, false, true, true); });
    report("character exact, a x 2000 + b", repeatedExactMs, repeatedFloor, mb);
    const double repeatedCaselessMs = bestOf(2, [&] { searchOnce(repeated, false, false, true); });
    report("character caseless, a x 2000 + b", repeatedCaselessMs, repeatedFloor, mb);
    if (answers->pendingCount() != 0)
        return 4;
    return 0;
}
