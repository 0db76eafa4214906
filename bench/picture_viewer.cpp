// The picture viewer, warm cache, in one run:
//   (a) a 6000 x 4000 JPEG and a 4000 x 3000 PNG through OpenDocumentFile
//       until the viewer has painted, beside QImageReader decoding the same
//       file (the floor);
//   (b) OpenDocumentFile of a 50 MB text file with the viewer loaded hidden
//       (as after start-up: it refuses the file) and with none loaded (the
//       content check only), and the test's own cost;
//   (c) the 6000 x 4000 picture at 500 %: 20 zoom-out steps and 20 zoom-in
//       steps, the longest repaint of the viewer and how much the process's
//       memory grows.
// Run: bench_picture_viewer [folder for the files]   (offscreen by default)
#include "BenchHome.h"

#include "core/Forms.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/PictureLoader.h"
#include "platform/ProgramFolder.h"
#include "webdesign/PictureImage.h"
#include "webdesign/frmPic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

namespace {

// Handles pending events, then delivers the deferred deletions that deleteLater posted, then
// handles events again so anything those deletions posted is also done; the runs call it so
// unloaded forms are really gone before the next timing starts.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Takes the values by copy and sorts them; the middle index is size / 2, so five values give the
// third smallest and an even count gives the upper of the two middle ones; an empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Nanoseconds since the timer started, less the optional offset, as milliseconds: 2,500,000 ns
// gives 2.5 ms.
double milliseconds(const QElapsedTimer &timer, qint64 from = 0)
{
    return double(timer.nsecsElapsed() - from) / 1e6;
}

// A photograph-like picture: gradients with noise, so decoding does real work.
void writePicture(const QString &path, QSize size, const char *format)
{
    // RGB32 keeps four bytes per pixel, which is why each scan line can be read as an array of
    // QRgb below.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(0.5, QColor(220, 200, 120));
    gradient.setColorAt(1, QColor(40, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    // A fixed seed gives the same noise on every run; bounded(24) yields 0 to 23, so the offset
    // runs from -12 to 11, is added alike to all three channels and is clamped to 0..255.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(24)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                           qBound(0, qBlue(p) + noise, 255));
        }
    }
    // A failed save is only reported; the run goes on with whatever is on disk.
    if (!image.save(path, format, 90))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Appends CRLF-ended lines until the size is reached; the extra 100 bytes reserved cover the last
// line's overshoot, and truncate then cuts that line mid-way so the file is exactly size bytes.
void writeText(const QString &path, qsizetype size)
{
    QByteArray text;
    text.reserve(size + 100);
    int line = 0;
    while (text.size() < size)
        text += "    <p class=\"row\">Line " + QByteArray::number(line++) + ": the quick brown fox jumps.</p>\r\n";
    text.truncate(size);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Reads the whole file in 1 MiB chunks so the timings below run with the file already in the
// system's cache; an empty read ends the loop at the end of the file or on an error.
void warm(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        while (!file.read(1 << 20).isEmpty()) {}
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets every event, paints included, still reach the widget; the filter only
    // counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Times building the reader and decoding the whole picture; the time is returned even when the
// read fails.
double floorDecode(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        std::fprintf(stderr, "floor could not read %s\n", qPrintable(path));
    return milliseconds(timer);
}

// The timer starts before the open, so the result covers opening, creating or finding the viewer
// and its first paint; with no viewer loaded afterwards it returns 0.
double openPictureUntilPainted(frmMain &main, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QString name = path;
    OpenDocumentFile(&main, name);
    frmPic *viewer = frmPic::loaded();
    if (!viewer) {
        std::fprintf(stderr, "no viewer for %s\n", qPrintable(path));
        return 0;
    }
    PaintCounter counter;
    viewer->imgMain()->installEventFilter(&counter);
    // Waits in 5 ms event slices for the first paint of the picture widget, giving up after 60
    // seconds.
    while (counter.paints == 0 && timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double elapsed = milliseconds(timer);
    viewer->imgMain()->removeEventFilter(&counter);
    return elapsed;
}

// Unloads every window in the main window's MDI area, then settles so their deletions have
// happened before the next open.
void closeDocuments(frmMain &main)
{
    for (QMdiSubWindow *window : main.mdiArea()->subWindowList())
        Forms::unload(window);
    settle();
}

double openText(frmMain &main, const QString &path, bool withViewer)
{
    // With the viewer wanted it is loaded before the timer starts; otherwise any loaded viewer is
    // unloaded so the open finds none.
    if (withViewer)
        frmPic::load(&main); // loaded hidden, as after start-up
    else
        Forms::unload(frmPic::loaded());
    QElapsedTimer timer;
    timer.start();
    QString name = path;
    OpenDocumentFile(&main, name);
    // Only the open is timed; closing the documents afterwards is outside the measurement.
    const double elapsed = milliseconds(timer);
    closeDocuments(main);
    return elapsed;
}

// Reads the process's status file (Linux) and finds the first line that starts with the field,
// e.g. "VmRSS:    123456 kB": the text after the field, trimmed and cut at the first space, gives
// 123456; a missing file or field gives 0.
long residentKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    useBenchHome(home);
    QApplication app(argc, argv);
    ProgramFolder::prepare();
    // The first argument names the folder for the files; without it they go under the temporary
    // home and are removed with it when main returns.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : home.path() + QStringLiteral("/files");
    QDir().mkpath(folder);

    const QString jpeg = folder + QStringLiteral("/photo.jpg");
    const QString png = folder + QStringLiteral("/scan.png");
    const QString text = folder + QStringLiteral("/large.txt");
    std::printf("writing the files...\n");
    std::fflush(stdout);
    writePicture(jpeg, QSize(6000, 4000), "jpeg");
    writePicture(png, QSize(4000, 3000), "png");
    writeText(text, 50 * 1024 * 1024);
    for (const QString &path : {jpeg, png, text})
        warm(path);

    // The main window as the start-up loads it.
    EditorStartup startup;
    if (const auto failure = startup.loadMainWindow()) {
        std::printf("the main window did not load: %s\n", qPrintable(failure->description));
        return 1;
    }
    frmMain *main = startup.mainWindow();
    main->resize(1200, 800);
    main->show();
    settle();

    // (a) Pictures through the editor's open, beside the decoder alone.
    std::printf("(a) picture open until painted (median of 5), floor QImageReader::read\n");
    for (const QString &path : {jpeg, png}) {
        // One untimed decode and one untimed open first, so the timed rounds start warm and the
        // viewer already exists.
        floorDecode(path);
        openPictureUntilPainted(*main, path);
        std::vector<double> floors, opens;
        // Decode and open alternate within each round so a drift in the machine's speed touches
        // both alike.
        for (int i = 0; i < 5; ++i) {
            floors.push_back(floorDecode(path));
            opens.push_back(openPictureUntilPainted(*main, path));
            settle();
        }
        const double floor = median(floors);
        const double open = median(opens);
        // The ratio is the open's median over the decode's median; the goal lets the open cost at
        // most 30 % more than decoding alone.
        std::printf("    %-10s open %8.1f ms   floor %8.1f ms   ratio %.2f (goal <= 1.30)\n",
                    qPrintable(QFileInfo(path).fileName()), open, floor, open / floor);
    }
    Forms::unload(frmPic::loaded());
    settle();

    // (b) A large text file with the picture test and without it.
    std::printf("(b) 50 MB text file through OpenDocumentFile (median of 5)\n");
    // One untimed run of each kind before the timed ones.
    openText(*main, text, true);
    openText(*main, text, false);
    std::vector<double> withTest, skipped;
    for (int i = 0; i < 5; ++i) {
        withTest.push_back(openText(*main, text, true));
        skipped.push_back(openText(*main, text, false));
    }
    // The difference is what a loaded viewer adds to opening the text file.
    std::printf("    viewer loaded %8.1f ms   none loaded %8.1f ms   difference %+.2f ms\n", median(withTest),
                median(skipped), median(withTest) - median(skipped));
    // The test alone, many times: a loaded viewer refusing the file (and
    // unloading), and the content check that decides whether to make one.
    std::vector<double> refusals, checks;
    // Each pass loads a viewer and times only its refusal of the text file; settle lets the
    // viewer's unloading finish, then the content check is timed on its own.
    for (int i = 0; i < 200; ++i) {
        frmPic *viewer = frmPic::load(main);
        QElapsedTimer timer;
        timer.start();
        viewer->ShowImage(text);
        refusals.push_back(milliseconds(timer));
        settle();
        timer.restart();
        PictureLoader::formatOfFile(text);
        checks.push_back(milliseconds(timer));
    }
    std::printf("    the test alone: loaded viewer refusing %.3f ms, content check without a viewer %.3f ms "
                "(goal < 1 ms)\n",
                median(refusals), median(checks));

    // (c) Zoom steps on the large picture at 500 %.
    std::printf("(c) 6000 x 4000 at 500 %%, viewer 1280 x 800\n");
    frmPic *viewer = frmPic::load(main);
    viewer->resize(1280, 800);
    viewer->ShowImage(jpeg);
    settle();
    // Triggers the seventh item of the menu named mnuZ, taken here as the 500 % zoom, then
    // repaints at once so that first costly paint is kept out of the step timings.
    main->menuElement(QStringLiteral("mnuZ"), 6)->trigger();
    viewer->repaint();
    settle();
    // Memory is sampled only after the picture is shown at 500 %, so the growth printed is that of
    // the zoom steps alone.
    const long before = residentKilobytes("VmRSS:");
    // Bytes of the decoded picture in KB: at four bytes per pixel, 6000 x 4000 is 96,000,000
    // bytes, or 93,750 KB.
    const long decodedKb = long(viewer->imgMain()->picture().sizeInBytes() / 1024);
    for (const char *direction : {"zoom-out", "zoom-in"}) {
        double longest = 0;
        double total = 0;
        for (int step = 0; step < 20; ++step) {
            // Comparing a QByteArray with the literal compares the text, not the pointers.
            if (QByteArray(direction) == "zoom-out")
                viewer->cmdSizeDown()->click();
            else
                viewer->cmdSizeUp()->click();
            QElapsedTimer timer;
            timer.start();
            // The click only changes the zoom; the synchronous repaint right after it is what is
            // timed, and settle stays outside the measurement.
            viewer->repaint();
            const double paint = milliseconds(timer);
            longest = std::max(longest, paint);
            total += paint;
            settle();
        }
        // The mean is the total over the 20 steps; 16 ms is about one frame at 60 frames a second.
        std::printf("    20 %s steps: longest repaint %.2f ms, mean %.2f ms (goal < 16 ms)\n", direction, longest,
                    total / 20);
    }
    const long after = residentKilobytes("VmRSS:");
    // The goal is half the decoded size: for 93,750 KB that is 45.8 MB of growth against 91.6 MB
    // decoded.
    std::printf("    memory: resident %+.1f MB over the steps (goal < %.1f MB, half the decoded %.1f MB)\n",
                (after - before) / 1024.0, decodedKb / 2048.0, decodedKb / 1024.0);

    // Unloads the viewer before deleting the main window, then settles so deferred deletions run
    // while the application still exists.
    Forms::unload(frmPic::loaded());
    delete main;
    settle();
    // Returns 0 whether or not the goals were met; the figures are only printed.
    return 0;
}
