// The Tools and Help menus' commands: the binary editor, the editor options,
// help documents, the About box and the console colours.
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "core/EditorSettings.h"
#include "core/Forms.h"
#include "core/ShellHelpers.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmCred.h"
#include "mainwindow/frmQuickHelp.h"
#include "panes/frmConsole.h"
#include "panes/frmOutput.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "webdesign/frmBrowser.h"
#include "webdesign/frmPic.h"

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

QString frmMain::Binary_Editor()
{
    return StartBinaryEditor();
}

void frmMain::Options()
{
    frmDoc::templateEditor();
    // The settings are written even when the dialog could not be shown.
    if (!EditEditorOptions())
        SaveEditorSettings();
}

void frmMain::General_Help()
{
    genhelp_Click();
}

void frmMain::Goto_Product_Website()
{
    OpenWebAddress(MakerWebAddress, this);
}

void frmMain::Read_Product_License()
{
    ShowHelpDocument(programPath({QStringLiteral("docs"), QStringLiteral("License.htm")}));
}

void frmMain::showabout()
{
    frmAbout about(this);
    Forms::add(&about);
    about.exec();
}

void frmMain::Console_Color()
{
    frmConsole options(*this, this);
    options.exec();
    if (frmOutput *output = assistantPane())
        output->UpdateColors();
}

void frmMain::ShowHelpDocument(const QVariant &Docpath)
{
    // The help pages are our own: they show in the help-page window, so help
    // needs no browser of the desktop's.
    const QString path = Docpath.toString();
    if (!QFileInfo(path).isFile()) {
        Dialogs::MsgBox(QStringLiteral("The help page ") + path + QStringLiteral(" cannot be found."),
                        vbExclamation | vbOKOnly, AppTitle);
        return;
    }
    frmQuickHelp::ShowDoc(path, QString(), this);
}

void frmMain::genhelp_Click()
{
    ShowHelpDocument(programPath({QStringLiteral("docs"), QStringLiteral("hc"), QStringLiteral("default.htm")}));
}

void frmMain::mnuQst_Click()
{
    ShowHelpDocument(programPath({QStringLiteral("docs"), QStringLiteral("hc"), QStringLiteral("qst.htm")}));
}

void frmMain::mnuSubFolder_Click()
{
    ShowHelpDocument(programPath({QStringLiteral("aboutfolders.htm")}));
}

void frmMain::mnuHelpChm_Click()
{
    // The compiled help is not shipped: its item shows the HTML help centre.
    genhelp_Click();
}

void frmMain::mnuHWebsite_Click()
{
    OpenWebAddress(MakerWebAddress, this);
}

void frmMain::mnuCredits_Click()
{
    frmCred credits(this);
    Forms::add(&credits);
    credits.exec();
}

void frmMain::mnuViewF_Click(int Index)
{
    if (Index < 0 || Index >= int(std::size(kProgramFolders)))
        return;
    ShellOpenDocument(programSubfolder(QString::fromLatin1(kProgramFolders[Index])), this);
}

} // namespace Dalvex
