// The entry point of the binary editor's sound library (SoundLibrary.h).
#include "binaryeditor/sound/SoundLibrary.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

// The player is returned as a plain QObject, so callers need no Qt Multimedia types.
QObject *makePlayer(QObject *parent)
{
    return new QSoundEffect(parent);
}

void play(QObject *player, const QString &path)
{
    // The cast holds only for players made by makePlayer.
    auto *effect = static_cast<QSoundEffect *>(player);
    const QUrl source = QUrl::fromLocalFile(path);
    // The source is set only when the file changes, so playing the same file again does not reload
    // it.
    if (effect->source() != source)
        effect->setSource(source);
    effect->play();
}

const Tarvik::SoundLibrary::Makers kMakers{&makePlayer, &play};

} // namespace

// extern "C" keeps the symbol unmangled, so a lookup by kEntryName finds it.
extern "C" Q_DECL_EXPORT const Tarvik::SoundLibrary::Makers *tarvikSoundMakers()
{
    return &kMakers;
}
