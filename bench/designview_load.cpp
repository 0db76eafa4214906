// Links: platform core documents mainwindow languages webdesign panes automation ftp X11::X11
// Times the design view on a 1 MB page: from selecting the "Design" tab to the
// page shown and editable, and the copy back into the source, beside a plain
// web view loading the same file by its address and a plain toHtml(). The
// copy-back that puts only the changes into the source is timed beside the
// engine's whole writing of the page (the copy-back before it), in the same
// runs, in turns; the line-up of the source with the engine's writing (done
// once per load, while the page is shown) and the merge alone are timed apart.
//
// First, once per run of the bench, the built editor itself on the X display
// (DISPLAY) with a small page: its Design tab chosen through the
// accessibility bus, the page awaited on the screen, and the peak
// resident memory (VmHWM) of the editor's process and, summed, of the web
// engine's processes under it, read before the editor ends. Left out
// without a display, an accessibility bus or accessible_tree.py beside the
// programs (a build with its tests).
//
//   bench_designview_load [runs]     (offscreen unless QT_QPA_PLATFORM is set)

#include "AccessibilityBus.h"
#include "AccessibleTree.h"
#include "BigPage.h"
#include "documents/DesignDocument.h"
#include "documents/DesignViewSwitch.h"
#include "platform/designview/DesignViewControl.h"
#include "htmlmerge/SourceMerge.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

// Last: the X11 headers define names that Qt's headers use.
#include "PeerRuns.h"

using namespace Dalvex;

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && !clock.hasExpired(timeoutMs))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class BenchDocument : public DesignDocument
{
public:
    BenchDocument(QString file, QString text, DesignViewControl *view)
        : m_file(std::move(file)), m_text(std::move(text)), m_view(view)
    {
    }
    QString filename() const override { return m_file; }
    bool isUntitled() const override { return false; }
    QString sourceText() const override { return m_text; }
    void setSourceText(const QString &text) override { m_text = text; }
    QString selectedText() const override { return QString(); }
    void setSelectedText(const QString &) override {}
    TextCodec::Encoding encoding() const override { return TextCodec::Encoding::Utf8; }
    bool changed() const override { return m_changed; }
    void setChanged(bool c) override { m_changed = c; }
    bool dChanged() const override { return m_dChanged; }
    void setDChanged(bool c) override { m_dChanged = c; }
    int viewMode() const override { return m_mode; }
    void setViewMode(int m) override { m_mode = m; }
    bool designInitialized() const override { return m_initialized; }
    void setDesignInitialized(bool i) override { m_initialized = i; }
    void setCaptionMark(bool) override {}
    DesignViewControl *designView() const override { return m_view; }
    void showViews(bool, bool) override {}
    void focusSourceView() override {}
    void focusDesignView() override {}
    void selectViewTab(int) override {}
    void lockWindowUpdate(bool) override {}
    void updateViewModeMenus() override {}
    void sourceChanged() override { m_changed = true; }
    void formResize() override {}
    void formActivate() override {}
    void enableAllHtmlButtons() override {}
    QString execCommand(const QString &) override { return QString(); }

private:
    QString m_file;
    QString m_text;
    DesignViewControl *m_view;
    bool m_changed = false, m_dChanged = false, m_initialized = false;
    int m_mode = 0;
};

using PeerRuns::median;

// The small page of the editor's first switch, in a colour that no part of
// the editor has: the page shows once the screen has it.
constexpr char kSmallPage[] = "<!DOCTYPE html>\n<html>\n<head><title>Small</title></head>\n"
                              "<body style=\"background:#d04080\">\n<h1>Shown in design</h1>\n"
                              "<p>A small page.</p>\n</body>\n</html>\n";
constexpr unsigned long kSmallPageColour = 0xd04080;
constexpr int kSmallPagePixels = 10000;

