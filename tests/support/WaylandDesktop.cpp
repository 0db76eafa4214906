#include "WaylandDesktop.h"

#include "ChildProcesses.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace {

std::unique_ptr<WaylandDesktop> g_shared;

} // namespace

WaylandDesktop::WaylandDesktop()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty()) {
        m_missing = QStringLiteral("weston is needed (scripts/install-deps.sh installs it)");
        return;
    }
    // The compositor's socket lies in the desktop's runtime folder; the
    // programs name it by its whole path, so that they keep the runtime
    // folder of the test's fresh home.
    m_socket = m_runtime.filePath(QStringLiteral("wayland-test"));
    const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_compositor.setProcessEnvironment(env);
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    TestSupport::endWithThisProgram(m_compositor);
    m_compositor.start(weston,
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--socket=") + QFileInfo(m_socket).fileName(), QStringLiteral("--width=1280"),
                        QStringLiteral("--height=800"), QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"),
                        QStringLiteral("--log=") + log});
    // The compositor serves its first client once its socket is there.
    const bool listening = TestSupport::waitUntil(
        [&] { return m_compositor.state() == QProcess::NotRunning || QFileInfo(m_socket).exists(); },
        TestSupport::kProgramCeilingMs);
    if (!listening || m_compositor.state() == QProcess::NotRunning) {
        QFile written(log);
        m_missing = QStringLiteral("weston did not start (") + weston + QStringLiteral("): ")
                    + QString::fromLocal8Bit(m_compositor.readAll())
                    + (written.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(written.readAll()) : QString());
        return;
    }

    QProcessEnvironment display = QProcessEnvironment::systemEnvironment();
    display.remove(QStringLiteral("DISPLAY"));
    display.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    startBus(display);
}

WaylandDesktop::~WaylandDesktop()
{
    stopBus();
    stop(m_compositor);
}

QProcessEnvironment WaylandDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    addSessionVariables(env);
    // The web engine gives the accessibility bus the pages' own trees only
    // when asked: a screen reader's reading of a page is the test's only
    // sight of it here.
    env.insert(QStringLiteral("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"), QStringLiteral("1"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_IM_MODULE"));
    return env;
}

WaylandDesktop &WaylandDesktop::shared()
{
    if (!g_shared)
        g_shared = std::make_unique<WaylandDesktop>();
    return *g_shared;
}

void WaylandDesktop::endShared()
{
    g_shared.reset();
}
