/*
 * Lists each window class in the order the main window's unload closes them, together with the
 * name it is reported by and a test of its class. The same code also finds the first loaded window
 * that passes one of those tests. kind<W> pairs a name with isA<W>, which is a qobject_cast check,
 * so every entry's test is a plain function pointer. The table is built on the first call and
 * returned by reference after that. FirstLoadedWindow walks Forms::loaded() in its own order and
 * returns the first window whose test passes.
 */
#include "mainwindow/ShutdownOrder.h"

#include "automation/frmScript.h"
#include "core/Forms.h"
#include "core/frmColor.h"
#include "core/frmInput.h"
#include "core/frmLoad.h"
#include "core/frmProperties.h"
#include "core/frmSplash.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "ftp/frmAccount.h"
#include "ftp/frmFTP.h"
#include "ftp/frmUpload.h"
#include "languages/frmLang.h"
#include "languages/frmLangDef.h"
#include "languages/frmLangOptions.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmCred.h"
#include "mainwindow/frmQuickHelp.h"
#include "panes/frmConsole.h"
#include "panes/frmDir.h"
#include "panes/frmLookup.h"
#include "panes/frmNotes.h"
#include "panes/frmOutput.h"
#include "panes/frmTask.h"
#include "panes/frmWelcomeMain.h"
#include "panes/frmWork.h"
#include "webdesign/frmBrowser.h"
#include "webdesign/frmHTML.h"
#include "webdesign/frmPic.h"
#include "webdesign/frmTable.h"

#include <QWidget>

namespace Dalvex {

namespace {

template <class Window>
bool isA(const QObject *window)
{
    // qobject_cast gives null for an object of another class, so the test is false there.
    return qobject_cast<const Window *>(window) != nullptr;
}

template <class Window>
UnloadedWindowKind kind(const char *name)
{
    return {name, &isA<Window>};
}

} // namespace

const std::vector<UnloadedWindowKind> &WindowUnloadOrder()
{
    // The position in this list is the close position; a new window class must be inserted where
    // it should close.
    static const std::vector<UnloadedWindowKind> order = {
        kind<frmAbout>("frmAbout"),
        kind<frmAccount>("frmAccount"),
        kind<frmAskSave>("frmAskSave"),
        kind<frmBrowser>("frmBrowser"),
        kind<frmColor>("frmColor"),
        kind<frmConsole>("frmConsole"),
        kind<frmCred>("frmCred"),
        kind<frmDir>("frmDir"),
        kind<frmDoc>("frmDoc"),
        kind<frmFTP>("frmFTP"),
        kind<frmHTML>("frmHTML"),
        kind<frmInput>("frmInput"),
        kind<frmLang>("frmLang"),
        kind<frmLangDef>("frmLangDef"),
        kind<frmLangOptions>("frmLangOptions"),
        kind<frmLoad>("frmLoad"),
        kind<frmLookup>("frmLookup"),
        kind<frmNotes>("frmNotes"),
        kind<frmOutput>("frmOutput"),
        kind<frmPic>("frmPic"),
        kind<frmProperties>("frmProperties"),
        kind<frmQuickHelp>("frmQuickHelp"),
        kind<frmScript>("frmScript"),
        kind<frmSplash>("frmSplash"),
        kind<frmTable>("frmTable"),
        kind<frmTask>("frmTask"),
        kind<frmWelcomeMain>("frmWelcomeMain"),
        kind<frmWork>("frmWork"),
        kind<frmUpload>("frmUpload"),
    };
    return order;
}

QWidget *FirstLoadedWindow(const UnloadedWindowKind &kind)
{
    for (QWidget *window : Forms::loaded()) {
        // Null entries of the loaded list are skipped. The first window that passes wins, so other
        // loaded windows of the same kind are not returned.
        if (window && kind.isOfKind(window))
            return window;
    }
    return nullptr;
}

} // namespace Dalvex
