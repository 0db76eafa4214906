/*
 * Runs a private X desktop for the tests: Xvfb on a display number it picks, a session bus and the
 * openbox window manager, each started in turn in the constructor; the first missing tool or
 * failed start is kept in m_missing and stops the rest. The X tools and the window_grab helper are
 * run against environment() to find, click and capture windows. shared() builds one desktop lazily
 * for all tests and endShared() stops it. DesktopProgram starts a program on such a desktop and
 * reports how it ended as gtest assertion results.
 */
#include "RealDesktop.h"

#include "ChildProcesses.h"
#include "NativeNames.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

std::unique_ptr<RealDesktop> g_shared;

QString signalName(int number)
{
    // sigabbrev_np gives the name without "SIG" (9 gives "KILL", shown as "SIGKILL") and null for
    // an unknown number, which is shown as "signal <n>".
    const char *abbreviation = ::sigabbrev_np(number);
    return abbreviation ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation)
                        : QStringLiteral("signal %1").arg(number);
}

} // namespace

RealDesktop::RealDesktop()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString windowManager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    // Every tool is looked for before anything starts, so a missing one leaves no process behind.
    for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("dbus-daemon"), QStringLiteral("openbox"),
                                QStringLiteral("xdotool"), QStringLiteral("xprop")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            m_missing = tool + QStringLiteral(" is needed (scripts/install-deps.sh installs it)");
            return;
        }
    }
    // Xvfb picks a free display number and writes it to descriptor 1.
    TestSupport::endWithThisProgram(m_xvfb);
    m_xvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // An empty line means Xvfb wrote no display number within the ceiling, so its error output is
    // kept as the reason.
    const QString number = firstLine(m_xvfb, TestSupport::kProgramCeilingMs);
    if (number.isEmpty()) {
        m_missing = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        return;
    }
    m_display = QStringLiteral(":") + number;

    // The session bus, with the display, so the accessibility bus it starts
    // on request finds the display too.
    QProcessEnvironment display = QProcessEnvironment::systemEnvironment();
    display.insert(QStringLiteral("DISPLAY"), m_display);
    if (!startBus(display))
        return;

    // Now and then, on a busy machine, the window manager ends at once; it is
    // started once more before the desktop counts as failed, and what it
    // wrote each time goes into the failure.
    TestSupport::endWithThisProgram(m_windowManager);
    QString failures;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Each attempt writes to its own file, so the output of the first start is still there
        // when the second one fails.
        const QString errors = m_runtime.filePath(QStringLiteral("window-manager-%1.err").arg(attempt));
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.setStandardErrorFile(errors);
        m_windowManager.start(windowManager, {QStringLiteral("--sm-disable")});
        // Until its start is taken in, the process counts as "starting", not
        // running: a window manager quick to manage the screen would be taken
        // for one that hangs.
        m_windowManager.waitForStarted(TestSupport::kProgramCeilingMs);
        if (waitForWindowManager())
            return;
        // This is read before stop(), because after the stop the process is no longer running and
        // a hang could not be told from an end.
        const bool hung = m_windowManager.state() != QProcess::NotRunning;
        stop(m_windowManager);
        failures += QStringLiteral("\n") + windowManagerEnd(attempt, hung, errors);
    }
    m_missing = QStringLiteral("the window manager did not start (") + windowManager
                + QStringLiteral(", started twice):") + failures;
}

QString RealDesktop::windowManagerEnd(int attempt, bool hung, const QString &errorsFile)
{
    QString how;
    // A hang is checked first, since the stop that ended it would otherwise be reported as a crash
    // or an exit code. A failed start comes next, because the exit values mean nothing for a
    // process that never ran.
    if (hung)
        how = QStringLiteral("ran without managing the screen within %1 ms and was stopped")
                  .arg(TestSupport::kProgramCeilingMs);
    else if (m_windowManager.error() == QProcess::FailedToStart)
        how = QStringLiteral("did not start: ") + m_windowManager.errorString();
    else if (m_windowManager.exitStatus() == QProcess::CrashExit)
        how = QStringLiteral("ended by ") + signalName(m_windowManager.exitCode());
    else
        how = QStringLiteral("ended with exit code %1").arg(m_windowManager.exitCode());
    QFile errors(errorsFile);
    const QString written = errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll()).trimmed()
                                                             : QString();
    // For example: "start 2 ended with exit code 1; its error output: (none)".
    return QStringLiteral("start %1 %2; its error output: ").arg(attempt).arg(how)
           + (written.isEmpty() ? QStringLiteral("(none)") : written);
}

