#pragma once

#include <QStringList>

#include <memory>

namespace Tarvik {

class FileHeadStart;
class frmMain;

// The start of the program as `main` runs it. With an empty command line the
// splash window goes up first, so that the program folder and the main
// window are made while it shows; then the main window runs its start-up.
// With a file, the main window shows first and the shipped files are copied
// into the program folder once it has been drawn.
//
// `main` calls beginEarly before the toolkit starts, so that the file named
// on the command line is being read (and its backup copied) meanwhile.
class ProgramStart
{
public:
    ProgramStart();
    ~ProgramStart();

    // The head start of the file the raw command line names (see
    // FileHeadStart); null when nothing was started.
    static std::unique_ptr<FileHeadStart> beginEarly(int argc, char **argv);

    // The arguments without the program name. False when the program ended
    // during its start-up. The head start goes to the main window's open.
    bool run(const QStringList &arguments, std::unique_ptr<FileHeadStart> headStart = nullptr);
    // The program's exit code when run returned false: 1 when the file the
    // command line named could not be found, else 0.
    int exitCodeAfterStartUp() const;
    frmMain *window() const { return m_window.get(); }

private:
    std::unique_ptr<frmMain> m_window;
};

} // namespace Tarvik
