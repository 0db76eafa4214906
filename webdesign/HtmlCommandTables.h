#pragma once

#include <QString>
#include <array>

namespace Dalvex {

// The main window's design-view command tables: which command each HTML
// toolbar button and each Insert, Table and Design menu item runs. A 0 marks
// a separator, which runs nothing.
namespace HtmlCommandTables {

struct ButtonCommand {
    const char *key;
    int command;
};

extern const std::array<ButtonCommand, 12> HtmlButtons; // HtmlButtonKeys / HtmlButtonCmds
extern const std::array<int, 2> InsertCmds;
extern const std::array<int, 12> TableCmds;
extern const std::array<int, 9> DesignCmds;

// The command of the HTML toolbar button with this key; 0 when none.
int commandForButton(const QString &key);

} // namespace HtmlCommandTables

} // namespace Dalvex
