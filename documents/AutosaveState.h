#pragma once

#include <QSet>
#include <QString>

namespace Dalvex {

// What the autosave copies of one main window's documents share: whether
// the start is restoring copies (no window writes one meanwhile, so no copy
// still to be restored is replaced before it was read), and the copies that
// could not be loaded (the only place of their text: no window writes over
// them or deletes them), and the documents already told that no copy of
// theirs could be written. The main window holds it (DocumentServices).
class AutosaveState
{
public:
    bool recovering() const { return m_recovering; }
    void setRecovering(bool recovering) { m_recovering = recovering; }

    // Keeps the copy: from here on no window writes over it or deletes it.
    void hold(const QString &path);
    bool isHeld(const QString &path) const;

    // A document whose copy could be written nowhere is told of once: true
    // the first time for the document's copy, false after.
    bool firstTimeWithoutCopy(const QString &copyPath);

private:
    bool m_recovering = false;
    QSet<QString> m_heldCopies;
    QSet<QString> m_toldWithoutCopy;
};

} // namespace Dalvex
