#pragma once

#include <QString>
#include <QUrl>

// The browser's two fixed pages, named in this one place: its home page is
// the editor's own help centre in the program folder; its search page is a
// general web search.
namespace BrowserPages {

// The local path of the home page.
QString homePage();
QUrl searchPage();

} // namespace BrowserPages
