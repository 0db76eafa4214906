#include "mainwindow/LanguageWiring.h"

#include "languages/LanguageHost.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmQuickHelp.h"
#include "panes/frmLookup.h"
#include "panes/frmWork.h"

#include <QMenu>

namespace Dalvex {

namespace {

// The editor as the language definitions see it; lives as long as its main
// window, which lets it go at the start of its own end (frmMain::~frmMain).
class EditorLanguageHost : public QObject, public LanguageHost
{
public:
    explicit EditorLanguageHost(frmMain &main) : QObject(&main), m_main(main) { main.setLanguageHost(this); }
    ~EditorLanguageHost() override
    {
        if (m_main.languageHost() == this)
            m_main.setLanguageHost(nullptr);
    }

    QMenu *languageMenu() override { return m_main.findChild<QMenu *>(QStringLiteral("language")); }

    QMenu *newDocumentMenu() override { return m_main.findChild<QMenu *>(QStringLiteral("new_documenttb")); }

    void reloadWorkdesk() override
    {
        if (auto *workdesk = pane<frmWork>(QStringLiteral("workpanel")))
            workdesk->Form_Load();
    }

    void reloadLookupToolbox() override
    {
        if (auto *lookup = pane<frmLookup>(QStringLiteral("lookpanel")))
            lookup->Form_Load();
    }

    void showQuickHelp(const QString &page, QWidget *owner) override { frmQuickHelp::ShowDoc(page, QString(), owner); }

private:
    // The pane a docking panel holds; null before the panels are added.
    template <typename Pane>
    Pane *pane(const QString &panelKey) const
    {
        return qobject_cast<Pane *>(m_main.panelWidget(panelKey));
    }

    frmMain &m_main;
};

} // namespace

void InstallLanguageServices(frmMain &main)
{
    // A second installation replaces the first, which would otherwise stay
    // behind as a child that outlives the window's own end.
    delete main.languageHost();
    new EditorLanguageHost(main);
}

} // namespace Dalvex
