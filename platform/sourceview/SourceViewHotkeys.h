#pragma once

#include <QList>

#include <optional>

class QsciScintilla;

// The hotkey table that every source view of the program shares. Hotkeys
// belong to numbered editing commands of the source view; removing one
// removes it from every view, also those created later.
//
// The numbered commands and their hotkeys (positions count from 0):
//   129  toggle insert/overtype     Ins
//   139  duplicate the selection    Ctrl+D
//   140  selection to lower case    Alt+Shift+L, Ctrl+U
//   160  zoom out                   Ctrl+-
//   161  zoom in                    Ctrl++, Ctrl+=
//   197  transpose lines            Alt+Shift+T, Ctrl+T
//   198  selection to upper case    Ctrl+Shift+U, Alt+Shift+U
// Every other key of the view (movement, selection, deletion, clipboard,
// undo) is fixed.
namespace SourceViewHotkeys {

// The number of hotkeys of a command; 0 for a command without any.
int count(int command);
// The hotkey at a position, as a Qt key combination; nullopt when there is none.
std::optional<int> hotkey(int command, int position);
// Removes the hotkey at a position; false when the command has none there.
bool unregisterHotkey(int command, int position);
// Adds a hotkey to a command (at most two each); false when it cannot.
bool registerHotkey(int command, int keyCombination);
// The numbers of the commands that have hotkeys in the table.
QList<int> commands();

// Puts the table on a view and keeps it there while the view lives.
void attach(QsciScintilla *view);
// Back to the table a program starts with.
void resetToDefaults();

} // namespace SourceViewHotkeys
