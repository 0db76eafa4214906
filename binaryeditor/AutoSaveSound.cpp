#include "binaryeditor/AutoSaveSound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace Tarvik {

AutoSaveSound::AutoSaveSound(QObject *parent) : QObject(parent) {}

void AutoSaveSound::play(const QString &wavPath)
{
    ++m_requests;
    if (!QFileInfo(wavPath).isFile())
        return;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    if (m_source != wavPath) {
        m_source = wavPath;
        m_effect->setSource(QUrl::fromLocalFile(wavPath));
    }
    m_effect->play();
}

} // namespace Tarvik
