// Times the source view against a bare QScintilla editor on large files.
// Links: platform
//
//   bench_sourceview [folder] [--line50] [--a11y]
//       (--line50: only that case; --a11y: only the accessibility rounds)
//
// Writes its sample files into the folder (default: the temp folder), reads
// each once so the cache is warm, then runs every case in a child process of
// its own so that each peak memory figure is that case's alone:
//   open     a 100 MB C file to the first page shown
//   line     a file of one 10 MB line: first page shown, caret to the end
//   typing   1,000 characters typed in the middle of the 100 MB file
//   replace  Replace All of 143,952 matches in a 20 MB C file
//   line50   a file of one 50 MB line, plain text and C: first page shown with
//            the caret at the end, then 5 keys typed at the line's start,
//            each drawn (how long the window stays deaf); C also with the
//            long-line mode switched off ("coloured", as before the mode);
//            three interleaved rounds, medians
// The source view's cases run twice, with the accessibility bridge off and
// forced on ("-a11y": every event goes to a handler that asks what a screen
// reader's bridge asks), to show what assistive technologies cost: off and on
// alternate, round after round, and the medians are reported. Opening is
// timed twice there: into a view not yet shown, and into one already shown,
// which assistive technologies follow from the start.
// The floor is a bare QsciScintilla given the same bytes (no lexer, no text
// conversion): for opening, read in blocks straight into its reserved buffer
// (the naive whole-file read is shown beside it); for the long line
// QScintilla's own C++ lexer is the peer.
#include "BigFiles.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceView.h"
#include "tests/support/ForcedAccessibility.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <vector>
#include <cstdio>

