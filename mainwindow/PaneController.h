#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace Dalvex {

class Command;
class CommandRegistry;
class MainWindowParts;
class frmOutput;

// The docking panels and the panes they hold: the View items that show and
// hide the three panels, the assistant pane's pages, and its output box, of
// which this is the one writer.
class PaneController : public QObject
{
    Q_OBJECT
public:
    PaneController(MainWindowParts &window, QObject *parent = nullptr);

    // Declares the panel and output commands.
    void registerCommands(CommandRegistry &commands);

    // View > Lookup Toolbox, Show Workdesk, Assistant Pane: the panel is
    // hidden when its item is checked, else shown.
    void toggleLookupPanel();
    void toggleWorkdeskPanel();
    void toggleAssistantPanel();
    QString clearOutputWindow();

    // Shows the panel "outpanel" unless it or its View item says it is shown.
    void showAssistantPane();
    // Shows the assistant pane on its page `tab` (1-based); null when it is gone.
    frmOutput *showAssistantPage(int tab);
    // A line into the output box: a prompt line gets "-> " in front, ifBreak
    // an empty line before it; the pane is shown on its Output page.
    void putStatus(const QString &status, bool ifBreak, bool ifPrompt);
    // One console command line, run in the assistant pane.
    void runConsoleCommand(const QString &command);

private:
    bool togglePanel(const Command *item, const QString &panel);
    void selectOutputPage();
    QAction *assistantPaneItem() const;

    MainWindowParts &m_window;
    const Command *m_lookupCommand = nullptr;
    const Command *m_workdeskCommand = nullptr;
    const Command *m_assistantCommand = nullptr;
};

} // namespace Dalvex
