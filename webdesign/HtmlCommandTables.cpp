/*
 * Holds fixed tables of design command ids: toolbar button keys paired with their commands, and
 * command lists for insert, table and design actions, some slots holding 0. commandForButton looks
 * a key up in the button table.
 */
#include "webdesign/HtmlCommandTables.h"

#include "platform/designview/DesignCommands.h"

namespace Dalvex {

namespace HtmlCommandTables {

using namespace DesignCmd;

const std::array<ButtonCommand, 12> HtmlButtons = {{
    {"Bold", Bold},
    {"Italic", Italic},
    {"Underline", Underline},
    {"Numbered", OrderList},
    {"Bulleted", UnorderList},
    {"Outdent", Outdent},
    {"Indent", Indent},
    {"Left", JustifyLeft},
    {"Center", JustifyCenter},
    {"Right", JustifyRight},
    {"Color", SetForeColor},
    {"BgColor", SetBackColor},
}};

const std::array<int, 2> InsertCmds = {Image, Hyperlink};

const std::array<int, 12> TableCmds = {InsertTable, 0,          InsertRow,   InsertCol, InsertCell, 0,
                                       DeleteRows,  DeleteCols, DeleteCells, 0,         MergeCells, SplitCell};

const std::array<int, 9> DesignCmds = {MakeAbsolute,   BringToFront,  SendToBack, BringForward, SendBackward,
                                       BringAboveText, SendBelowText, 0,          LockElement};

int commandForButton(const QString &key)
{
    // Linear, case-sensitive search: "Bold" gives DesignCmd::Bold, while "bold" or an unknown key
    // gives 0.
    for (const ButtonCommand &button : HtmlButtons)
        if (key == QLatin1String(button.key))
            return button.command;
    return 0;
}

} // namespace HtmlCommandTables

} // namespace Dalvex
