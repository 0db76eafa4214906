// Opening documents against the bare source view, warm cache, in one run:
//   99 files of 100 KB opened and closed through OpenDocumentFile, beside 99
//   bare source views loading the same files (OpenFile);
//   one 50 MB file through OpenDocumentFile, beside a bare view's OpenFile.
// For reference it also times bare views that get the editor settings.
// Run: bench_documents_open [folder for the files]   (offscreen by default)
#include "core/EditorSettings.h"
#include "core/Forms.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Dalvex;

namespace {

// Appends HTML-like lines ending in CRLF until the text reaches size, then cuts it to exactly size
// bytes, so the last line may stop partway; seed goes into every line, so each file's text
// differs.
QByteArray textOfSize(qsizetype size, int seed)
{
    QByteArray text;
    text.reserve(size + 100);
    int line = 0;
    while (text.size() < size) {
        text += "    <p class=\"row\">Line " + QByteArray::number(line++) + " of file " + QByteArray::number(seed)
                + ": the quick brown fox jumps over the lazy dog.</p>\r\n";
    }
    text.truncate(size);
    return text;
}

// A failed open or short write is only reported; the run goes on, and the timings then cover a
// missing or short file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Reads the whole file once and discards it, so the later timed opens read from the operating
// system's cache rather than the disk.
void warm(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.readAll();
}

// Runs pending events, then explicitly delivers pending deferred deletions (from deleteLater),
// then runs the events those deletions posted, so closed windows and views are gone before a timer
// is read.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Opens every file as a document and keeps them all open, then unloads every MDI subwindow through
// Forms::unload; the returned milliseconds cover both halves.
double openAndCloseDocuments(frmMain &main, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<double> each;
    // Each open is timed on its own while the earlier documents stay open, so the list shows
    // whether opening slows as windows pile up.
    for (const QString &name : files) {
        const qint64 before = timer.nsecsElapsed();
        QString path = name;
        OpenDocumentFile(&main, path);
        each.push_back(double(timer.nsecsElapsed() - before) / 1e6);
    }
    // More than 20 files keeps the first ten and last ten apart; with 99 files it compares opens 0
    // to 9 with 89 to 98, and the three-file warm-up prints nothing.
    if (files.size() > 20) {
        double first = 0, last = 0;
        for (int i = 0; i < 10; ++i) {
            first += each[i];
            last += each[each.size() - 1 - i];
        }
        std::printf("  (first ten opens %.1f ms, last ten %.1f ms)\n", first, last);
    }
    // Settling before reading opened counts the work queued by the opens as opening, not closing.
    settle();
    const double opened = double(timer.nsecsElapsed()) / 1e6;
    for (QMdiSubWindow *window : main.mdiArea()->subWindowList())
        Forms::unload(window);
    settle();
    const double total = double(timer.nsecsElapsed()) / 1e6;
    if (files.size() > 10)
        std::printf("  (open %.1f ms, close %.1f ms)\n", opened, total - opened);
    return total;
}

// Every view stays alive until all files are loaded, so as many views exist at once as documents
// do in openAndCloseDocuments; clearing them destroys them inside the timed span.
double loadIntoBareViews(const QStringList &files, bool withSettings = false)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<SourceView>> views;
    for (const QString &path : files) {
        views.push_back(std::make_unique<SourceView>());
        // The settings go onto the view before the file is loaded, so the load happens with them
        // in force.
        if (withSettings)
            ApplyEditorSettings(*views.back());
        views.back()->OpenFile(path);
    }
    views.clear();
    settle();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The same number of bare views, each in a maximised MDI window of its own,
// opened and closed like the documents: what Qt's windows cost by themselves.
double loadIntoMdiWindows(QMdiArea &area, const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<double> each;
    for (const QString &path : files) {
        const qint64 before = timer.nsecsElapsed();
        auto *view = new SourceView;
        view->OpenFile(path);
        QMdiSubWindow *window = area.addSubWindow(view);
        // With WA_DeleteOnClose the close at the end destroys each subwindow together with the
        // view it holds, so no window outlives the timed span.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showMaximized();
        area.setActiveSubWindow(window);
        view->setFocus();
        each.push_back(double(timer.nsecsElapsed() - before) / 1e6);
    }
    if (files.size() > 20) {
        double first = 0, last = 0;
        for (int i = 0; i < 10; ++i) {
            first += each[i];
            last += each[each.size() - 1 - i];
        }
        std::printf("  (bare MDI: first ten opens %.1f ms, last ten %.1f ms)\n", first, last);
    }
    settle();
    for (QMdiSubWindow *window : area.subWindowList())
        window->close();
    settle();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // DALVEX_HOME and XDG_CONFIG_HOME point into the temporary folder before QApplication is made,
    // keeping the run's program and settings folders there.
    QTemporaryDir home;
    qputenv("DALVEX_HOME", (home.path() + QStringLiteral("/program")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    ProgramFolder::prepare();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : home.path() + QStringLiteral("/files");
    QDir().mkpath(folder);

    QStringList small;
    for (int i = 0; i < 99; ++i) {
        // Names run file00 to file98, two digits zero-padded, each file built with its own seed.
        const QString path = QStringLiteral("%1/file%2.htm").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        writeFile(path, textOfSize(100 * 1024, i));
        small << path;
    }
    const QString large = folder + QStringLiteral("/large.txt");
    // The large file comes from the same generator with seed 0, as one 50 MB text.
    writeFile(large, textOfSize(50 * 1024 * 1024, 0));
    for (const QString &path : small)
        warm(path);
    warm(large);

    auto *main = new frmMain({});
    main->MDIForm_Load();
    // The main window gets a fixed 1200 by 800 size and is shown before any timing, so documents
    // open into a visible MDI area of known size.
    main->resize(1200, 800);
    main->show();
    settle();

    // One round of each first, so neither pays for first-use costs.
    loadIntoBareViews(small.mid(0, 3));
    openAndCloseDocuments(*main, small.mid(0, 3));

    // All rounds work on the same 99 warm files in this order: bare views, bare views with
    // settings, documents, then bare MDI windows.
    const double floorSmall = loadIntoBareViews(small);
    const double settingsSmall = loadIntoBareViews(small, true);
    const double documentsSmall = openAndCloseDocuments(*main, small);
    QMdiArea bareArea;
    // The bare area takes the size of the editor's MDI area, so maximised windows come out the
    // same size in both.
    bareArea.resize(main->mdiArea()->size());
    bareArea.show();
    loadIntoMdiWindows(bareArea, small.mid(0, 3));
    const double mdiSmall = loadIntoMdiWindows(bareArea, small);
    // The same inside a main window with a menu bar, where a maximised
    // window's buttons move into the menu bar.
    QMainWindow bareMain;
    bareMain.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open"));
    auto *framedArea = new QMdiArea;
    bareMain.setCentralWidget(framedArea);
    bareMain.resize(main->size());
    bareMain.show();
    loadIntoMdiWindows(*framedArea, small.mid(0, 3));
    const double framedSmall = loadIntoMdiWindows(*framedArea, small);

    QElapsedTimer timer;
    timer.start();
    {
        // The bare view lives in this block, so its destruction falls inside the timed span.
        SourceView view;
        view.OpenFile(large);
    }
    settle();
    const double floorLarge = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    QString path = large;
    // The large document stays open after its timing; it is unloaded with the rest at the end,
    // outside any timer.
    OpenDocumentFile(main, path);
    settle();
    const double documentLarge = double(timer.nsecsElapsed()) / 1e6;

    // Each ratio divides a documents time by a bare time, so 1.00 means opening as documents costs
    // nothing beyond the source view itself.
    std::printf("99 x 100 KB: OpenDocumentFile open+close %.1f ms, bare OpenFile %.1f ms, ratio %.2f\n", documentsSmall,
                floorSmall, documentsSmall / floorSmall);
    std::printf("             (bare views with the editor settings applied: %.1f ms)\n", settingsSmall);
    std::printf("             (bare views in maximised MDI windows, shown: %.1f ms; documents / that %.2f)\n", mdiSmall,
                documentsSmall / mdiSmall);
    std::printf("             (the same in a main window with a menu bar: %.1f ms; documents / that %.2f)\n",
                framedSmall, documentsSmall / framedSmall);
    std::printf("1 x 50 MB:   OpenDocumentFile %.1f ms, bare OpenFile %.1f ms, ratio %.2f\n", documentLarge, floorLarge,
                documentLarge / floorLarge);
    // Unloads what is still open, the large document, before the main window is deleted.
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList())
        Forms::unload(window);
    settle();
    delete main;
    return 0;
}
