/*
 * Names the command numbers the design-view control accepts, the option passed with a command and
 * the status values it reports for a command, with a declared function that lists every command
 * number.
 */
#pragma once

// Command numbers, options and status codes of the design-view control.
namespace DesignCmd {

// 5001 and 5015 are not used, so the numbers are not contiguous: an id minus 5000 is not a
// position in the list allIds returns.
enum Id : int {
    Bold = 5000,
    Copy = 5002,
    Cut = 5003,
    Delete = 5004,
    DeleteCells = 5005,
    DeleteCols = 5006,
    DeleteRows = 5007,
    FindText = 5008,
    Font = 5009,
    GetForeColor = 5010,
    GetBlockFormat = 5011,
    GetBlockFormatNames = 5012,
    GetFontName = 5013,
    GetFontSize = 5014,
    Hyperlink = 5016,
    Image = 5017,
    Indent = 5018,
    InsertCell = 5019,
    InsertCol = 5020,
    InsertRow = 5021,
    InsertTable = 5022,
    Italic = 5023,
    JustifyCenter = 5024,
    JustifyLeft = 5025,
    JustifyRight = 5026,
    LockElement = 5027,
    MakeAbsolute = 5028,
    MergeCells = 5029,
    OrderList = 5030,
    Outdent = 5031,
    Paste = 5032,
    Redo = 5033,
    RemoveFormat = 5034,
    SelectAll = 5035,
    SendBackward = 5036,
    BringForward = 5037,
    SendBelowText = 5038,
    BringAboveText = 5039,
    SendToBack = 5040,
    BringToFront = 5041,
    SetBackColor = 5042,
    SetBlockFormat = 5043,
    SetFontName = 5044,
    SetFontSize = 5045,
    SetForeColor = 5046,
    SplitCell = 5047,
    Underline = 5048,
    Undo = 5049,
    Unlink = 5050,
    UnorderList = 5051,
};

enum Option : int {
    DoDefault = 0,
    PromptUser = 1,
    DontPromptUser = 2,
};

// The values are not consecutive: 7 and 11 each contain all bits of Enabled (3), so a bitwise test
// for Enabled also holds for Latched and Ninched.
enum Status : int {
    NotSupported = 0,
    Disabled = 1,
    Enabled = 3,
    Latched = 7,
    Ninched = 11, // mixed values in the selection
};

// Every command number the control knows, in ascending order.
const int *allIds(int &count);

} // namespace DesignCmd
