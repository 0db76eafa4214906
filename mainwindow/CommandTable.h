#pragma once

#include <QString>

#include <span>

class QAction;

namespace Dalvex {

// What becomes of a failure inside a command.
enum class CommandErrors {
    Reported, // its error text is the dispatcher's result
    Skipped,  // the command skips its failing steps; the result is empty
    None,     // the entry runs nothing
};

// What the procedure is given.
enum class CommandArgument { None, True, EmptyText };

// One entry of the command table: the name the dispatcher compares, the
// procedure it runs by name (on the main window, or on the named window),
// the design-view command used instead while a document shows its design
// view, whether the focus goes back to the active child afterwards, and
// what becomes of a failure.
struct CommandEntry {
    const char *name;
    const char *window;    // nullptr: the main window
    const char *procedure; // nullptr: nothing runs
    int designCommand = 0; // 0: none
    int designOption = 0;
    bool refocus = true;
    CommandErrors errors = CommandErrors::Skipped;
    CommandArgument argument = CommandArgument::None;
};

// The fixed table, in the order names are compared.
std::span<const CommandEntry> CommandTable();
// The first entry of that name, or null.
const CommandEntry *FindCommand(const QString &name);

// The entry a menu item or toolbar button runs, carried by the action itself
// (by its place in the table), so that a new caption never changes it. Null
// when the action carries none.
void SetActionCommand(QAction *action, const CommandEntry *entry);
const CommandEntry *ActionCommand(const QAction *action);

// Turns a caption or key into a command name: removes every "." from the
// caller's text itself, then returns that text without "&", blanks as "_",
// in lower case.
QString NormaliseCommandName(QString &menuText);

} // namespace Dalvex
