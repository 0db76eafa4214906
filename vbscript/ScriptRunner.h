#pragma once

#include <QString>

class QTextStream;

// Runs a script file the way the script host does: its code is added (the
// top-level statements run), then Main runs when the file has one. The
// script sees `WScript` (Echo, Quit, ScriptName, ScriptFullName) and the
// check helpers `Assert cond, label` and `AssertEqual actual, expected, label`.
//
// Lines at the top of the file may set up the run:
//   ' vbsrun-timeout: 500              time-out in ms (default 10000)
//   ' vbsrun-now: 2026-12-14T05:55:48  a fixed clock for Now, Date, Time
//   ' vbsrun-expect: (3, 9) Syntax error
//        the run must end with an error whose report holds this text; it
//        then counts as passed ("timed out" expects the time-out)
//
// An uncaught error is reported as "FILE(LINE, COLUMN) DESCRIPTION" on `err`.
// Returns the exit status: 0, the code given to WScript.Quit, or 1 after an
// error or a failed check.
int runScriptFile(const QString &path, QTextStream &out, QTextStream &err);
