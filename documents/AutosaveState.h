#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace Dalvex {

// What the autosave copies of one main window's documents share: whether
// the start is restoring copies (no window writes one meanwhile, so no copy
// still to be restored is replaced before it was read), and the copies that
// could not be loaded (the only place of their text: no window writes over
// them or deletes them), and the documents already told that no copy of
// theirs could be written, and the copies written in this run, each with the
// identity of the file it wrote (device, inode, time of its making), so that
// a file another program made in a copy's place is told from the copy. The
// main window holds it (DocumentServices).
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

    // The file at `path` is the copy just written.
    void rememberWritten(const QString &path);
    // The copy at `path` is gone.
    void forgetWritten(const QString &path);
    // Whether the file at `path` is no longer the copy written there in this
    // run (false when none was written there).
    bool replacedSinceWritten(const QString &path) const;
    // Whether the file at `path` is the very copy written there in this run.
    bool isCopyWritten(const QString &path) const;

    // The identity of the file at `path` (empty when there is none).
    static QByteArray identityOf(const QString &path);

private:
    bool m_recovering = false;
    QSet<QString> m_heldCopies;
    QSet<QString> m_toldWithoutCopy;
    QHash<QString, QByteArray> m_written;
};

} // namespace Dalvex
