// Links: binaryeditor platform
// Timings of the binary editor's heavy paths, against their floors:
//  - opening a 100 MB file (read, backup copy, text copy) beside a plain read
//    plus a plain copy of the same file: until the bytes can be shown, and
//    until the backup copy (made meanwhile) is complete;
//  - drawing 1,000 successive pages with ShowPage beside drawing the bare grid.
#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/FileOperations.h"
#include "binaryeditor/PagePainter.h"
#include "binaryeditor/UserQuestions.h"
#include "binaryeditor/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Tarvik;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Step>
double timeMs(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1.0e6;
}

// Answers nothing is asked of here.
struct SilentQuestions : UserQuestions {
    Answer askSaveChanges() override { return Answer::No; }
    bool askLoadCrashCopy(const QString &) override { return false; }
    std::optional<QString> chooseFileToOpen() override { return std::nullopt; }
    std::optional<QString> chooseSavePath(const QString &) override { return std::nullopt; }
    void reportError(const QString &op, int n, const QString &d) override
    {
        std::fprintf(stderr, "error %s %d %s\n", qPrintable(op), n, qPrintable(d));
    }
    void tellEmptyFile() override {}
    void tellFileNotFound() override {}
    void tellFileTooLarge() override {}
    void tellNotAFile(const QString &, const QString &) override {}
    bool askOpenCopyAfterInterruptedSave(const QString &, const QString &, bool) override { return false; }
    bool askReplaceChangedFile(const QString &) override { return false; }
    void tellEditedElsewhere(const QString &, const QString &) override {}
};

// The file operations without a window: nothing typed, no status bar.
struct NoWindow final : FileOperationsHost {
    void storeTypedValue() override {}
    void autoSaveStarting() override {}
    void autoSaveFinished() override {}
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("DALVEX_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    QApplication app(argc, argv);
    const int runs = 5;

    // A 100 MB file of random bytes, read once so the cache is warm.
    const QString path = home.path() + QStringLiteral("/big.bin");
    {
        QByteArray bytes(100 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(42);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly))
            in.readAll();
    }

    std::vector<double> floorTimes, openTimes, shownTimes;
    for (int i = 0; i < runs; ++i) {
        const QString copy = path + QStringLiteral(".copy");
        floorTimes.push_back(timeMs([&] {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            QFile::remove(copy);
            QFile::copy(path, copy);
        }));
        BinaryEditorState state;
        state.setPageShape(16, 32);
        SilentQuestions questions;
        NoWindow window;
        FileOperations files(state, questions, window);
        state.CmdFile = path;
        QElapsedTimer timer;
        timer.start();
        files.open();
        shownTimes.push_back(timer.nsecsElapsed() / 1.0e6);
        files.settleBackup();
        openTimes.push_back(timer.nsecsElapsed() / 1.0e6);
        if (state.FileSize != 100 * 1024 * 1024)
            return 2;
    }
    const double openFloor = median(floorTimes);
    const double open = median(openTimes);
    std::printf("open 100 MB: %.1f ms (floor: plain read + plain copy %.1f ms), ratio %.2f\n", open, openFloor,
                open / openFloor);
    const double shown = median(shownTimes);
    std::printf("open 100 MB until its bytes can be shown: %.1f ms, ratio to the floor %.2f\n", shown,
                shown / openFloor);

    // Pages: the largest page the settings offer, 32 x 32.
    const QString pagesPath = home.path() + QStringLiteral("/pages.bin");
    {
        QFile out(pagesPath);
        out.open(QIODevice::WriteOnly);
        QByteArray bytes(1024 * 1001, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        out.write(bytes);
    }
    frmMain window;
    window.setScreenWidthForFirstRun(1920);
    if (!window.startUp({pagesPath}))
        return 3;
    BinaryEditorState &s = window.state();
    const int pages = 1000;
    std::vector<double> showTimes, gridTimes;
    for (int r = 0; r < runs; ++r) {
        showTimes.push_back(timeMs([&] {
            for (int p = 0; p < pages; ++p) {
                s.pageStart = 1 + p * s.mPageSize;
                s.pageEnd = s.pageStart + s.mPageSize - 1;
                window.ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
            }
        }));
        BinEditor::PagePainter painter;
        painter.setFont(s.ViewFont);
        BinEditor::PagePictures pictures;
        pictures.hex = QImage(window.layoutResult().hexPane.size(), QImage::Format_RGB32);
        pictures.chr = QImage(window.layoutResult().chrPane.size(), QImage::Format_RGB32);
        const auto bareGrids = [&] {
            for (int p = 0; p < pages; ++p) {
                s.pageStart = 1 + p * s.mPageSize;
                s.pageEnd = s.pageStart + s.mPageSize - 1;
                painter.paintBareGrid(s, pictures);
            }
        };
        // Once untimed: the painter lays out a value's texts when it first
        // draws it, as the window's painter (timed above) already did.
        bareGrids();
        gridTimes.push_back(timeMs(bareGrids));
    }
    const double show = median(showTimes) / pages;
    const double grid = median(gridTimes) / pages;
    std::printf("page %dx%d: ShowPage %.3f ms (floor: bare grid %.3f ms), ratio %.2f\n", s.CharsInRow, s.CharsInCol,
                show, grid, show / grid);
    return 0;
}
