#include "platform/WebEngineStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>

#include <cstdio>

#include <unistd.h>

// Qt's own setter of the context that all shared contexts share with, the one
// that the application object and the web engine fill in when it is empty.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace WebEngineStart {

namespace {

constexpr const char *kDisableSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

QOpenGLContext *g_deferred = nullptr;
bool g_started = false;

void dropSharedContext()
{
    if (qt_gl_global_share_context() == g_deferred)
        qt_gl_set_global_share_context(nullptr);
    delete g_deferred;
    g_deferred = nullptr;
}

} // namespace

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qt_gl_global_share_context() || QCoreApplication::instance())
        return;
    // A context object only: it reaches the window system when made. Made
    // before the application object, it knows no screen yet; it is given one
    // when it is made.
    g_deferred = new QOpenGLContext;
    qt_gl_set_global_share_context(g_deferred);
}

bool sandboxMustBeSwitchedOff(bool root, bool disableVariableSet, const QByteArray &chromiumFlags)
{
    if (!root || disableVariableSet)
        return false;
    const QList<QByteArray> flags = chromiumFlags.simplified().split(' ');
    return !flags.contains(QByteArrayLiteral("--no-sandbox"));
}

bool switchSandboxOffForRoot()
{
    static bool decided = false;
    if (decided)
        return false;
    decided = true;
    // The engine refuses the real user root (the check it makes itself).
    if (!sandboxMustBeSwitchedOff(::getuid() == 0, qEnvironmentVariableIsSet(kDisableSandboxVariable),
                                  qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")))
        return false;
    // Read by the web engine when it starts, and handed on to its processes.
    qputenv(kDisableSandboxVariable, "1");
    std::fprintf(stderr, "Web pages are shown without the web engine's sandbox: the program runs as root, "
                         "where the web engine would not start with it.\n");
    return true;
}

void ensureStarted()
{
    switchSandboxOffForRoot();
    if (!g_deferred || g_started)
        return;
    g_started = true;
    qAddPostRoutine(dropSharedContext);
    // The window system's context is made for a screen: the application's
    // first one, which exists now that the application object does. Without
    // a screen, or where the desktop offers no OpenGL, the context stays
    // unmade and the web engine draws its pages without OpenGL.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "Web pages are drawn without OpenGL: the desktop reports no screen.\n");
        return;
    }
    g_deferred->setScreen(screen);
    g_deferred->setFormat(QSurfaceFormat::defaultFormat());
    if (!g_deferred->create())
        std::fprintf(stderr, "Web pages are drawn without OpenGL: the desktop's OpenGL could not be started.\n");
}

bool started()
{
    return g_started;
}

bool accelerated()
{
    const QOpenGLContext *shared = qt_gl_global_share_context();
    return shared && shared->isValid();
}

} // namespace WebEngineStart
