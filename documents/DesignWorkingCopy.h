#pragma once

#include <QByteArray>
#include <QString>

namespace Dalvex {

// The design view's working copy of one document window: the document's text
// as the design view reads it. It lies beside the document ("<file>.tmp"), so
// that the page's relative links (pictures, style sheets) read as in the
// document, unless a file of that name lies there that this window did not
// write: that file is the person's (or another program's) and is never
// written over or deleted, and the copy goes to the program folder's
// "temp/autosave/files" instead; so it does where the folder could not take
// its name (too long) or never give it up again (append-only).
//
// The window knows its copy by the file it wrote (device, inode, times and
// size): a file put in its place, or changed there, since it was written is
// no longer the copy, and is left alone. Each copy is noted in the list of
// files beside documents from before it is written until it is gone, so the
// start after a crash removes it.
class DesignWorkingCopy
{
public:
    DesignWorkingCopy() = default;
    DesignWorkingCopy(const DesignWorkingCopy &) = delete;
    DesignWorkingCopy &operator=(const DesignWorkingCopy &) = delete;

    static QString besideDocument(const QString &document);
    static QString inProgramFolder(const QString &document);

    // Writes the copy of the document at `document` (readable only by its
    // owner). The path written, or "" when it could not be written; a copy
    // written before at another place goes. Without `mayLieBeside` (the
    // document's name leads through a link that was not there when it was
    // opened or saved) the copy goes to the program folder.
    QString write(const QString &document, const QByteArray &bytes, bool mayLieBeside = true);
    // The copy's path ("" when the window has none).
    QString path() const { return m_path; }
    bool exists() const { return !m_path.isEmpty(); }
    // Whether the file at `file` is this window's copy, by any name.
    bool isCopy(const QString &file) const;
    // Deletes the copy where it still is the file written; the window has no
    // copy afterwards in any case.
    void remove();
    // Takes the file at `path` as it is now for the copy this window wrote.
    void adopt(const QString &path);
    // Lets go of the copy without deleting it: the file is no longer the
    // editor's.
    void forget();

private:
    // The file's identity, or nothing when there is no such file.
    static QByteArray identityOf(const QString &path);
    bool stillAsWritten() const;
    bool mayWriteAt(const QString &place) const;
    bool writeAt(const QString &place, const QByteArray &bytes);

    QString m_path;
    QByteArray m_identity;
};

} // namespace Dalvex
