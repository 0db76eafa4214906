/*
 * Defines the program-wide constants declared in AppState.h and builds the set of folders below a
 * program folder. The title and the registry root come from other shared values, so each is
 * defined once. The two start filters are the defaults that FileFilters copies for both its
 * current and its default members.
 */
#include "core/AppState.h"

#include "platform/Paths.h"
#include "platform/dde/EditorLink.h"

namespace Dalvex {

// The title is the editor link's service name, so the title and the served name always match.
const QString AppTitle = EditorLink::service();
const QString MakerWebAddress = QStringLiteral("https://dalvex.orvane.org");

const QString RegistryRoot = kDefaultRegistryRoot;

// Entries alternate between a label and its patterns, separated by "|", with patterns separated by
// ";".
const QString kStartOpenFilter = QStringLiteral(
    "Text Files|*.txt|Html Files|*.html;*.htm;*.shtml;*.htt|Style Sheets|*.css|Java Files|*.java|"
    "C/C++ Files|*.c;*.cpp;*.hpp;*.h|CGI/Perl Files|*.pl;*.cgi|XML Files|*.xml|Pascal Files|*.pas|"
    "Visual Basic Files|*.vb;*.bas;*.cls;*.frm;*.vbp|ASP/JSP Files|*.inc;*.asa;*.asp;*.jsp|"
    "Image Files|*.jpg;*.bmp;*.ico;*.wmf;*.cur;*.png;*.dib|Binary Files|*.exe;*.dll;*.ocx;*.com");

const QString kStartMostFilesFilter = QStringLiteral(
    "Most Files|*.htm;*.luk;*.html;*.shtml;*.inc;*.php;*.java;*.jsp;*.txt;*.sql;*.pl;*.xml;*.pas;"
    "*.cgi;*.asa;*.frm;*.vbp;*.bas;*.cls;*.h;*.c;*.cpp;*.mak;*.vbw;*.js;*.css;*.htt;*.vbs;*.js;"
    "*.asp;*.gif;*.jpg;*.bmp;*.ico;*.wmf;*.sql;*.cur;*.png;*.vb;*.dib;*.cs;*.java;*.php;*.aspx;*.ascx");

ProgramFolders ProgramFolders::below(const QString &programFolder)
{
    // Each path joins the program folder with a relative part. The first four relative parts end
    // in "/", which gives the trailing slash the header describes.
    auto path = [&](const char *relative) { return Paths::join({programFolder, QString::fromLatin1(relative)}); };
    ProgramFolders folders;
    folders.Lookup = path("lookup/");
    folders.Language = path("language/");
    folders.Library = path("library/");
    folders.AppData = path("appdata/");
    // The two category files sit in the same appdata folder as AppData.
    folders.NoteCategoriesFile = path("appdata/categ.dat");
    folders.TaskCategoriesFile = path("appdata/catnote.dat");
    folders.Plugins = path("plugins");
    folders.Scripts = path("scripts");
    folders.Templates = path("templates");
    return folders;
}

} // namespace Dalvex
