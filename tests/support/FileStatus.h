#pragma once

#include <QFile>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace TestSupport {

// The file's status as stat(2) gives it (links followed); nullopt when there
// is no such file or it cannot be reached.
inline std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

} // namespace TestSupport
