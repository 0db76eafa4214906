#pragma once

#include <QString>
#include <QStringList>

namespace Tarvik {

// The binary editor's command line: [/v] [/n] [file]. Switches count only as
// whole arguments, in any letter case; the other arguments, joined by one
// blank, are the path, kept as given (a relative path is taken from the
// current folder).
struct CommandLine {
    bool empty = true;     // no arguments at all
    bool viewOnly = false; // "/v"
    bool noRecent = false; // "/n"
    QString path;

    static CommandLine parse(const QStringList &arguments);
};

} // namespace Tarvik
