#include "platform/FileCopy.h"

#include <QFile>

namespace FileCopy {

bool toNewFile(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool whole = true;
    char block[64 * 1024];
    for (qint64 got; whole && (got = source.read(block, sizeof block)) != 0;)
        whole = got > 0 && target.write(block, got) == got;
    target.close();
    if (!whole || target.error() != QFileDevice::NoError) {
        target.remove();
        return false;
    }
    return true;
}

} // namespace FileCopy
