// Links: automation core platform
// Times a ":" console line from the moment the console hands it on to the
// moment its first statement runs: a new script host window, its objects,
// the script built from the line, Sub Main. Beside it, in the same run, the
// floor: the bare engine running the same one-line script with one object.
#include "automation/AutomationHost.h"
#include "automation/IConnect.h"
#include "automation/LateBinding.h"
#include "automation/frmScript.h"
#include "core/ConsoleSyntax.h"
#include "vbscript/ScriptControl.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Dalvex;

namespace {

QElapsedTimer g_clock;
qint64 g_firstStatementAt = 0;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first statement of both scripts reports through the output line.
    struct FirstLineClock : AutomationHost {
        void putStatus(const QString &, bool, bool) override { g_firstStatementAt = g_clock.nsecsElapsed(); }
    } clock;
    const QString line = QStringLiteral(":ExecDebugPrint \"first\" // x = 1");
    // The script the console makes of the line.
    const QString script = ConsoleSyntax::inlineScript(ConsoleSyntax::route(line, QString()).scriptCode);
    constexpr int kRounds = 200;
    std::vector<double> host;
    std::vector<double> floor;
    for (int round = 0; round < kRounds + 5; ++round) {
        g_clock.start();
        DoScript(&clock, QStringLiteral("Console Script"), script);
        const double hostMs = double(g_firstStatementAt) / 1e6;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        g_clock.start();
        {
            ScriptControl control;
            IConnect connector(&clock);
            control.addObject(QStringLiteral("QE_SCRIPT"), &connector, true);
            if (control.addCode(script))
                control.run(QStringLiteral("main"));
        }
        const double floorMs = double(g_firstStatementAt) / 1e6;
        if (round >= 5) { // the first rounds warm the caches
            host.push_back(hostMs);
            floor.push_back(floorMs);
        }
    }
    std::printf("console line to first statement, median of %d: %.3f ms\n", kRounds, median(host));
    std::printf("bare engine, same script (floor):      %.3f ms\n", median(floor));
    std::printf("over the floor:                        %.3f ms (goal under 50 ms)\n", median(host) - median(floor));
    return 0;
}
