#pragma once

class QObject;
class QString;

// The auto-save click plays through Qt Multimedia from a library of its own,
// loaded with the first click: a start of the binary editor loads no Qt
// Multimedia (nor the sound server's and the codecs' libraries it brings in).
namespace Tarvik::SoundLibrary {

// What the library makes.
struct Makers {
    // A player of sound files, a child of `parent`.
    QObject *(*player)(QObject *parent);
    // Plays the file (a WAV) without blocking.
    void (*play)(QObject *player, const QString &path);
};

// The library's one entry point, looked up by this name.
using EntryFunction = const Makers *(*)();
inline constexpr char kEntryName[] = "tarvikSoundMakers";
inline constexpr char kFileName[] = "tarvik-sound.so";

} // namespace Tarvik::SoundLibrary
