// How long the window stays deaf during a Replace All of 750,000 matches in
// a 20 MB C file, and how long the whole Replace All takes.
// Links: platform
//
//   bench_replaceall_responsive [rounds] [folder]
//
// Each round runs twelve cases, interleaved, each with the accessibility bridge
// off and forced on (every event goes to a handler that asks what a screen
// reader's bridge asks):
//   before     the Replace All as it was: one edit per match, in one piece
//              (the same calls of the control, made here)
//   one piece  today's Replace All with a slice longer than the work
//   slices     today's Replace All as the window runs it
// and the same three for a regular expression with a capture
// ("inline int f(\d+)" to "INLINE int g\1"), where "before" replaces each
// match in turn with the control, looking at the window's events every
// 80 ms (as the Replace All of an expression did). A timer
// ticking every 5 ms stands for the window's events: the longest gap between
// its ticks (from the start to the first and from the last to the end
// included) is how long the window could not paint or take a key. Medians of
// the rounds (default 7) are printed.
#include "platform/sourceview/SourceView.h"
#include "tests/support/ForcedAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kMatches = 750000;
constexpr int kLineBytes = 28; // 750,000 such lines: 21 MB

QByteArray replaceText()
{
    QByteArray text;
    text.reserve(qsizetype(kMatches) * kLineBytes);
    for (int n = 0; n < kMatches; ++n) {
        QByteArray line = "static inline int f" + QByteArray::number(n) + ";";
        text += line.leftJustified(kLineBytes - 1, ' ') + '\n';
    }
    return text;
}

qint64 g_accessibleEvents = 0;

// What a screen reader's bridge does with each event: the change's text and
// the caret's offset are asked for.
void bridgeLikeHandler(QAccessibleEvent *event)
{
    ++g_accessibleEvents;
    QAccessibleInterface *iface = event->accessibleInterface();
    QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
    if (!text)
        return;
    switch (event->type()) {
    case QAccessible::TextUpdated:
        g_accessibleEvents += static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted().size() > 0;
        break;
    case QAccessible::TextCaretMoved: g_accessibleEvents += text->cursorPosition() >= 0; break;
    default: break;
    }
}

struct Figures {
    double totalMs = 0;
    double longestGapMs = 0;
    qint64 events = 0;
};

// The Replace All as it was before it worked in slices.
int replaceAllAsBefore(SourceView &view, const QByteArray &pattern, const QByteArray &replacement)
{
    view.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, long(QsciScintillaBase::SCFIND_MATCHCASE));
    int count = 0;
    long position = 0;
    const SourceView::BulkEdit bulk(view);
    view.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (;;) {
        const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (position > length)
            break;
        view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, position, length);
        const long found = view.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, pattern.size(),
                                              pattern.constData());
        if (found < 0)
            break;
        view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(), replacement.constData());
        ++count;
        position = view.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    }
    view.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return count;
}

// The Replace All of an expression as it was: each match replaced by the
// control in turn, the window's events handled every 80 ms.
int replaceExpressionAsBefore(SourceView &view, const QByteArray &pattern, const QByteArray &replacement)
{
    view.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                       long(QsciScintillaBase::SCFIND_MATCHCASE | QsciScintillaBase::SCFIND_REGEXP
                            | QsciScintillaBase::SCFIND_CXX11REGEX));
    int count = 0;
    long position = 0;
    QElapsedTimer slice;
    slice.start();
    const SourceView::BulkEdit bulk(view);
    view.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (;;) {
        if (slice.elapsed() >= SourceView::kReplaceAllSliceMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            slice.restart();
        }
        const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (position > length)
            break;
        view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, position, length);
        const long found = view.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, pattern.size(),
                                              pattern.constData());
        if (found < 0)
            break;
        const long matchEnd = view.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGETRE, replacement.size(), replacement.constData());
        ++count;
        position = view.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        if (matchEnd == found)
            position = view.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position)
                       + (position == length ? 1 : 0);
    }
    view.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    return count;
}

enum class Way { Before, OnePiece, Slices };

