#include "platform/classes/FolderChanges.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Everything that changes what a folder lists or what one of its files holds.
constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE
                              | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderChanges::FolderChanges() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderChanges::~FolderChanges()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderChanges::watch(const QString &folder)
{
    // Watching a folder again returns its existing watch; a folder removed
    // and made anew gets a new one.
    return m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kChanges | IN_ONLYDIR) >= 0;
}

bool FolderChanges::changedSinceLastAsked()
{
    if (m_fd < 0)
        return true;
    bool changed = false;
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, events, sizeof events);
        if (got > 0) {
            changed = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // EAGAIN: nothing more is queued; anything else leaves it unknown.
        return changed || got == 0 || errno != EAGAIN;
    }
}
