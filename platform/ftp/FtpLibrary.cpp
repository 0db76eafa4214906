#include "platform/ftp/FtpLibrary.h"

#include "platform/Paths.h"

#include <QLibrary>

#include <atomic>
#include <mutex>

namespace FtpLibrary {

namespace {

std::once_flag g_once;
std::atomic<const Makers *> g_makers{nullptr};
QString g_error;

void load()
{
    QLibrary library(Paths::shippedLibrary(Paths::programDirectory(), QString::fromLatin1(kFileName)));
    // The library stays loaded: sessions and libcurl's global state live on in it.
    // What it takes from this program is all looked up at the load, so that
    // a program without one of those parts gets a clear refusal here rather
    // than a stop at the first call.
    library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
    const auto entry = reinterpret_cast<EntryFunction>(library.resolve(kEntryName));
    const Makers *made = entry ? entry() : nullptr;
    if (!made) {
        g_error = library.errorString();
        qWarning("FTP cannot be used: %s", qPrintable(g_error));
    }
    g_makers = made;
}

} // namespace

const Makers *makers()
{
    std::call_once(g_once, load);
    return g_makers;
}

QString loadError()
{
    return loaded() ? QString() : g_error;
}

bool loaded()
{
    return g_makers != nullptr;
}

} // namespace FtpLibrary