Figures runOnce(const QByteArray &text, Way way, bool bridge, bool expression)
{
    QMainWindow host;
    auto *view = new SourceView(&host);
    host.setCentralWidget(view);
    host.resize(900, 700);
    host.show();
    QApplication::processEvents();
    view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    view->setReplaceAllSliceMs(way == Way::Slices ? SourceView::kReplaceAllSliceMs : INT_MAX);
    QAccessible::UpdateHandler previous = nullptr;
    if (bridge) {
        previous = QAccessible::installUpdateHandler(bridgeLikeHandler);
        forceAccessibility(true);
    }
    QApplication::processEvents();
    view->viewport()->repaint();
    g_accessibleEvents = 0;

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (qEnvironmentVariableIsSet("BENCH_SHOW_GAPS") && now - lastTick > 100000000)
            std::fprintf(stderr, "  gap of %.0f ms ending at %.0f ms\n", (now - lastTick) / 1e6, now / 1e6);
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    ticker.start();
    clock.start();
    int count = 0;
    if (expression) {
        const QByteArray pattern("inline int f(\\d+)");
        const QByteArray replacement("INLINE int g\\1");
        count = way == Way::Before ? replaceExpressionAsBefore(*view, pattern, replacement)
                                   : view->ReplaceAll(QString::fromLatin1(pattern), QString::fromLatin1(replacement),
                                                      true, false, true);
    } else {
        count = way == Way::Before ? replaceAllAsBefore(*view, "inline", "INLINE")
                                   : view->ReplaceAll(QStringLiteral("inline"), QStringLiteral("INLINE"), true);
    }
    QApplication::processEvents();
    view->viewport()->repaint();
    Figures figures;
    figures.totalMs = clock.nsecsElapsed() / 1e6;
    longestGap = std::max(longestGap, clock.nsecsElapsed() - lastTick);
    figures.longestGapMs = longestGap / 1e6;
    figures.events = g_accessibleEvents;
    ticker.stop();
    if (count != kMatches)
        std::fprintf(stderr, "replaced %d, not %d\n", count, kMatches);
    if (bridge) {
        forceAccessibility(false);
        QAccessible::installUpdateHandler(previous);
    }
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QByteArray text = replaceText();
    std::printf("Replace All of %d matches in %.1f MB, %d rounds, medians\n", kMatches, text.size() / 1048576.0,
                rounds);
    struct Case {
        const char *name;
        Way way;
        bool bridge;
        bool expression = false;
    };
    const Case cases[] = {
        {"before,    bridge off", Way::Before, false},
        {"one piece, bridge off", Way::OnePiece, false},
        {"slices,    bridge off", Way::Slices, false},
        {"before,    bridge on ", Way::Before, true},
        {"one piece, bridge on ", Way::OnePiece, true},
        {"slices,    bridge on ", Way::Slices, true},
        {"regex before,    bridge off", Way::Before, false, true},
        {"regex one piece, bridge off", Way::OnePiece, false, true},
        {"regex slices,    bridge off", Way::Slices, false, true},
        {"regex before,    bridge on ", Way::Before, true, true},
        {"regex one piece, bridge on ", Way::OnePiece, true, true},
        {"regex slices,    bridge on ", Way::Slices, true, true},
    };
    const int caseCount = int(std::size(cases));
    std::map<int, std::vector<Figures>> results;
    for (int round = 0; round < rounds; ++round) {
        for (int c = 0; c < caseCount; ++c) {
            const Figures figures = runOnce(text, cases[c].way, cases[c].bridge, cases[c].expression);
            std::fprintf(stderr, "round %d %s: total %.0f ms, longest gap %.0f ms, %lld accessibility events\n",
                         round + 1, cases[c].name, figures.totalMs, figures.longestGapMs, (long long)figures.events);
            results[c].push_back(figures);
        }
    }
    for (int c = 0; c < caseCount; ++c) {
        std::vector<double> totals;
        std::vector<double> gaps;
        for (const Figures &figures : results[c]) {
            totals.push_back(figures.totalMs);
            gaps.push_back(figures.longestGapMs);
        }
        std::printf("%s: total %7.0f ms   longest gap between handled events %6.0f ms\n", cases[c].name, median(totals),
                    median(gaps));
    }
    return 0;
}
