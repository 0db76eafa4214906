// The entry point of the web engine's library (platform/browser/WebEngineLibrary.h).
#include "platform/browser/WebEngineLibrary.h"
#include "platform/webengine/DesignViewEngine.h"
#include "platform/webengine/WebBrowserEngine.h"

namespace {

WebBrowserControl *makeBrowser(QWidget *parent)
{
    return new WebBrowserEngine(parent);
}

DesignViewControl *makeDesignView(QWidget *parent)
{
    return new DesignViewEngine(parent);
}

// One table holds both makers, the browser's first and the design view's second, and lives as long
// as the library does.
const WebEngineLibrary::Makers kMakers{&makeBrowser, &makeDesignView};

} // namespace

// The C linkage keeps the exported name unmangled, so the library can be looked up by that plain
// name.
extern "C" Q_DECL_EXPORT const WebEngineLibrary::Makers *dalvexWebEngineMakers()
{
    return &kMakers;
}
