// The names that scripts and plug-ins reach on the main window for the
// design view, the Run and Language menus, the browser, and the Tools and
// Help menus: each hands over to the controller that does the work.
#include "mainwindow/frmMain.h"

#include "mainwindow/BrowserController.h"
#include "mainwindow/DesignViewController.h"
#include "mainwindow/HelpToolsController.h"
#include "mainwindow/RunLanguageController.h"

#include <QMdiSubWindow>

namespace Dalvex {

// --- design view ------------------------------------------------------------------

HtmlToolbar *frmMain::htmlToolbar() const
{
    // The toolbar comes from the design-view controller, and every entry in this section hands
    // over to that controller.
    return m_design->htmlToolbar();
}
void frmMain::Inithtml()
{
    m_design->initHtmlToolbar();
}
void frmMain::DisableToolbar()
{
    m_design->disableHtmlToolbar();
}
// The result is always an empty QVariant; only the effect on the toolbar buttons counts.
QVariant frmMain::EnableAllHtmlButtons()
{
    m_design->enableAllHtmlButtons();
    return QVariant();
}
// The default colour and the two position values pass through unchanged, and the returned int is
// the controller's answer.
int frmMain::GetColor(const QVariant &defColor, int bLeft, int bTop)
{
    return m_design->chooseColor(defColor, bLeft, bTop);
}
// Without a window argument the active child window is used; the overload below names the window
// itself.
void frmMain::dhEdit_DocumentComplete()
{
    m_design->documentComplete(activeChild());
}
void frmMain::dhEdit_DocumentComplete(QObject *window)
{
    m_design->documentComplete(window);
}
// Same rule as the document-complete pair: the active child is used unless a window is given.
void frmMain::dhEdit_DisplayChanged()
{
    m_design->displayChanged(activeChild());
}
void frmMain::dhEdit_DisplayChanged(QObject *window)
{
    m_design->displayChanged(window);
}
// Object and Command go through unchanged to the controller, which enables by the command's state.
void frmMain::CheckState(QObject *Object, int Command)
{
    m_design->enableByCommandState(Object, Command);
}
// The two position arguments are ignored here and in the overload below. Without a window, the
// controller is passed null rather than the active child, unlike the document-complete and
// display-changed pairs.
void frmMain::dhEdit_ShowContextMenu(int, int)
{
    m_design->showContextMenu(nullptr);
}
void frmMain::dhEdit_ShowContextMenu(QObject *window, int, int)
{
    m_design->showContextMenu(window);
}
// Here too, null rather than the active child stands for the window when none is given.
void frmMain::dhEdit_ContextMenuAction(int itemIndex)
{
    m_design->contextMenuAction(nullptr, itemIndex);
}
void frmMain::dhEdit_ContextMenuAction(QObject *window, int itemIndex)
{
    m_design->contextMenuAction(window, itemIndex);
}
// Each menu pair below works alike: the _Click without an index reports the menu being opened, and
// the Sub_Click one reports the item at that index being chosen.
void frmMain::Insert_Click()
{
    m_design->insertMenuOpened();
}
void frmMain::InsertSub_Click(int Index)
{
    m_design->insertItemClicked(Index);
}
void frmMain::InsertHTML_Click()
{
    m_design->customHtmlClicked();
}
void frmMain::Format_Click()
{
    m_design->formatMenuOpened();
}
void frmMain::FormatSub_Click(int Index)
{
    m_design->blockFormatClicked(Index);
}
void frmMain::mnuFont_Click()
{
    m_design->fontClicked();
}
void frmMain::mnuBold_Click()
{
    m_design->boldClicked();
}
void frmMain::mnuItalic_Click()
{
    m_design->italicClicked();
}
void frmMain::mnuUnderline_Click()
{
    m_design->underlineClicked();
}
void frmMain::mnuFR_Click()
{
    m_design->removeFormatClicked();
}
void frmMain::Table_Click()
{
    m_design->tableMenuOpened();
}
void frmMain::TableSub_Click(int Index)
{
    m_design->tableItemClicked(Index);
}
void frmMain::D2D_Click()
{
    m_design->designMenuOpened();
}
void frmMain::D2DSub_Click(int Index)
{
    m_design->designItemClicked(Index);
}
void frmMain::mnuGrid_Click()
{
    m_design->designerGridClicked();
}
void frmMain::mnuDetails_Click()
{
    m_design->designerDetailsClicked();
}
void frmMain::mnuZ_Click(int Index)
{
    m_design->zoomItemClicked(Index);
}

// --- Run and Language menus --------------------------------------------------------

void frmMain::ResetRunMenu()
{
    // Every entry in this section hands over to the Run and Language controller with its arguments
    // unchanged.
    m_runLanguages->resetRunMenu();
}
void frmMain::LangCommand_Click(int Index)
{
    m_runLanguages->runLanguageCommand(Index);
}
void frmMain::Compile_And_Run()
{
    m_runLanguages->compileAndRun();
}
void frmMain::Execute_Batch()
{
    m_runLanguages->compileWithBatchFile();
}
void frmMain::Run_With_Program()
{
    m_runLanguages->runWithAssociatedProgram();
}
void frmMain::lang_Click(int Index)
{
    m_runLanguages->languageClicked(Index);
}
// Sets the language by its name, unlike lang_Click above, which goes by menu index.
void frmMain::SetLang(const QString &LangName)
{
    m_runLanguages->setLanguage(LangName);
}
void frmMain::mnuAutoLookup_Click()
{
    m_runLanguages->autoLookupClicked();
}
void frmMain::mnuLook_Click(int Index)
{
    m_runLanguages->lookupItemClicked(Index);
}
void frmMain::InsOther_Click(int Index)
{
    m_runLanguages->insertOtherClicked(Index);
}
void frmMain::mnuViewIndentation_Click()
{
    m_runLanguages->indentationClicked();
}
void frmMain::mnuLangEdit_Click()
{
    m_runLanguages->languageManagerClicked();
}

// --- browser ----------------------------------------------------------------------

QString frmMain::Home()
{
    // Every browser entry hands over to the browser controller; Home returns the string the
    // controller gives back.
    return m_browser->home();
}
void frmMain::Go_Back()
{
    m_browser->goBack();
}
void frmMain::Go_Forward()
{
    m_browser->goForward();
}
void frmMain::StopBrowser()
{
    m_browser->stop();
}
void frmMain::Refresh()
{
    m_browser->refresh();
}
void frmMain::Browser()
{
    m_browser->showBrowser();
}
void frmMain::Show_File_in_Browser(const QString &address)
{
    m_browser->showFileInBrowser(address);
}
void frmMain::cmbAddress_Click()
{
    m_browser->addressChosen();
}
// The key code and the typed character reach the controller separately, through the key-down and
// key-press entries.
void frmMain::cmbAddress_KeyDown(int keyCode)
{
    m_browser->addressKeyDown(keyCode);
}
void frmMain::cmbAddress_KeyPress(int keyAscii)
{
    m_browser->addressKeyPress(keyAscii);
}
void frmMain::tNetbar_ButtonClick(const QString &key)
{
    m_browser->browserButtonClicked(key);
}

// --- Tools and Help menus ---------------------------------------------------------

QString frmMain::Binary_Editor()
{
    // Returns whatever string the controller gives back when it starts the binary editor.
    return m_helpTools->startBinaryEditor();
}
void frmMain::Options()
{
    m_helpTools->editOptions();
}
// General_Help and genhelp_Click below both open the help centre, just as Goto_Product_Website and
// mnuHWebsite_Click both open the product website.
void frmMain::General_Help()
{
    m_helpTools->showHelpCentre();
}
void frmMain::Goto_Product_Website()
{
    m_helpTools->openProductWebsite();
}
void frmMain::Read_Product_License()
{
    m_helpTools->showLicense();
}
void frmMain::showabout()
{
    m_helpTools->showAbout();
}
void frmMain::Console_Color()
{
    m_helpTools->editConsoleColours();
}
// Docpath is passed on as a QVariant, unconverted.
void frmMain::ShowHelpDocument(const QVariant &Docpath)
{
    m_helpTools->showHelpDocument(Docpath);
}
void frmMain::genhelp_Click()
{
    m_helpTools->showHelpCentre();
}
void frmMain::mnuQst_Click()
{
    m_helpTools->showQuickStart();
}
void frmMain::mnuSubFolder_Click()
{
    m_helpTools->showFolderHelp();
}
void frmMain::mnuHelpChm_Click()
{
    m_helpTools->showCompiledHelp();
}
void frmMain::mnuHWebsite_Click()
{
    m_helpTools->openProductWebsite();
}
void frmMain::mnuCredits_Click()
{
    m_helpTools->showCredits();
}
// Index picks which program folder the controller opens.
void frmMain::mnuViewF_Click(int Index)
{
    m_helpTools->openProgramFolder(Index);
}

} // namespace Dalvex
