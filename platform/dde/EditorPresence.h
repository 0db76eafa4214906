#pragma once

#include "platform/dde/EditorLink.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Whether an editor runs for this user, and how far it is, as its two locks
// tell: the instance lock, held from the first moment of its start to its
// end, and the ready lock, held from the moment its main window shows until
// its shut-down begins. A client that finds the editor on its way (starting, or
// ending) waits for it instead of taking it for absent or for hung.
namespace EditorPresence {

enum class State {
    None,     // no editor holds the instance lock
    OnItsWay, // an editor is starting, or ending: it is not ready
    Ready,    // an editor is ready
};

State now(const QString &instanceLockName = EditorLink::editorLockName(),
          const QString &readyLockName = EditorLink::editorReadyLockName());

// Since when a live server serves the conversation (the editor's "Wnd" on
// its application title unless named), as its socket tells; nothing when
// nobody serves it (no socket, or one left by a server that died).
std::optional<QDateTime> servingSince(const QString &service = EditorLink::service(),
                                      const QString &topic = EditorLink::windowTopic());

// now() == State::OnItsWay.
bool onItsWay(const QString &instanceLockName = EditorLink::editorLockName(),
              const QString &readyLockName = EditorLink::editorReadyLockName());

} // namespace EditorPresence
