/*
 * Builds the addresses of the maker's web pages by appending fixed paths to one site root, and
 * hands a chosen address to the platform's opener program.
 */
#include "binaryeditor/HelpLinks.h"

#include "platform/ShellActions.h"

namespace Tarvik {

namespace HelpLinks {

QString site()
{
    return QStringLiteral("https://www.orvane.example");
}

QString contactPage()
{
    return site() + QStringLiteral("/contact");
}

QString forumPage()
{
    return site() + QStringLiteral("/forum/forums/forum.asp?forumid=1");
}

QString homePage()
{
    // The home page is the root with a trailing slash, which site() itself lacks.
    return site() + QLatin1Char('/');
}

QString productPage()
{
    return site() + QStringLiteral("/binedit");
}

void open(const QString &address)
{
    // The address goes as the only argument; what startProgram returns is not looked at.
    ShellActions::startProgram(ShellActions::openTool(), {address});
}

} // namespace HelpLinks

} // namespace Tarvik
