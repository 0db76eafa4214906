/*
 * Reports whether a URL's scheme, compared without regard to case, is file, data, qrc, blob or
 * about.
 */
#include "platform/designview/LocalAddress.h"

#include <QUrl>

namespace LocalAddress {

bool isLocal(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("data") || scheme == QLatin1String("qrc")
           || scheme == QLatin1String("blob") || scheme == QLatin1String("about");
}

} // namespace LocalAddress
