#pragma once

// Under a limit on the size of the files a process may write (`ulimit -f`,
// RLIMIT_FSIZE), a write past it ends the process by SIGXFSZ unless the
// program says otherwise. The programs of the suite keep running: the write
// fails with EFBIG ("File too large"), which every writer reports as any
// other failed write (the save refused, its temporary file removed).
namespace FileSizeLimitSignal {

// Makes a write past the limit fail instead of ending the program. Called
// first thing in main, before any thread starts. The signal is caught by a
// handler that does nothing (rather than ignored), so the programs the suite
// starts (run commands, a browser, a batch file's commands) begin with the
// system's default, as when started from a shell. A program started with the
// signal ignored keeps it ignored.
void keepRunningPastIt();

} // namespace FileSizeLimitSignal
