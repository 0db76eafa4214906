#include "platform/browser/WebEngineLibrary.h"

#include "platform/Paths.h"

#include <QLibrary>

namespace WebEngineLibrary {

namespace {

bool g_tried = false;
const Makers *g_makers = nullptr;
QString g_problem;

} // namespace

const Makers *makers()
{
    if (g_tried)
        return g_makers;
    g_tried = true;
    QLibrary library(Paths::shippedLibrary(Paths::programDirectory(), QString::fromLatin1(kFileName)));
    // The library stays loaded: the web engine it brought in ends with the program.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto entry = reinterpret_cast<EntryFunction>(library.resolve(kEntryName));
    g_makers = entry ? entry() : nullptr;
    if (!g_makers) {
        g_problem = library.errorString();
        qWarning("Web pages cannot be shown: %s", qPrintable(g_problem));
    }
    return g_makers;
}

bool loaded()
{
    return g_makers != nullptr;
}

QString problem()
{
    return g_problem;
}

} // namespace WebEngineLibrary