struct EditorPeaks {
    // From the press of the Design tab (the screen reader's script started
    // for it) until the page shows, to within a screen grab (about 0.1 s).
    double switchMs = 0;
    // The processor time meanwhile of the editor and of the web engine's
    // processes under it (those there when the page shows).
    double switchCpuMs = 0;
    double switchEngineCpuMs = 0;
    double beforeMiB = 0;
    double editorMiB = 0;
    double engineMiB = 0;
    int engineProcesses = 0;
};

double peakMiB(qint64 pid)
{
    return double(PeerRuns::peakKilobytes(pid)) / 1024;
}

// The editor's first switch to the design view of a small page (see the top).
std::optional<EditorPeaks> firstSwitchInTheEditor(const QString &folder)
{
    const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/Dalvex");
    const PeerRuns::MapWatch screen;
    if (!screen.valid() || !QFile::exists(editor)) {
        std::fprintf(stderr, "no X display (DISPLAY) or no editor beside the bench\n");
        return std::nullopt;
    }
    const AccessibilityBus bus;
    QProcessEnvironment busEnvironment = QProcessEnvironment::systemEnvironment();
    bus.turnBridgeOn(busEnvironment);
    const AccessibleTree tree(busEnvironment);
    if (!bus.valid() || !tree.available()) {
        std::fprintf(stderr, "no accessibility bus, or no %s\n", qPrintable(tree.script()));
        return std::nullopt;
    }
    const QString page = QDir(folder).filePath(QStringLiteral("small.html"));
    {
        QFile out(page);
        if (!out.open(QIODevice::WriteOnly) || out.write(kSmallPage) != qint64(qstrlen(kSmallPage)))
            return std::nullopt;
    }
    QProcess process;
    QProcessEnvironment env = PeerRuns::freshEnvironment(QDir(folder).filePath(QStringLiteral("home")));
    bus.turnBridgeOn(env);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(editor, {page});
    const int ceilingMs = 120000;
    std::optional<EditorPeaks> peaks;
    const qint64 pid = process.waitForStarted(ceilingMs) ? process.processId() : 0;
    if (pid == 0) {
        std::fprintf(stderr, "the editor did not start\n");
    } else if (!tree.waitForText(pid, QStringLiteral("page tab | Design"), ceilingMs)
               || PeerRuns::waitUntilIdle(pid, clock, ceilingMs) < 0) {
        std::fprintf(stderr, "the editor never showed its Design tab, or never settled\n");
    } else {
        EditorPeaks seen;
        seen.beforeMiB = peakMiB(pid);
        const double cpuBefore = PeerRuns::cpuMilliseconds(pid);
        QElapsedTimer switchClock;
        switchClock.start();
        if (!tree.doAction(pid, QStringLiteral("page tab"), QStringLiteral("Design"), QStringLiteral("press"))
            || !PeerRuns::waitForScreenColour(screen.display(), kSmallPageColour, kSmallPagePixels, ceilingMs)) {
            std::fprintf(stderr, "the design view never showed the page\n");
        } else {
            seen.switchMs = switchClock.nsecsElapsed() / 1e6;
            seen.switchCpuMs = PeerRuns::cpuMilliseconds(pid) - cpuBefore;
            for (const qint64 part : PeerRuns::webEngineProcesses(pid))
                seen.switchEngineCpuMs += PeerRuns::cpuMilliseconds(part);
            // Settled: the editor and each of the engine's processes quiet.
            PeerRuns::waitUntilIdle(pid, clock, ceilingMs);
            const std::vector<qint64> engine = PeerRuns::webEngineProcesses(pid);
            for (const qint64 part : engine)
                PeerRuns::waitUntilIdle(part, clock, ceilingMs);
            seen.editorMiB = peakMiB(pid);
            for (const qint64 part : engine)
                seen.engineMiB += peakMiB(part);
            seen.engineProcesses = int(engine.size());
            if (process.state() == QProcess::Running)
                peaks = seen;
            else
                std::fprintf(stderr, "the editor ended\n");
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return peaks;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // A writing of the page that takes longer than the editor's ceiling is
    // timed, not given up on.
    DesignViewControl::setConfirmCeilingMs(30000);

    QTemporaryDir folder;
    // Before this program's own engine starts, so that the two share nothing.
    const std::optional<EditorPeaks> editorPeaks = firstSwitchInTheEditor(folder.path());

    const QString file = QDir(folder.path()).filePath(QStringLiteral("big.html"));
    const QByteArray bytes = makePage(1024 * 1024);
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    const QString text = QString::fromUtf8(bytes);

    std::vector<double> designLoad, copyBack, plainLoad, plainHtml, selectAllMs, boldAllMs, wholeWriting, lineUp,
        mergeOnly;
    const std::unique_ptr<DesignViewControl> made(DesignViewControl::create());
    DesignViewControl &control = *made;
    control.resize(1024, 768);
    control.show();
    QWebEngineView plain;
    plain.resize(1024, 768);
    plain.show();

    for (int run = 0; run < runs + 1; ++run) { // the first run warms the engine up
        BenchDocument doc(file, text, &control);
        DesignViewSwitch viewSwitch(doc);
        QElapsedTimer clock;
        clock.start();
        viewSwitch.tabMain_Click(2);
        if (!control.waitForDocumentComplete(30000)) {
            std::fprintf(stderr, "the design view never completed\n");
            return 1;
        }
        const double load = clock.nsecsElapsed() / 1e6;
        // The engine's writing before any edit, for the merge timed alone.
        const std::optional<QString> loaded = control.EngineHTML();

        clock.restart();
        control.ExecCommand(DesignCmd::SelectAll, DesignCmd::DontPromptUser);
        const double selectAll = clock.nsecsElapsed() / 1e6;
        control.evaluate(QStringLiteral("(function(){ const r = document.createRange();"
                                        " r.selectNodeContents(document.querySelector('p.intro'));"
                                        " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
        control.Refresh(30000);
        clock.restart();
        control.ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser);
        const double boldAll = clock.nsecsElapsed() / 1e6;

        doc.setDChanged(true); // as after a click into the page
        // Two changes, one copied back each way; which goes first alternates.
        auto timeWholeWriting = [&] {
            clock.restart();
            const std::optional<QString> written = control.EngineHTML();
            const double ms = clock.nsecsElapsed() / 1e6;
            return written ? ms : -1.0;
        };
        auto timeCopyBack = [&] {
            clock.restart();
            viewSwitch.tabMain_Click(1);
            return clock.nsecsElapsed() / 1e6;
        };
        double whole = 0, back = 0;
        if (run % 2) {
            whole = timeWholeWriting();
            control.ExecCommand(DesignCmd::Italic, DesignCmd::DontPromptUser);
            back = timeCopyBack();
        } else {
            back = timeCopyBack();
            control.ExecCommand(DesignCmd::Italic, DesignCmd::DontPromptUser);
            whole = timeWholeWriting();
        }
        if (whole < 0 || !doc.sourceText().contains(QStringLiteral("<?php echo $counter[0]; ?>"))) {
            std::fprintf(stderr, "the copy back lost a server block\n");
            return 1;
        }
        if (doc.sourceText().size() > text.size() + 64 || !doc.sourceText().endsWith(text.right(text.size() - 4000))) {
            std::fprintf(stderr, "the copy back changed more than the edit\n");
            return 1;
        }

        // The merge by itself: the line-up made at load, then one merge.
        const std::optional<QString> edited = control.EngineHTML();
        if (!edited || !loaded) {
            std::fprintf(stderr, "no writing of the page (%d %d)\n", int(bool(edited)), int(bool(loaded)));
            return 1;
        }
        SourceMerge merge;
        clock.restart();
        merge.reset(text, *loaded);
        merge.prepare();
        const double lineUpMs = clock.nsecsElapsed() / 1e6;
        clock.restart();
        const SourceMerge::Result merged = merge.apply(*edited);
        const double mergeMs = clock.nsecsElapsed() / 1e6;
        if (merged.text.size() < text.size()) {
            std::fprintf(stderr, "the merge lost text\n");
            return 1;
        }

        bool finished = false;
        bool loadedOk = false;
        auto connection = QObject::connect(plain.page(), &QWebEnginePage::loadFinished, [&](bool ok) {
            finished = true;
            loadedOk = ok;
        });
        plain.setUrl(QUrl(QStringLiteral("about:blank")));
        waitFor([&] { return finished; }, 30000);
        finished = false;
        clock.restart();
        plain.load(QUrl::fromLocalFile(file));
        waitFor([&] { return finished; }, 30000);
        const double plainLoadMs = clock.nsecsElapsed() / 1e6;
        QObject::disconnect(connection);

        bool arrived = false;
        qsizetype plainChars = 0;
        clock.restart();
        plain.page()->toHtml([&](const QString &html) {
            arrived = true;
            plainChars = html.size();
        });
        waitFor([&] { return arrived; }, 30000);
        const double plainHtmlMs = clock.nsecsElapsed() / 1e6;

        if (!loadedOk || plainChars < text.size() / 2) {
            std::fprintf(stderr, "the plain view did not load the page (%lld characters)\n",
                         static_cast<long long>(plainChars));
            return 1;
        }
        if (run == 0)
            continue;
        designLoad.push_back(load);
        selectAllMs.push_back(selectAll);
        boldAllMs.push_back(boldAll);
        copyBack.push_back(back);
        wholeWriting.push_back(whole);
        lineUp.push_back(lineUpMs);
        mergeOnly.push_back(mergeMs);
        plainLoad.push_back(plainLoadMs);
        plainHtml.push_back(plainHtmlMs);
        std::printf("run %d: design load %.0f ms, copy back %.0f ms (whole writing %.0f ms), plain load %.0f ms,"
                    " plain toHtml %.0f ms, line-up %.0f ms, merge %.1f ms\n",
                    run, load, back, whole, plainLoadMs, plainHtmlMs, lineUpMs, mergeMs);
    }
    std::printf("page %lld bytes; median of %d runs:\n", static_cast<long long>(bytes.size()), runs);
    std::printf("  Design tab to editable: %.0f ms (plain view load by address: %.0f ms, ratio %.2f)\n",
                median(designLoad), median(plainLoad), median(designLoad) / std::max(1.0, median(plainLoad)));
    std::printf("  select all, status snapshot included: %.0f ms; bold on a paragraph: %.0f ms\n", median(selectAllMs),
                median(boldAllMs));
    std::printf("  copy back to the source: %.0f ms (plain toHtml: %.0f ms, ratio %.2f)\n", median(copyBack),
                median(plainHtml), median(copyBack) / std::max(1.0, median(plainHtml)));
    std::printf("  copy back with only the changes: %.0f ms beside the whole engine writing: %.0f ms (ratio %.2f)\n",
                median(copyBack), median(wholeWriting), median(copyBack) / std::max(1.0, median(wholeWriting)));
    std::printf("  line-up of the source at load: %.0f ms; the merge alone: %.1f ms\n", median(lineUp),
                median(mergeOnly));
    if (editorPeaks) {
        std::printf("first Design switch of a small page in the editor: %.0f ms from the press (a screen reader's) to"
                    " the page on the screen\n",
                    editorPeaks->switchMs);
        std::printf("  processor time meanwhile: editor %.0f ms, web engine processes %.0f ms\n",
                    editorPeaks->switchCpuMs, editorPeaks->switchEngineCpuMs);
        std::printf("first Design switch of a small page in the editor, peak resident memory (VmHWM):\n");
        std::printf("  editor process: %.1f MiB (%.1f MiB before the switch)\n", editorPeaks->editorMiB,
                    editorPeaks->beforeMiB);
        std::printf("  web engine processes under it, summed: %.1f MiB (%d processes)\n", editorPeaks->engineMiB,
                    editorPeaks->engineProcesses);
        std::printf("  editor and web engine processes together: %.1f MiB\n",
                    editorPeaks->editorMiB + editorPeaks->engineMiB);
    }
    return 0;
}
