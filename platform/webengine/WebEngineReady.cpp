#include "platform/webengine/WebEngineReady.h"

#include "platform/WebEngineStart.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace WebEngineReady {

void ensure()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    WebEngineStart::ensureStarted();
    // The web views draw through Qt Quick, whose OpenGL renderer fails (and
    // its widget ends the program) without a context.
    if (!WebEngineStart::accelerated())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace WebEngineReady
