#pragma once

#include "ftp/modFTP.h"
#include "platform/ftp/FtpSession.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>

namespace Dalvex {

// Sends a document to the server so that a transfer that breaks off never
// cuts the file that was there short. The bytes go to a temporary name in
// the same remote folder; only when that transfer completed, with the size
// the server holds matching what was sent, is it renamed over the target.
// A failed transfer leaves the target untouched and removes its temporary
// file where the server still lets it.
//
// A temporary file that cannot be removed after a failed transfer (the
// connection went) is named by `leftTemporary`, for the message, and
// remembered for the document (its account and remote path): the next
// successful upload of that document removes it.
//
// Where the server refuses the temporary name (before any byte was sent) or
// the rename, the bytes are written to the target directly, as a plain
// upload does, and `note` says so for the assistant pane.
//
// Runs on the session's working thread (see RunFtpWork). `restart` is
// called before each transfer so that the caller's progress starts at 0.
class FtpSafeUpload
{
public:
    using Restart = std::function<void()>;

    // `account` names the account of the document (with the remote path,
    // what a later upload of the same document is known by).
    FtpSafeUpload(FtpSession &session, const QString &name, const QByteArray &bytes,
                  const QString &account = QString());

    FtpSession::Result run(const FtpSession::Progress &progress, const Restart &restart = {});
    // As run, keeping a window's progress (guarded by its mutex) up to date:
    // started at the size of the bytes before each transfer.
    FtpSession::Result run(std::mutex &mutex, TransferProgress &progress);

    // Why the upload went straight to the target, when it did and that
    // succeeded; "" otherwise.
    QString note() const { return m_note; }
    // The temporary name the upload used (for tests and messages).
    QString temporaryName() const { return m_temporary; }
    // The absolute remote path of the temporary file a failed upload could
    // not remove; "" when none was left.
    QString leftTemporary() const { return m_left; }
    // The sentence that names the left temporary file for a message; "" when
    // none was left.
    QString leftTemporaryMessage() const;

    // The sizes the server may hold for bytes sent in the ASCII type: with
    // CR LF line ends, or with its own single-character line ends.
    static QList<qint64> storedSizes(const QByteArray &bytes);

private:
    FtpSession::Result direct(const FtpSession::Progress &progress, const Restart &restart);
    void removeTemporary();
    void removeEarlierLeftCopies();

    FtpSession &m_session;
    QString m_name;
    const QByteArray &m_bytes;
    QString m_temporary;
    QString m_note;
    QString m_document; // the account and the target's absolute path
    QString m_left;
};

} // namespace Dalvex
