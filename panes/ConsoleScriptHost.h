#pragma once

#include <QString>

#include <functional>

// The script host that runs the console's inline scripts, menu commands and
// console scripts (frmScript.DoScript on a new host). The scripting part of
// the editor installs it; until then such lines do nothing.
namespace ConsoleScriptHost {

using Runner = std::function<bool(const QString &caption, const QString &script)>;

void install(Runner runner);
// False when no host is installed.
bool run(const QString &caption, const QString &script);

} // namespace ConsoleScriptHost
