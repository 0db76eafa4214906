#pragma once

#include <QString>
#include <QStringList>

namespace Tarvik {

// The binary editor's command line: [/v] [/n] [file]. Switches count only as
// whole arguments, in any letter case. One other argument that names an
// existing file is the path exactly as given; otherwise the other arguments,
// joined by one blank, are the path, without the double quotes around it and,
// unless an existing file's name has them, the blanks at its ends. A relative
// path is taken from the current folder.
struct CommandLine {
    bool empty = true;     // no arguments at all
    bool viewOnly = false; // "/v"
    bool noRecent = false; // "/n"
    QString path;

    static CommandLine parse(const QStringList &arguments);
};

} // namespace Tarvik
