/*
 * Builds the home page path as docs/hc/default.htm under the program folder, and gives a fixed web
 * search address.
 */
#include "platform/browser/BrowserPages.h"

#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

namespace BrowserPages {

QString homePage()
{
    return Paths::join(
        {ProgramFolder::path(), QStringLiteral("docs"), QStringLiteral("hc"), QStringLiteral("default.htm")});
}

QUrl searchPage()
{
    return QUrl(QStringLiteral("https://duckduckgo.com/"));
}

} // namespace BrowserPages
