#pragma once

#include <QStringList>

#include <memory>

namespace Tarvik {

class frmMain;

// The start of the program as `main` runs it. With an empty command line the
// splash window goes up first, so that the program folder and the main
// window are made while it shows; then the main window runs its start-up.
// With a file, the main window shows first and the shipped files are copied
// into the program folder once it has been drawn.
class ProgramStart
{
public:
    ProgramStart();
    ~ProgramStart();

    // The arguments without the program name. False when the program ended
    // during its start-up.
    bool run(const QStringList &arguments);
    // The program's exit code when run returned false: 1 when the file the
    // command line named could not be found, else 0.
    int exitCodeAfterStartUp() const;
    frmMain *window() const { return m_window.get(); }

private:
    std::unique_ptr<frmMain> m_window;
};

} // namespace Tarvik
