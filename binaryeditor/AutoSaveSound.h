#pragma once

#include <QObject>
#include <QString>

namespace Tarvik {

namespace SoundLibrary {
struct Makers;
}

// The auto-save click: played without blocking where the desktop can play
// sound, silently nothing otherwise. The first click loads the sound library
// (sound/SoundLibrary.h); without it the clicks stay silent.
class AutoSaveSound : public QObject
{
    Q_OBJECT
public:
    explicit AutoSaveSound(QObject *parent = nullptr);
    void play(const QString &wavPath);
    // How many times the click was asked for.
    int requests() const { return m_requests; }

private:
    const SoundLibrary::Makers *m_library = nullptr;
    bool m_loadTried = false;
    QObject *m_player = nullptr;
    int m_requests = 0;
};

} // namespace Tarvik
