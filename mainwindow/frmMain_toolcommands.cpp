// The Window menu's commands: the window arrangements and closing every
// window.
#include "mainwindow/frmMain.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "documents/DocumentTable.h"
#include "documents/frmAskSave.h"
#include "mainwindow/MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace Dalvex {

void frmMain::Tile_Horrizontal()
{
    MdiArrangement::tileHorizontally(*m_mdi);
}

void frmMain::Tile_Vertical()
{
    MdiArrangement::tileVertically(*m_mdi);
}

void frmMain::Arrange_Icons()
{
    MdiArrangement::arrangeIcons(*m_mdi);
}

// Any maximized child is first shown at normal size, so the cascade lays out every child at normal
// size.
void frmMain::Casade()
{
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        if (window->isMaximized())
            window->showNormal();
    }
    m_mdi->cascadeSubWindows();
}

// Returns false when the user cancels the save prompt, and then nothing is closed. Otherwise every
// loaded document window is unloaded, and the browser and picture forms close too.
QVariant frmMain::Close_All_Windows()
{
    if (frmAskSave::AskSave() == frmAskSave::kCancel)
        return false;
    ClosingAll = true;
    for (QWidget *window : Forms::loaded()) {
        if (!IsDocumentWindow(window))
            continue;
        // The prompt above has already dealt with its changes, so it is marked unchanged before it
        // is unloaded.
        window->setProperty("Changed", false);
        Forms::unload(window);
    }
    ClosingAll = false;
    CheckIfEditor();
    Forms::unload(QStringLiteral("frmBrowser"));
    Forms::unload(QStringLiteral("frmPic"));
    return true;
}

} // namespace Dalvex