RealDesktop::~RealDesktop()
{
    // The window manager is stopped before the bus and the display it uses.
    stop(m_windowManager);
    stopBus();
    stop(m_xvfb);
}

bool RealDesktop::waitForWindowManager()
{
    // A window manager names its own window on the root window once it manages.
    return TestSupport::waitUntil(
               [this] {
                   // An ended window manager makes the wait stop early. The check after the wait
                   // then reports it as failed instead of waiting out the whole ceiling.
                   if (m_windowManager.state() == QProcess::NotRunning)
                       return true;
                   QProcess xprop;
                   xprop.setProcessEnvironment(environment());
                   xprop.start(QStringLiteral("xprop"),
                               {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                   return xprop.waitForFinished(TestSupport::kProgramCeilingMs)
                          && xprop.readAllStandardOutput().contains("window id");
               },
               TestSupport::kProgramCeilingMs)
           && m_windowManager.state() == QProcess::Running;
}

QProcessEnvironment RealDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    addSessionVariables(env);
    // WAYLAND_DISPLAY is removed and QT_QPA_PLATFORM is set to xcb, so Qt programs draw on this X
    // display and not on a Wayland session around the tests.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

std::optional<QString> RealDesktop::xdotool(const QStringList &arguments, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    // A timeout, a crash or a non-zero exit gives no value. The tool is killed so that a hung one
    // does not outlive the call.
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(TestSupport::kProgramCeilingMs); // a killed program ends at once
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString RealDesktop::waitForWindow(const QString &titlePattern, int timeoutMs) const
{
    QString id;
    TestSupport::waitUntil(
        [&] {
            // xdotool prints one window id a line. The first one is taken once any visible
            // window's name matches the pattern.
            const auto found = xdotool(
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern});
            if (found && !found->trimmed().isEmpty())
                id = found->trimmed().split(QLatin1Char('\n')).first();
            return !id.isEmpty();
        },
        timeoutMs);
    // An empty id means no window appeared within timeoutMs.
    return id;
}

bool RealDesktop::hasWindow(const QString &titlePattern) const
{
    const auto found = xdotool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern});
    return found && !found->trimmed().isEmpty();
}

QImage RealDesktop::grab(const QString &windowId) const
{
    // The counter gives each grab a file of its own, so a failed grab can never return the picture
    // of an earlier one.
    static int counter = 0;
    const QString file = TestSupport::path(QStringLiteral("grab-%1.png").arg(++counter));
    QProcess probe;
    probe.setProcessEnvironment(environment());
    probe.start(TestSupport::binaryDir() + QStringLiteral("/window_grab"), {windowId, file});
    // A helper that hangs, fails or writes no file gives a null picture, since QImage of a missing
    // file is null.
    if (!probe.waitForFinished(TestSupport::kProgramCeilingMs) || probe.exitCode() != 0)
        return QImage();
    return QImage(file);
}

