#include "core/AppState.h"

#include "platform/Paths.h"
#include "platform/dde/EditorLink.h"

namespace Dalvex {

const QString AppTitle = EditorLink::service();
const QString MakerWebAddress = QStringLiteral("https://dalvex.orvane.org");

const QString RegistryRoot = kDefaultRegistryRoot;

QString LookupFolder;
QString LanguageFolder;
QString LibraryFolder;
QString AppDataFolder;
QString NoteCategoriesFile;
QString TaskCategoriesFile;
QString PluginsFolder;
QString ScriptsFolder;
QString TemplatesFolder;

const QString kStartOpenFilter = QStringLiteral(
    "Text Files|*.txt|Html Files|*.html;*.htm;*.shtml;*.htt|Style Sheets|*.css|Java Files|*.java|"
    "C/C++ Files|*.c;*.cpp;*.hpp;*.h|CGI/Perl Files|*.pl;*.cgi|XML Files|*.xml|Pascal Files|*.pas|"
    "Visual Basic Files|*.vb;*.bas;*.cls;*.frm;*.vbp|ASP/JSP Files|*.inc;*.asa;*.asp;*.jsp|"
    "Image Files|*.jpg;*.bmp;*.ico;*.wmf;*.cur;*.png;*.dib|Binary Files|*.exe;*.dll;*.ocx;*.com");

const QString kStartMostFilesFilter = QStringLiteral(
    "Most Files|*.htm;*.luk;*.html;*.shtml;*.inc;*.php;*.java;*.jsp;*.txt;*.sql;*.pl;*.xml;*.pas;"
    "*.cgi;*.asa;*.frm;*.vbp;*.bas;*.cls;*.h;*.c;*.cpp;*.mak;*.vbw;*.js;*.css;*.htt;*.vbs;*.js;"
    "*.asp;*.gif;*.jpg;*.bmp;*.ico;*.wmf;*.sql;*.cur;*.png;*.vb;*.dib;*.cs;*.java;*.php;*.aspx;*.ascx");

QString OpenFilter = kStartOpenFilter;
QString DefaultOpenFilter = kStartOpenFilter;
QString MostFilesFilter = kStartMostFilesFilter;
QString DefaultMostFilesFilter = kStartMostFilesFilter;

void SetProgramFolders(const QString &programFolder)
{
    auto below = [&](const char *relative) { return Paths::join({programFolder, QString::fromLatin1(relative)}); };
    LookupFolder = below("lookup/");
    LanguageFolder = below("language/");
    LibraryFolder = below("library/");
    AppDataFolder = below("appdata/");
    NoteCategoriesFile = below("appdata/categ.dat");
    TaskCategoriesFile = below("appdata/catnote.dat");
    PluginsFolder = below("plugins");
    ScriptsFolder = below("scripts");
    TemplatesFolder = below("templates");
}

} // namespace Dalvex
