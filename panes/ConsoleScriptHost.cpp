/*
 * Keeps one process-wide script runner that install replaces; run calls it, or returns false while
 * none is installed.
 */
#include "panes/ConsoleScriptHost.h"

namespace ConsoleScriptHost {

namespace {
Runner &installed()
{
    static Runner runner;
    return runner;
}
} // namespace

void install(Runner runner)
{
    installed() = std::move(runner);
}

bool run(const QString &caption, const QString &script)
{
    return installed() ? installed()(caption, script) : false;
}

} // namespace ConsoleScriptHost
