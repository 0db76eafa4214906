#include "mainwindow/LanguageWiring.h"

#include "core/CallByName.h"
#include "core/Forms.h"
#include "documents/DocumentNeighbours.h"
#include "languages/DocumentTypes.h"
#include "languages/LanguageNeighbours.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmQuickHelp.h"

#include <QMenu>
#include <QPointer>

void InstallLanguageQueries()
{
    documentNeighbours().GetLangForExt = [](const QString &extension) { return GetLangForExt(extension); };
    documentNeighbours().BuildSaveFilter = [] { return BuildSaveFilter(); };
}

void InstallLanguageServices(frmMain &main)
{
    InstallLanguageQueries();
    QPointer<frmMain> window(&main);
    LanguageNeighbours &hooks = languageNeighbours();
    hooks.LanguageMenu = [window]() -> QMenu * {
        return window ? window->findChild<QMenu *>(QStringLiteral("language")) : nullptr;
    };
    hooks.NewDocumentMenu = [window]() -> QMenu * {
        return window ? window->findChild<QMenu *>(QStringLiteral("new_documenttb")) : nullptr;
    };
    hooks.ReloadWorkdesk = [] { return CallByName(Forms::find(QStringLiteral("frmWork")), "Form_Load"); };
    hooks.ReloadLookupToolbox = [] {
        return CallByName(Forms::find(QStringLiteral("frmLookup")), "Form_Load");
    };
    hooks.ShowQuickHelp = [](const QString &page, QWidget *owner) { frmQuickHelp::ShowDoc(page, QString(), owner); };
}