bool RealDesktop::click(qint64 processId, const QString &role, const QString &name) const
{
    const std::optional<QRect> box = find(processId, role, name);
    if (!box)
        return false;
    // Integer halves of the size: a box at (100,50) of 41x20 is clicked at (120,60).
    const QPoint middle = box->topLeft() + QPoint(box->width() / 2, box->height() / 2);
    return xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                    QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

int RealDesktop::countColour(const QImage &picture, QColor colour, int tolerance, QRect within)
{
    // Converting to RGB32 lets each scan line be read as QRgb values, whatever the format of the
    // grab.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // A null rectangle means the whole picture. Any other is clipped to the picture, so an area
    // partly outside it counts only the pixels inside, and one wholly outside counts 0.
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = line[x];
            // The tolerance holds for each channel on its own and includes its bounds: red 200
            // with tolerance 10 accepts 190 to 210.
            if (std::abs(qRed(pixel) - colour.red()) <= tolerance
                && std::abs(qGreen(pixel) - colour.green()) <= tolerance
                && std::abs(qBlue(pixel) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

RealDesktop &RealDesktop::shared()
{
    // The desktop is built on first use and then reused. After endShared() the next call builds a
    // new one.
    if (!g_shared)
        g_shared = std::make_unique<RealDesktop>();
    return *g_shared;
}

void RealDesktop::endShared()
{
    // Resetting runs the destructor, which stops the window manager, the bus and Xvfb.
    g_shared.reset();
}

DesktopProgram::DesktopProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &extra,
                               const QStringList &unset, std::optional<std::pair<uid_t, gid_t>> runAs)
    : DesktopProgram(RealDesktop::shared(), program, arguments, extra, unset, runAs)
{
}

DesktopProgram::DesktopProgram(const DesktopSession &desktop, const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &extra, const QStringList &unset,
                               std::optional<std::pair<uid_t, gid_t>> runAs)
    : m_name(QFileInfo(program).fileName())
{
    // Extra variables are inserted after the desktop's own and may replace them. Names in `unset`
    // are removed last, so they win even over `extra`.
    QProcessEnvironment env = desktop.environment();
    if (runAs) {
        // The buses admit their own user only; a bus address that leads
        // nowhere keeps the program from starting a bus of its own.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    }
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    for (const QString &key : unset)
        env.remove(key);
    m_process.setProcessEnvironment(env);
    // Merged channels put the error output into output(), so failure reports hold both streams.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (runAs)
        TestSupport::endWithThisProgram(m_process, runAs->first, runAs->second);
    else
        TestSupport::endWithThisProgram(m_process);
    // A relative program name is taken from the test binaries' folder, not from PATH.
    const QString path = QDir::isAbsolutePath(program) ? program
                                                       : TestSupport::binaryDir() + QStringLiteral("/") + program;
    // File names that are not UTF-8 reach the program as their bytes.
    NativeNames::passArgumentBytes(m_process, path, arguments);
    m_process.start(path, arguments);
    // m_processId is set only when the start is confirmed within the ceiling.
    if (m_process.waitForStarted(TestSupport::kProgramCeilingMs))
        m_processId = m_process.processId();
}

DesktopProgram::~DesktopProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(TestSupport::kProgramCeilingMs); // a killed program ends at once
    }
}

QString DesktopProgram::output()
{
    // readAll() takes the bytes out of the process, so they are kept in m_output and each call
    // returns everything read so far.
    m_output += m_process.readAll();
    return QString::fromLocal8Bit(m_output);
}

QString DesktopProgram::endAccount()
{
    QString how;
    // A failed start is checked before the exit values, which mean nothing for a process that
    // never ran.
    if (m_process.error() == QProcess::FailedToStart)
        how = QStringLiteral("did not start: ") + m_process.errorString();
    else if (m_process.exitStatus() == QProcess::CrashExit)
        how = QStringLiteral("ended by ") + signalName(m_process.exitCode());
    else
        how = QStringLiteral("ended with exit code %1").arg(m_process.exitCode());
    return m_name + QLatin1Char(' ') + how + QStringLiteral("; its output:\n") + output();
}

testing::AssertionResult DesktopProgram::running()
{
    QCoreApplication::processEvents(); // the process object notices an end through the event loop
    if (m_process.state() == QProcess::Running)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << endAccount().toStdString();
}

testing::AssertionResult DesktopProgram::endsCleanly(int timeoutMs)
{
    // A program still running after timeoutMs is reported with its output so far and is left
    // running for the destructor to kill.
    if (!TestSupport::waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs))
        return testing::AssertionFailure() << m_name.toStdString() << " is still running; its output:\n"
                                           << output().toStdString();
    // Only a normal exit with code 0 counts as clean. A crash or any other code is reported
    // through endAccount().
    if (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << endAccount().toStdString();
}
