#pragma once

#include <QString>

namespace Tarvik {

// The maker's web pages, opened in the desktop's browser.
namespace HelpLinks {

QString site();
QString contactPage();
QString forumPage();
QString homePage();
QString productPage();

// Hands the address to the desktop's opener; nothing is reported.
void open(const QString &address);

} // namespace HelpLinks

} // namespace Tarvik
