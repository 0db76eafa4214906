#include "platform/WebEngineStart.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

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
    // A context object only: it reaches the window system when made.
    g_deferred = new QOpenGLContext;
    qt_gl_set_global_share_context(g_deferred);
}

void ensureStarted()
{
    if (!g_deferred || g_started)
        return;
    g_started = true;
    g_deferred->setFormat(QSurfaceFormat::defaultFormat());
    g_deferred->create();
    qAddPostRoutine(dropSharedContext);
}

bool started()
{
    return g_started;
}

} // namespace WebEngineStart
