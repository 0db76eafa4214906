/*
 * Follows a path's symbolic links one at a time. Each turn resolves the folder part with realpath
 * and checks the last name with lstat. When that name is a link, its target is read and the next
 * turn starts from it. After kMostLinks + 1 turns the loop gives up and returns an empty name,
 * which stops loops of links.
 */
#include "platform/LinkChain.h"

#include "platform/NativeFileName.h"

#include <QByteArray>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace LinkChain {

namespace {

// As many links as the system follows in one name.
constexpr int kMostLinks = 40;

QByteArray realFolder(const QByteArray &folder)
{
    char *real = ::realpath(folder.isEmpty() ? "/" : folder.constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray result(real);
    std::free(real);
    return result;
}

QByteArray readLink(const QByteArray &name)
{
    // Starts at PATH_MAX and doubles while readlink fills the whole buffer, since a full buffer
    // may hold a cut-off target.
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return QByteArray();
        if (length < target.size()) {
            target.truncate(length);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

} // namespace

QString fileReached(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QByteArray name = NativeFileName::encode(path);
    if (!name.startsWith('/'))
        name = NativeFileName::encode(NativeFileName::currentFolder()) + '/' + name;
    for (int links = 0; links <= kMostLinks; ++links) {
        while (name.size() > 1 && name.endsWith('/'))
            name.chop(1);
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray last = name.mid(slash + 1);
        // A name that ends in "." or ".." names a folder: its real name.
        if (last.isEmpty() || last == "." || last == "..")
            return NativeFileName::decode(realFolder(name));
        const QByteArray folder = realFolder(name.left(slash));
        if (folder.isEmpty())
            return QString();
        // The root folder turns into an empty prefix, so the result reads "/name" and not
        // "//name".
        const QByteArray reached = (folder == "/" ? QByteArray() : folder) + '/' + last;
        struct stat status {};
        if (::lstat(reached.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return NativeFileName::decode(reached);
        const QByteArray target = readLink(reached);
        if (target.isEmpty())
            return QString();
        // A relative target counts from the link's own folder. For example, the link /a/b pointing
        // to ../c gives /a/../c, and the next turn resolves that to /c.
        name = target.startsWith('/') ? target : folder + '/' + target;
    }
    return QString();
}

} // namespace LinkChain
