#pragma once

// Programs a test starts as an ordinary user: when the tests run as root,
// as the user "nobody" (to whom the test's home is handed: every folder and
// file below it becomes that user's); otherwise as the user the tests run as.
#include "TestSupport.h"

#include <QByteArray>
#include <QFile>

#include <functional>
#include <optional>

#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OrdinaryUser {

struct Ids {
    uid_t user = 0;
    gid_t group = 0;
};

// The user to switch to: "nobody" when the tests run as root; none when they
// already run as an ordinary user (or no such user is known).
inline std::optional<Ids> switchTo()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const struct passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return Ids{nobody->pw_uid, nobody->pw_gid};
}

// Whether the programs run as an ordinary user (not root).
inline bool available()
{
    return ::geteuid() != 0 || switchTo().has_value();
}

namespace Detail {
inline Ids &target()
{
    static Ids ids;
    return ids;
}
inline int own(const char *path, const struct stat *, int, struct FTW *)
{
    return ::lchown(path, target().user, target().group) == 0 ? 0 : 1;
}
} // namespace Detail

// Makes the user everything below the test's home belongs to (as root; the
// home itself is opened for passing through). Files written later are handed
// over by calling it again. False when it could not be done.
inline bool handOverHome()
{
    const std::optional<Ids> ids = switchTo();
    if (!ids)
        return true;
    Detail::target() = *ids;
    const QByteArray home = QFile::encodeName(TestSupport::home());
    if (::chmod(home.constData(), 0711) != 0)
        return false;
    return ::nftw(home.constData(), Detail::own, 32, FTW_PHYS) == 0;
}

// Does what another user of the machine does to the files the test's
// programs use: `deed` runs in a child process as the ordinary user (when the
// tests run as root; else as the user they run as). It makes only system
// calls on names prepared before (the child of a threaded process may not
// allocate). Whether it ran and returned true.
inline bool act(const std::function<bool()> &deed)
{
    const std::optional<Ids> ids = switchTo();
    const pid_t child = ::fork();
    if (child == 0) {
        if (ids && (::setgroups(0, nullptr) != 0 || ::setgid(ids->group) != 0 || ::setuid(ids->user) != 0))
            ::_exit(2);
        ::_exit(deed() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace OrdinaryUser
