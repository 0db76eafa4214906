// Typing into the design view of a 1 MB page in the started editor: the time
// per key from the key press to the end of the display-change handling, with
// the main window's full refresh (toolbar, boxes, status bar, Format menu,
// edit items) beside the same typing with the refresh switched off (the
// floor: the design view and its snapshot alone), in blocks that take turns.
// It also times the refresh itself per display change.
//
//   bench_designview_typing [keys]     (default 1000; offscreen unless QT_QPA_PLATFORM is set)
#include "BenchHome.h"
#include "BigPage.h"
#include "core/Startup.h"
#include "documents/DesignViewSwitch.h"
#include "documents/DocumentDesignView.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/designview/DesignViewControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace Dalvex;

namespace {

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void sendKey(QWidget *target, char letter)
{
    const QString text(QLatin1Char{letter});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'a'), Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home;
    useBenchHome(home);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int keys = argc > 1 ? std::max(20, atoi(argv[1])) : 1000;

    const QString path = home.filePath(QStringLiteral("big.html"));
    {
        const QByteArray bytes = makePage(1024 * 1024);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    EditorStartup startup;
    if (Main(QStringLiteral("\"") + path + QStringLiteral("\""), startup) != StartOutcome::Running)
        return 1;
    frmMain *main = startup.mainWindow();
    auto *document = main ? qobject_cast<frmDoc *>(main->activeChild()) : nullptr;
    if (!document)
        return 1;
    document->tabMain()->setCurrentIndex(1);
    auto *view = qobject_cast<DesignViewControl *>(document->dhEdit());
    DesignViewSwitch *viewSwitch = document->designSide().viewSwitch();
    if (!view || !viewSwitch || !view->waitForDocumentComplete(60000)) {
        std::fprintf(stderr, "the design view never completed\n");
        return 1;
    }

    // The window's own forwarding of display changes is replaced by the same
    // call, which can be switched off, and timed.
    QObject::disconnect(viewSwitch, &DesignViewSwitch::displayChanged, document, nullptr);
    bool refreshOn = true;
    std::vector<double> refreshMs;
    QElapsedTimer clock;
    QObject::connect(viewSwitch, &DesignViewSwitch::displayChanged, document, [&] {
        if (!refreshOn)
            return;
        QElapsedTimer own;
        own.start();
        main->dhEdit_DisplayChanged(document);
        refreshMs.push_back(own.nsecsElapsed() / 1e6);
    });
    qint64 handledAt = 0;
    QObject::connect(view, &DesignViewControl::DisplayChanged, [&] { handledAt = clock.nsecsElapsed(); });

    view->evaluate(QStringLiteral("(function(){ const n = document.querySelector('p.intro').firstChild;"
                                  " const r = document.createRange(); r.setStart(n, 0); r.collapse(true);"
                                  " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    view->SetFocus();
    view->Refresh(60000);
    QWidget *target = view->view()->focusProxy();

    std::vector<double> full, floor;
    const int block = 50;
    int lost = 0;
    for (int sent = 0; sent < 2 * keys; ++sent) {
        refreshOn = (sent / block) % 2 == 0;
        handledAt = 0;
        clock.start();
        sendKey(target, char('a' + sent % 26));
        if (!view->waitForConfirmation(60000) || handledAt == 0) {
            ++lost;
            continue;
        }
        (refreshOn ? full : floor).push_back(handledAt / 1e6);
    }
    if (!document->Changed || main->tbFiles()->tabText(0).indexOf(QLatin1String(" *")) < 0)
        std::fprintf(stderr, "warning: the window was not marked\n");

    const double fullMean = mean(full), floorMean = mean(floor);
    std::printf("keys typed: %zu with the refresh, %zu without (%d without a display change)\n", full.size(),
                floor.size(), lost);
    std::printf("per key, full refresh: mean %.2f ms, median %.2f ms\n", fullMean, median(full));
    std::printf("per key, floor:        mean %.2f ms, median %.2f ms\n", floorMean, median(floor));
    std::printf("ratio (mean): %.3f   goal <= 1.25\n", floorMean > 0 ? fullMean / floorMean : 0.0);
    std::printf("refresh alone: mean %.3f ms, median %.3f ms, max %.3f ms over %zu display changes   goal < 2 ms\n",
                mean(refreshMs), median(refreshMs),
                refreshMs.empty() ? 0.0 : *std::max_element(refreshMs.begin(), refreshMs.end()), refreshMs.size());
    std::fflush(stdout);
    // The typing is thrown away: closing asks about no changed document.
    document->Changed = false;
    document->DChanged = false;
    main->close();
    return 0;
}
