#pragma once

// Files whose names are not UTF-8, made and removed through their bytes (Qt
// can neither make nor remove them).
#include "TestSupport.h"

#include "platform/NativeFileName.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

namespace NativeNames {

// The test folder's name as bytes.
inline QByteArray home()
{
    return QFile::encodeName(TestSupport::home());
}

// Writes `content` to the file `relative` (bytes) in the test folder; its
// name as escaped text, "" on failure.
inline QString writeFile(const QByteArray &relative, const QByteArray &content)
{
    const QByteArray path = home() + '/' + relative;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return QString();
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return written ? NativeFileName::decode(path) : QString();
}

// The bytes of the file `relative` in the test folder (empty when missing).
inline QByteArray readFile(const QByteArray &relative)
{
    QFile file;
    if (!NativeFileName::open(file, NativeFileName::decode(home() + '/' + relative), QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The name (bytes) of `path`, a file or folder in the test folder, relative
// to that folder, as the functions here take it.
inline QByteArray relative(const QString &path)
{
    return NativeFileName::encode(path).mid(home().size() + 1);
}

// The names (bytes) in the folder `relative` of the test folder, "." and ".."
// left out.
inline QList<QByteArray> entries(const QByteArray &relative = QByteArray())
{
    QList<QByteArray> names;
    const QByteArray folder = relative.isEmpty() ? home() : home() + '/' + relative;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The names in the folder `relative` as text, sorted and joined by "|" (a
// byte that is not UTF-8 shown as U+FFFD), for a test to compare and show.
inline QString listing(const QByteArray &relative = QByteArray())
{
    return QString::fromUtf8(entries(relative).join('|'));
}

// Makes `process` (not yet started) hand its program the bytes of every
// argument, also where they are not UTF-8: QProcess would turn those into
// U+FFFD. The program is started all the same by QProcess::start(program,
// arguments), which sets up its channels, folder and waiting; at the last
// step the child starts the program itself with the arguments' bytes.
inline void passArgumentBytes(QProcess &process, const QString &program, const QStringList &arguments)
{
    if (std::none_of(arguments.begin(), arguments.end(),
                     [](const QString &argument) { return NativeFileName::holdsEscapes(argument); }))
        return;
    struct Exec {
        std::vector<QByteArray> words;
        std::vector<QByteArray> environment;
        std::vector<char *> argv;
        std::vector<char *> envp;
    };
    auto exec = std::make_shared<Exec>();
    exec->words.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        exec->words.push_back(NativeFileName::encode(argument));
    const QProcessEnvironment environment = process.processEnvironment().isEmpty()
                                                ? QProcessEnvironment::systemEnvironment()
                                                : process.processEnvironment();
    for (const QString &entry : environment.toStringList())
        exec->environment.push_back(entry.toLocal8Bit());
    for (QByteArray &word : exec->words)
        exec->argv.push_back(word.data());
    exec->argv.push_back(nullptr);
    for (QByteArray &entry : exec->environment)
        exec->envp.push_back(entry.data());
    exec->envp.push_back(nullptr);
    const std::function<void()> before = process.childProcessModifier();
    process.setChildProcessModifier([before, exec] {
        if (before)
            before();
        ::execve(exec->argv[0], exec->argv.data(), exec->envp.data());
        ::_exit(127);
    });
}

// Removes every file and folder of the test folder whose name is not UTF-8
// when it ends: Qt, which removes the test folder, cannot.
class Cleanup
{
public:
    Cleanup() = default;
    Cleanup(const Cleanup &) = delete;
    Cleanup &operator=(const Cleanup &) = delete;
    ~Cleanup()
    {
        ::nftw(
            home().constData(),
            [](const char *path, const struct stat *, int, FTW *) {
                if (NativeFileName::holdsEscapes(NativeFileName::decode(QByteArrayView(path))))
                    ::remove(path);
                return 0;
            },
            32, FTW_DEPTH | FTW_PHYS);
    }
};

} // namespace NativeNames
