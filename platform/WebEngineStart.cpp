#include "platform/WebEngineStart.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>

#include <cstdio>

// Qt's own setter of the context that all shared contexts share with, the one
// that the application object and the web engine fill in when it is empty.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace WebEngineStart {

namespace {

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

void ensureStarted()
{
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
