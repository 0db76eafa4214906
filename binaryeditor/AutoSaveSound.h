#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

namespace Tarvik {

// The auto-save click: played without blocking where the desktop can play
// sound, silently nothing otherwise.
class AutoSaveSound : public QObject
{
    Q_OBJECT
public:
    explicit AutoSaveSound(QObject *parent = nullptr);
    void play(const QString &wavPath);
    // How many times the click was asked for.
    int requests() const { return m_requests; }

private:
    QSoundEffect *m_effect = nullptr;
    QString m_source;
    int m_requests = 0;
};

} // namespace Tarvik
