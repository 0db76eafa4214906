// Links: binaryeditor platform
// Timings of moving through a 100 MB file with 16 x 32 pages, as key
// releases sent to the main window, beside ShowPage drawing the same pages:
//  - 1,000 PgDn releases in view mode;
//  - 1,000 Right releases in edit mode (each redraws the page).
#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Tarvik;

namespace {

// The time a run of steps took in all, and its slowest single step, in milliseconds.
struct Figures {
    double totalMs = 0;
    double worstMs = 0;
};

// Times count calls of step(i) as a whole and one by one; the total also counts the loop and the
// per-step timers, so it can exceed the sum of the single steps.
template <typename Step>
Figures timeEach(int count, Step step)
{
    Figures f;
    QElapsedTimer whole;
    whole.start();
    for (int i = 0; i < count; ++i) {
        QElapsedTimer one;
        one.start();
        step(i);
        f.worstMs = std::max(f.worstMs, one.nsecsElapsed() / 1.0e6);
    }
    f.totalMs = whole.nsecsElapsed() / 1.0e6;
    return f;
}

// sendEvent delivers the release at once, so the window's handling of it is over when this
// returns, and the timing around it covers the whole move.
void releaseKey(QWidget *window, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// Per-move figures divide the totals by count; the ratio compares totals, so 600 ms of moves
// against 300 ms of ShowPage prints 2.00.
void report(const char *what, const Figures &moves, const Figures &floor, int count)
{
    std::printf("%s: %.3f ms a move (worst %.2f ms), floor ShowPage %.3f ms (worst %.2f ms), "
                "ratio %.2f\n",
                what, moves.totalMs / count, moves.worstMs, floor.totalMs / count, floor.worstMs,
                moves.totalMs / floor.totalMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("DALVEX_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    QApplication app(argc, argv);

    const QString path = home.path() + QStringLiteral("/big.bin");
    {
        QByteArray bytes(100 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(42);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    frmMain window;
    window.setScreenWidthForFirstRun(1024); // 16 x 32 pages
    if (!window.startUp({path}))
        return 2;
    BinaryEditorState &s = window.state();
    // Only a 16 x 32 page keeps the figures comparable from run to run and with the header's
    // description, so any other shape stops the bench.
    if (s.CharsInRow != 16 || s.CharsInCol != 32)
        return 3;
    const int count = 1000;
    const int rounds = 3;

    // Warm the pages once.
    for (int i = 0; i < count; ++i)
        releaseKey(&window, Qt::Key_PageDown);

    // Each move is replayed as one ShowPage call on the page it showed.
    std::vector<std::int32_t> starts(count), marks(count);
    // Totals start at 1e30 so the first round always replaces them; the round with the smallest
    // total is kept, together with its own worst step.
    Figures pgdn{1e30, 0}, pgdnFloor{1e30, 0}, right{1e30, 0}, rightFloor{1e30, 0};
    for (int r = 0; r < rounds; ++r) {
        // Each round starts on the first page, so every round walks the same 1,000 pages.
        window.ShowFirstPage();
        const Figures moves = timeEach(count, [&](int i) {
            releaseKey(&window, Qt::Key_PageDown);
            starts[i] = s.pageStart;
        });
        // Count PgDn moves from start 1 end one page per move further: with 512-byte pages, 1 +
        // 1000 * 512 = 512001.
        if (s.pageStart != 1 + count * s.mPageSize)
            return 4;
        // The floor replays each page the moves showed, setting pageEnd as a full page after
        // pageStart.
        const Figures floor = timeEach(count, [&](int i) {
            s.pageStart = starts[i];
            s.pageEnd = s.pageStart + s.mPageSize - 1;
            window.ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
        });
        if (moves.totalMs < pgdn.totalMs)
            pgdn = moves;
        if (floor.totalMs < pgdnFloor.totalMs)
            pgdnFloor = floor;
    }
    report("PgDn, view mode", pgdn, pgdnFloor, count);

    for (int r = 0; r < rounds; ++r) {
        window.ShowFirstPage();
        // Clicked again when the round ends, so each round starts in the same mode.
        window.imgEdit_Click();
        const Figures moves = timeEach(count, [&](int i) {
            releaseKey(&window, Qt::Key_Right);
            starts[i] = s.pageStart;
            // The byte under the cursor after each move, replayed as the marked range of that
            // move's page.
            marks[i] = static_cast<std::int32_t>(window.byteUnderCell());
        });
        // 1,000 Right moves from the first byte must end on byte 1001.
        if (window.byteUnderCell() != 1 + count)
            return 5;
        const Figures floor = timeEach(count, [&](int i) {
            s.pageStart = starts[i];
            s.pageEnd = s.pageStart + s.mPageSize - 1;
            window.ShowPage(true, marks[i], marks[i], BinEditor::kRed, BinEditor::kYellow);
        });
        window.imgEdit_Click();
        if (moves.totalMs < right.totalMs)
            right = moves;
        if (floor.totalMs < rightFloor.totalMs)
            rightFloor = floor;
    }
    report("Right, edit mode", right, rightFloor, count);
    return 0;
}
