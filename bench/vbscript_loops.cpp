// Links: platform
// Times the script engine on four loops and the same loops in Python 3, run
// side by side: integer arithmetic, building short strings, growing one
// string, and calling a user function.
#include "vbscript/ScriptControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

// One timed loop in both languages: the row label, script source whose Main sub raises an error
// unless the loop ends on the expected value, and Python source that asserts the same value.
struct Case {
    const char *name;
    const char *vbscript;
    const char *python;
};

// Each loop checks its own result, so a run that computes wrongly fails instead of reporting a
// time. The last case's expected sum is 1 + … + 100000 = 100000 × 100001 / 2 = 5000050000, a value
// past the 32-bit range.
const Case kCases[] = {
    {"integer arithmetic, 10,000,000 turns",
     "Sub Main()\n"
     "  Dim i, s\n"
     "  s = 0\n"
     "  For i = 1 To 10000000\n"
     "    s = (s + i * 7) Mod 1000003\n"
     "  Next\n"
     "  If s <> 3045 Then Err.Raise 5\n"
     "End Sub\n",
     "s = 0\n"
     "for i in range(1, 10000001):\n"
     "    s = (s + i * 7) % 1000003\n"
     "assert s == 3045, s\n"},
    {"short strings and Mid, 1,000,000 turns",
     "Sub Main()\n"
     "  Dim i, t, m\n"
     "  For i = 1 To 1000000\n"
     "    t = \"a\" & i & \"b\"\n"
     "    m = Mid(t, 2, 3)\n"
     "  Next\n"
     "  If m <> \"100\" Then Err.Raise 5\n"
     "End Sub\n",
     "for i in range(1, 1000001):\n"
     "    t = \"a\" + str(i) + \"b\"\n"
     "    m = t[1:4]\n"
     "assert m == \"100\"\n"},
    {"string grown by 100,000 appends",
     "Sub Main()\n"
     "  Dim i, s\n"
     "  s = \"\"\n"
     "  For i = 1 To 100000\n"
     "    s = s & \"x\"\n"
     "  Next\n"
     "  If Len(s) <> 100000 Then Err.Raise 5\n"
     "End Sub\n",
     "s = \"\"\n"
     "for i in range(100000):\n"
     "    s += \"x\"\n"
     "assert len(s) == 100000\n"},
    {"100,000 calls of a user function",
     "Function Add(a, b)\n"
     "  Add = a + b\n"
     "End Function\n"
     "Sub Main()\n"
     "  Dim i, s\n"
     "  s = 0\n"
     "  For i = 1 To 100000\n"
     "    s = Add(s, i)\n"
     "  Next\n"
     "  If s <> 5000050000 Then Err.Raise 5\n"
     "End Sub\n",
     "def add(a, b):\n"
     "    return a + b\n"
     "s = 0\n"
     "for i in range(1, 100001):\n"
     "    s = add(s, i)\n"
     "assert s == 5000050000\n"},
};

double timeScript(const Case &c)
{
    ScriptControl control;
    control.setTimeout(-1);
    QElapsedTimer timer;
    timer.start();
    // The timed span covers adding (parsing) the code as well as running Main, while the Python
    // time starts only after the whole program was compiled. The && means run() is never called
    // when addCode() fails.
    const bool ok = control.addCode(QString::fromLatin1(c.vbscript)) && control.run(QStringLiteral("main"));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!ok) {
        std::fprintf(stderr, "script failed: %s (line %d)\n", qPrintable(control.error().description),
                     control.error().line);
        // -1 is printed as the engine time; since main divides whenever the Python time is
        // positive, the ratio then shows as negative.
        return -1;
    }
    return ms;
}

// Python's own time for the loop, measured inside Python so start-up is left out.
double timePython(const Case &c)
{
    // The Python clock starts just before the case's code and the elapsed milliseconds are the
    // only output, so the case code must print nothing.
    const QString program = QStringLiteral("import time\nt0 = time.perf_counter()\n") + QString::fromLatin1(c.python)
                            + QStringLiteral("print((time.perf_counter() - t0) * 1000)\n");
    QProcess python;
    // The interpreter is looked up as "python3" on the search path.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), program});
    // A run longer than 120 s, or a nonzero exit such as a failed assert, gives -1.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        std::fprintf(stderr, "python3 failed: %s\n", python.readAllStandardError().constData());
        return -1;
    }
    // Output that is not a number parses as 0, and main then prints a ratio of 0.
    return python.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The column widths match the row format below, so the header lines up with each row.
    std::printf("%-42s %12s %12s %8s\n", "loop", "engine ms", "python ms", "ratio");
    for (const Case &c : kCases) {
        const double engine = timeScript(c);
        const double python = timePython(c);
        // A ratio above 1 means the engine was slower than Python; 0.00 is printed when the Python
        // time is not positive.
        std::printf("%-42s %12.1f %12.1f %8.2f\n", c.name, engine, python, python > 0 ? engine / python : 0.0);
    }
    return 0;
}
