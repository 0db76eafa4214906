#include "platform/browser/WebEngineLibrary.h"

#include "platform/Paths.h"
#include "platform/WebEngineStart.h"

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
    // The web engine starts with its library (the library's controls take
    // the start from this program, as they take the rest of the platform).
    WebEngineStart::ensureStarted();
    QLibrary library(Paths::shippedLibrary(Paths::programDirectory(), QString::fromLatin1(kFileName)));
    // The library stays loaded: the web engine it brought in ends with the program.
    // What it takes from this program is all looked up at the load, so that
    // a program without one of those parts gets a clear refusal here rather
    // than a stop at the first call.
    library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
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
