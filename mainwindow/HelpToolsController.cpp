// The Tools and Help menus' commands: the binary editor, the editor
// options, help documents, the About box and the console colours.
#include "mainwindow/HelpToolsController.h"

#include "core/AppState.h"
#include "core/EditorSettings.h"
#include "core/Forms.h"
#include "core/ShellHelpers.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowParts.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmCred.h"
#include "mainwindow/frmQuickHelp.h"
#include "panes/frmConsole.h"
#include "panes/frmOutput.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Dalvex {

namespace {

QString programPath(std::initializer_list<QString> parts)
{
    QStringList all{ProgramFolder::path()};
    for (const QString &part : parts)
        all << part;
    return all.join(QLatin1Char('/'));
}

// The folders of View > Folders, by item.
const char *const kProgramFolders[] = {"Library", "Assistants", "Lookup", "Plugins", "Scripts", "Templates", "Console"};

// The program folder's own spelling of a folder name (names on disk keep
// their case; the menu names them as the Windows folder did).
QString programSubfolder(const QString &name)
{
    const QDir root(ProgramFolder::path());
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return root.filePath(entry);
    }
    return root.filePath(name);
}

} // namespace

HelpToolsController::HelpToolsController(QWidget &window, PaneHost &panes, MainWindowParts &parts, QObject *parent)
    : QObject(parent), m_window(window), m_panes(panes), m_parts(parts)
{
}

void HelpToolsController::registerCommands(CommandRegistry &registry)
{
    using E = CommandErrors;
    registry.add({"binary_editor", E::Reported, false}, this, &HelpToolsController::startBinaryEditor);
    registry.add({"editor_options"}, this, &HelpToolsController::editOptions);
    registry.add({"help_center"}, this, &HelpToolsController::showHelpCentre);
    registry.add({"general_help"}, this, &HelpToolsController::showHelpCentre);
    registry.add({"goto_product_website", E::Reported}, this, &HelpToolsController::openProductWebsite);
    registry.add({"read_product_license", E::Reported}, this, &HelpToolsController::showLicense);
    registry.add({"about_quorbel_editor", E::Reported}, this, &HelpToolsController::showAbout);
    registry.add({"console_color_options"}, this, &HelpToolsController::editConsoleColours);
}

QString HelpToolsController::startBinaryEditor()
{
    return StartBinaryEditor(m_parts.documentWindowHost());
}

void HelpToolsController::editOptions()
{
    frmDoc::templateEditor(m_parts.documentWindowHost());
    // The settings are written even when the dialog could not be shown.
    if (!EditEditorOptions())
        SaveEditorSettings();
}

void HelpToolsController::openProductWebsite()
{
    OpenWebAddress(MakerWebAddress, &m_window);
}

void HelpToolsController::showLicense()
{
    showHelpDocument(programPath({QStringLiteral("docs"), QStringLiteral("License.htm")}));
}

void HelpToolsController::showAbout()
{
    frmAbout about(&m_window);
    Forms::add(&about);
    about.exec();
}

void HelpToolsController::editConsoleColours()
{
    frmConsole options(m_panes, &m_window);
    options.exec();
    if (frmOutput *output = m_parts.assistantPane())
        output->UpdateColors();
}

void HelpToolsController::showHelpDocument(const QVariant &document)
{
    // The help pages are our own: they show in the help-page window, so help
    // needs no browser of the desktop's.
    const QString path = document.toString();
    if (!QFileInfo(path).isFile()) {
        Dialogs::MsgBox(QStringLiteral("The help page ") + path + QStringLiteral(" cannot be found."),
                        vbExclamation | vbOKOnly, AppTitle);
        return;
    }
    frmQuickHelp::ShowDoc(path, QString(), &m_window);
}

void HelpToolsController::showHelpCentre()
{
    showHelpDocument(programPath({QStringLiteral("docs"), QStringLiteral("hc"), QStringLiteral("default.htm")}));
}

void HelpToolsController::showQuickStart()
{
    showHelpDocument(programPath({QStringLiteral("docs"), QStringLiteral("hc"), QStringLiteral("qst.htm")}));
}

void HelpToolsController::showFolderHelp()
{
    showHelpDocument(programPath({QStringLiteral("aboutfolders.htm")}));
}

void HelpToolsController::showCompiledHelp()
{
    // The compiled help is not shipped: its item shows the HTML help centre.
    showHelpCentre();
}

void HelpToolsController::showCredits()
{
    frmCred credits(&m_window);
    Forms::add(&credits);
    credits.exec();
}

void HelpToolsController::openProgramFolder(int index)
{
    if (index < 0 || index >= int(std::size(kProgramFolders)))
        return;
    ShellOpenDocument(programSubfolder(QString::fromLatin1(kProgramFolders[index])), &m_window);
}

} // namespace Dalvex
