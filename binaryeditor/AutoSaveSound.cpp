/*
 * Plays the auto-save click through a sound library that is loaded on the first click that names
 * an existing file. A missing file, a library that cannot be loaded, or an entry that gives
 * nothing leaves the click silent. The one player made from the library is kept and reused for
 * every later click.
 */
#include "binaryeditor/AutoSaveSound.h"

#include "binaryeditor/sound/SoundLibrary.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QLibrary>

namespace Tarvik {

AutoSaveSound::AutoSaveSound(QObject *parent) : QObject(parent) {}

void AutoSaveSound::play(const QString &wavPath)
{
    // Counted before any check, so requests() also counts clicks whose file is missing or that
    // stay silent.
    ++m_requests;
    if (!QFileInfo(wavPath).isFile())
        return;
    // Loading is tried only once: after a failure, later clicks return at once without trying
    // again or warning again.
    if (!m_loadTried) {
        m_loadTried = true;
        QLibrary library(
            Paths::shippedLibrary(Paths::programDirectory(), QString::fromLatin1(SoundLibrary::kFileName)));
        // The library stays loaded: the sound system it started ends with the program.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<SoundLibrary::EntryFunction>(library.resolve(SoundLibrary::kEntryName));
        m_library = entry ? entry() : nullptr;
        if (!m_library)
            qWarning("The auto-save sound cannot be played: %s", qPrintable(library.errorString()));
    }
    if (!m_library)
        return;
    if (!m_player)
        m_player = m_library->player(this);
    m_library->play(m_player, wavPath);
}

} // namespace Tarvik