namespace {

constexpr qint64 kLongLineBytes = 10LL * 1024 * 1024;
constexpr qint64 kHugeLineBytes = 50LL * 1024 * 1024;
constexpr int kHugeLineKeys = 5;
constexpr int kHugeLineRounds = 3;
constexpr int kTypedCharacters = 1000;
constexpr int kReplaceMatches = 143952;
constexpr int kReplaceLineBytes = 146; // 143,952 such lines: 20 MB

void writeLongLine(const QString &path, qint64 bytes = kLongLineBytes)
{
    QFile file(path);
    if (file.exists() && file.size() >= bytes)
        return;
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray line;
    while (line.size() < bytes)
        line += "int value = compute(1, \"text\") + 0x2A; /* note */ ";
    line += "\n";
    file.write(line);
}

void writeReplaceFile(const QString &path)
{
    QFile file(path);
    if (file.exists() && file.size() == qint64(kReplaceMatches) * kReplaceLineBytes)
        return;
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block;
    for (int n = 0; n < kReplaceMatches; ++n) {
        QByteArray line = "static inline int function_" + QByteArray::number(n)
                          + "(int argument) { return argument * 42 + 0x1F; } /* helper */";
        line = line.leftJustified(kReplaceLineBytes - 1, ' ') + '\n';
        block += line;
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}

// What a screen reader's bridge does with each event: the change's text and
// the caret's offset are asked for.
qint64 g_accessibleEvents = 0;

void bridgeLikeHandler(QAccessibleEvent *event)
{
    ++g_accessibleEvents;
    QAccessibleInterface *iface = event->accessibleInterface();
    QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
    if (!text)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted:
        g_accessibleEvents += static_cast<QAccessibleTextInsertEvent *>(event)->textInserted().size() > 0;
        break;
    case QAccessible::TextUpdated:
        g_accessibleEvents += static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted().size() > 0;
        break;
    case QAccessible::TextCaretMoved: g_accessibleEvents += text->cursorPosition() >= 0; break;
    default: break;
    }
}

void registerC()
{
    LanguageDefinition c;
    c.caseSensitive = true;
    c.setList(LanguageList::Keywords,
              QStringLiteral("auto break case char const continue default do double else enum extern float for goto if "
                             "int long register return short signed sizeof static struct switch typedef union "
                             "unsigned void volatile while NULL")
                  .replace(QLatin1Char(' '), QLatin1Char('\n')));
    c.setList(LanguageList::Operators, QStringLiteral("+\n-\n*\n/\n%\n=\n<\n>\n!\n&\n|\n^\n~\n?\n:\n(\n)\n[\n]\n,\n."));
    c.setList(LanguageList::EscapeCharacter, QStringLiteral("\\"));
    c.setList(LanguageList::MultiLineCommentStarts, QStringLiteral("/*"));
    c.setList(LanguageList::MultiLineCommentEnds, QStringLiteral("*/"));
    c.setList(LanguageList::ScopeKeywordStarts, QStringLiteral("{"));
    c.setList(LanguageList::ScopeKeywordEnds, QStringLiteral("}"));
    c.setList(LanguageList::SingleLineComments, QStringLiteral("//"));
    c.setList(LanguageList::StringDelimiters, QStringLiteral("\"\n'"));
    c.setList(LanguageList::TerminationCharacter, QStringLiteral(";"));
    LanguageRegistry::registerLanguage(QStringLiteral("C"), c);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The quiet floor: a bare editor whose accessibility reports are switched off
// the way the source view does it while no assistive technology listens.
QAccessibleInterface *plainFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QsciScintilla") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}

void quieten(QsciScintilla &view)
{
    QAccessible::installFactory(plainFactory);
    if (QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(&view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    view.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                       long(QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE));
}

// The processor time this process has had: unlike the time on the clock,
// hardly longer when other programs keep the machine busy.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void showFirstPage(QsciScintilla &view)
{
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
}

// One case in this process; prints "ms peak-kB average-ms longest-ms
// processor-ms", the last of the open or the replace, or per key.
int runCase(const QString &name, const QString &path, int keys)
{
    registerC();
    if (name.endsWith(QLatin1String("-a11y"))) {
        QAccessible::installUpdateHandler(bridgeLikeHandler);
        forceAccessibility(true);
    }
    QElapsedTimer timer;
    const bool ours = name.startsWith(QLatin1String("ours"));
    std::unique_ptr<QsciScintilla> view;
    QsciLexerCPP *cppLexer = nullptr;
    timer.start();
    double processorStart = processorMs();
    if (ours) {
        auto *source = new SourceView;
        view.reset(source);
        if (name.contains(QLatin1String("shown"))) {
            showFirstPage(*source);
            timer.restart();
            processorStart = processorMs();
        }
        if (!source->OpenFile(path)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
        if (!name.contains(QLatin1String("plain")))
            source->SetLanguage(QStringLiteral("C"));
        // "coloured": the long-line mode switched off again, as before it existed.
        if (name.contains(QLatin1String("coloured")))
            source->setLongLineMode(false);
    } else {
        view = std::make_unique<QsciScintilla>();
        if (name.contains(QLatin1String("quiet")))
            quieten(*view);
        if (name.endsWith(QLatin1String("cpp"))) {
            cppLexer = new QsciLexerCPP(view.get());
            view->setLexer(cppLexer);
        }
        if (name.contains(QLatin1String("blocks"))) {
            // The good floor: no undo copy, the buffer reserved once, the file read in blocks straight in
            // (quiet, or every block would make the component count the text before it).
            QFile file(path);
            file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            view->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
            view->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, long(file.size()));
            QByteArray block(1 << 20, Qt::Uninitialized);
            for (qint64 got; (got = file.read(block.data(), block.size())) > 0;)
                view->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(got),
                                    block.constData());
        } else {
            const QByteArray bytes = readAll(path);
            view->SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
        }
    }
    if (name.contains(QLatin1String("line")))
        view->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    showFirstPage(*view);
    const double openMs = timer.nsecsElapsed() / 1e6;
    const double openProcessorMs = processorMs() - processorStart;

    if (name.contains(QLatin1String("replace"))) {
        auto *source = static_cast<SourceView *>(view.get());
        SourceViewSearch &search = SourceViewSearch::current();
        search.text = QStringLiteral("inline");
        search.replacement = QStringLiteral("INLINE");
        search.matchCase = true;
        timer.restart();
        processorStart = processorMs();
        const int count = source->replaceAll();
        QApplication::processEvents();
        source->viewport()->repaint();
        const double replaceMs = timer.nsecsElapsed() / 1e6;
        const double replaceProcessorMs = processorMs() - processorStart;
        if (count != kReplaceMatches)
            std::fprintf(stderr, "replaced %d, not %d\n", count, kReplaceMatches);
        std::printf("%.1f %ld 0 0 %.1f\n", replaceMs, peakKilobytes(), replaceProcessorMs);
        return 0;
    }
    if (!name.contains(QLatin1String("typing"))) {
        std::printf("%.1f %ld 0 0 %.1f\n", openMs, peakKilobytes(), openProcessorMs);
        return 0;
    }
    // Typing in the middle of the file, colouring on; each key then drawn.
    // In a file of one long line (followed by an empty one) the keys go to
    // the long line's start.
    const int middle = name.contains(QLatin1String("line50")) ? 0 : view->lines() / 2;
    view->setCursorPosition(middle, 0);
    view->ensureLineVisible(middle);
    view->viewport()->repaint();
    view->setFocus();
    double total = 0;
    double longest = 0;
    processorStart = processorMs();
    for (int i = 0; i < keys; ++i) {
        const QChar typed = QLatin1Char("int x;\n"[i % 7]);
        const int key = typed == QLatin1Char('\n') ? int(Qt::Key_Return) : int(typed.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed == QLatin1Char('\n') ? QString() : QString(typed));
        timer.restart();
        QApplication::sendEvent(view.get(), &press);
        const double keyMs = timer.nsecsElapsed() / 1e6;
        view->viewport()->repaint();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (ms > 20 && qEnvironmentVariableIsSet("SOURCEVIEW_BENCH_SLOW_KEYS"))
            std::fprintf(stderr, "  of which the key itself %.1f ms\n", keyMs);
        if (ms > 20 && qEnvironmentVariableIsSet("SOURCEVIEW_BENCH_SLOW_KEYS"))
            std::fprintf(stderr, "key %d (%s) took %.1f ms\n", i, typed == QLatin1Char('\n') ? "Return" : "char", ms);
        total += ms;
        longest = std::max(longest, ms);
    }
    const double keysProcessorMs = processorMs() - processorStart;
    std::printf("%.1f %ld %.3f %.3f %.3f\n", openMs, peakKilobytes(), total / keys, longest, keysProcessorMs / keys);
    return 0;
}

struct Result {
    double ms = 0;
    long peakKb = 0;
    double averageKeyMs = 0;
    double longestKeyMs = 0;
    double processorMs = 0;
};

Result runChild(const QString &name, const QString &path, int keys = kTypedCharacters)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), name, path, QString::number(keys)});
    child.waitForFinished(-1);
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput())
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Result result;
    result.ms = fields.value(0).toDouble();
    result.peakKb = fields.value(1).toLong();
    result.averageKeyMs = fields.value(2).toDouble();
    result.longestKeyMs = fields.value(3).toDouble();
    result.processorMs = fields.value(4).toDouble();
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each case with accessibility off, then on, round after round, so that the
// machine's slower and quicker moments fall on both alike.
void reportAccessibilityRounds(QTextStream &out, const QString &large, const QString &replaceFile, int rounds)
{
    struct Case {
        const char *name;
        QString path;
        const char *caption;
        bool perKey;
        // Clock and processor times, accessibility off and on.
        std::vector<double> off, on, processorOff, processorOn;
    };
    Case cases[] = {
        {"ours-open", large, "open 100 MB, view not yet shown", false, {}, {}, {}, {}},
        {"ours-shown-open", large, "open 100 MB into a shown view", false, {}, {}, {}, {}},
        {"ours-typing", large, "1,000 keys in the middle, average per key", true, {}, {}, {}, {}},
        {"ours-replace", replaceFile, "Replace All of 143,952 matches in 20 MB", false, {}, {}, {}, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            for (const bool on : {false, true}) {
                const QString name = QLatin1String(c.name) + (on ? QStringLiteral("-a11y") : QString());
                const Result r = runChild(name, c.path);
                (on ? c.on : c.off).push_back(c.perKey ? r.averageKeyMs : r.ms);
                (on ? c.processorOn : c.processorOff).push_back(r.processorMs);
            }
        }
    }
    out << QStringLiteral("(d) accessibility off / on, medians of %1 interleaved rounds (clock; processor):\n")
               .arg(rounds);
    for (const Case &c : cases) {
        const int decimals = c.perKey ? 3 : 1;
        const double off = median(c.off);
        const double on = median(c.on);
        const double processorOff = median(c.processorOff);
        const double processorOn = median(c.processorOn);
        out << QStringLiteral("    %1: %2 / %3 ms (ratio %4); processor %5 / %6 ms (ratio %7)\n")
                   .arg(QLatin1String(c.caption))
                   .arg(off, 0, 'f', decimals)
                   .arg(on, 0, 'f', decimals)
                   .arg(on / off, 0, 'f', 2)
                   .arg(processorOff, 0, 'f', decimals)
                   .arg(processorOn, 0, 'f', decimals)
                   .arg(processorOn / processorOff, 0, 'f', 2);
    }
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == QLatin1String("--case"))
        return runCase(args.at(2), args.at(3), args.at(4).toInt());

    QStringList rest = args.mid(1);
    const bool onlyLine50 = rest.removeAll(QStringLiteral("--line50")) > 0;
    const bool onlyAccessibility = rest.removeAll(QStringLiteral("--a11y")) > 0;
    const QString folder = rest.isEmpty() ? QDir::tempPath() : rest.first();
    QTextStream out(stdout);

    const QString hugeLine = QDir(folder).filePath(QStringLiteral("sourceview-bench-50mb-line.c"));
    writeLongLine(hugeLine, kHugeLineBytes);
    readAll(hugeLine);
    auto reportLine50 = [&] {
        const QStringList kinds = {QStringLiteral("plain"), QStringLiteral("C"), QStringLiteral("C-coloured")};
        QHash<QString, QList<Result>> results;
        for (int round = 0; round < kHugeLineRounds; ++round) {
            for (const QString &kind : kinds)
                results[kind] << runChild(QStringLiteral("ours-line50-%1-typing").arg(kind), hugeLine, kHugeLineKeys);
        }
        auto median = [](QList<Result> rounds, double Result::*field) {
            std::sort(rounds.begin(), rounds.end(),
                      [field](const Result &a, const Result &b) { return a.*field < b.*field; });
            return rounds.at(rounds.size() / 2).*field;
        };
        for (const QString &kind : kinds) {
            const QList<Result> &r = results[kind];
            const double keyMs = median(r, &Result::averageKeyMs);
            out << QStringLiteral("(e) one 50 MB line, %1: first page with the caret at the end %2 ms, %3 MB peak; "
                                  "%4 keys at its start, each drawn: %5 ms average (%6 keys/s), %7 ms longest "
                                  "(medians of %8 rounds)\n")
                       .arg(kind)
                       .arg(median(r, &Result::ms), 0, 'f', 1)
                       .arg(r.first().peakKb / 1024)
                       .arg(kHugeLineKeys)
                       .arg(keyMs, 0, 'f', 1)
                       .arg(1000.0 / keyMs, 0, 'f', 2)
                       .arg(median(r, &Result::longestKeyMs), 0, 'f', 1)
                       .arg(kHugeLineRounds);
            out.flush();
        }
    };
    if (onlyLine50) { // a quick look at the one case
        reportLine50();
        return 0;
    }

    const QString large = QDir(folder).filePath(QStringLiteral("sourceview-bench-100mb.c"));
    const QString longLine = QDir(folder).filePath(QStringLiteral("sourceview-bench-longline.c"));
    writeLargeFile(large);
    writeLongLine(longLine);
    const QString replaceFile = QDir(folder).filePath(QStringLiteral("sourceview-bench-20mb-inline.c"));
    writeReplaceFile(replaceFile);
    readAll(replaceFile);
    readAll(large); // warm the cache
    readAll(longLine);
    constexpr int kAccessibilityRounds = 5;
    if (onlyAccessibility) {
        reportAccessibilityRounds(out, large, replaceFile, kAccessibilityRounds);
        return 0;
    }

    const int rounds = 3;
    auto best = [&](const QString &name, const QString &path) {
        Result chosen;
        for (int i = 0; i < rounds; ++i) {
            const Result r = runChild(name, path);
            if (i == 0 || r.ms < chosen.ms)
                chosen = r;
        }
        return chosen;
    };
    const Result naiveOpen = best(QStringLiteral("floor-open"), large);
    const Result floorOpen = best(QStringLiteral("floor-quiet-blocks-open"), large);
    const Result oursOpen = best(QStringLiteral("ours-open"), large);
    out << QStringLiteral("(a) open 100 MB C file, first page: naive floor (whole file, then set) %1 ms / %2 MB peak; "
                          "block floor %3 ms / %4 MB peak; ours %5 ms / %6 MB peak; ratio to the block floor "
                          "time %7, memory %8; our peak %9 times the file's size\n")
               .arg(naiveOpen.ms, 0, 'f', 1)
               .arg(naiveOpen.peakKb / 1024)
               .arg(floorOpen.ms, 0, 'f', 1)
               .arg(floorOpen.peakKb / 1024)
               .arg(oursOpen.ms, 0, 'f', 1)
               .arg(oursOpen.peakKb / 1024)
               .arg(oursOpen.ms / floorOpen.ms, 0, 'f', 2)
               .arg(double(oursOpen.peakKb) / floorOpen.peakKb, 0, 'f', 2)
               .arg(oursOpen.peakKb * 1024.0 / QFileInfo(large).size(), 0, 'f', 3);
    const Result floorLine = best(QStringLiteral("floor-line"), longLine);
    const Result cppLine = best(QStringLiteral("floor-line-cpp"), longLine);
    const Result oursLine = best(QStringLiteral("ours-line"), longLine);
    out << QStringLiteral("(b) one 10 MB line, first page and caret to the end: floor %1 ms; QsciLexerCPP peer %2 ms; "
                          "ours %3 ms; ratio to the peer %4\n")
               .arg(floorLine.ms, 0, 'f', 1)
               .arg(cppLine.ms, 0, 'f', 1)
               .arg(oursLine.ms, 0, 'f', 1)
               .arg(oursLine.ms / cppLine.ms, 0, 'f', 2);
    out.flush();
    // The bare floor pays the component's accessibility reports on every key
    // (a character count from the start of the file); 20 keys show it.
    const Result bareTyping = runChild(QStringLiteral("floor-typing"), large, 20);
    const Result floorTyping = runChild(QStringLiteral("floor-quiet-typing"), large);
    const Result oursTyping = runChild(QStringLiteral("ours-typing"), large);
    out << QStringLiteral("(c) keys typed in the middle of the 100 MB file, each drawn: bare floor (20 keys) %1 ms "
                          "average, %2 ms longest; quiet floor %3 ms average, %4 ms longest; ours %5 ms average, "
                          "%6 ms longest; ratio of averages to the quiet floor %7\n")
               .arg(bareTyping.averageKeyMs, 0, 'f', 3)
               .arg(bareTyping.longestKeyMs, 0, 'f', 2)
               .arg(floorTyping.averageKeyMs, 0, 'f', 3)
               .arg(floorTyping.longestKeyMs, 0, 'f', 2)
               .arg(oursTyping.averageKeyMs, 0, 'f', 3)
               .arg(oursTyping.longestKeyMs, 0, 'f', 2)
               .arg(oursTyping.averageKeyMs / floorTyping.averageKeyMs, 0, 'f', 2);
    out.flush();
    reportAccessibilityRounds(out, large, replaceFile, kAccessibilityRounds);
    reportLine50();
    return 0;
}
