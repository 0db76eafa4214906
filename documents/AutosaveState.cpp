#include "documents/AutosaveState.h"

#include <QFileInfo>

namespace Dalvex {

void AutosaveState::hold(const QString &path)
{
    m_heldCopies.insert(QFileInfo(path).absoluteFilePath());
}

bool AutosaveState::isHeld(const QString &path) const
{
    return !m_heldCopies.isEmpty() && m_heldCopies.contains(QFileInfo(path).absoluteFilePath());
}

bool AutosaveState::firstTimeWithoutCopy(const QString &copyPath)
{
    const QString copy = QFileInfo(copyPath).absoluteFilePath();
    if (m_toldWithoutCopy.contains(copy))
        return false;
    m_toldWithoutCopy.insert(copy);
    return true;
}

} // namespace Dalvex
