// The console of the Output page: the command box, its history, and the
// running of console lines typed there or handed over by other parts.
#include "panes/frmOutput.h"

#include "core/CommandText.h"
#include "core/ConsoleSyntax.h"
#include "panes/ConsoleRunner.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QDir>
#include "panes/OutputBox.h"

#include <QTextCursor>

namespace Dalvex {

void frmOutput::cmdRun_Click()
{
    // A click on Run acts as Enter (key code 13) in the command box, so both paths run the box's
    // current text as a typed line.
    txtCom_KeyDown(13, Qt::NoModifier);
}

void frmOutput::txtCom_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    // Only Enter runs the line; other keys and the modifiers are ignored.
    if (keyCode == 13)
        runLine(m_txtCom->currentText(), true);
}

void frmOutput::ExecuteCommand(const QString &Com)
{
    runLine(Com, false);
}

void frmOutput::ExecuteCommands(const QStringList &lines)
{
    // The Source object lives for the whole loop, so every line runs as part of one source, as a
    // BeginCommandSource/EndCommandSource pair does by hand.
    ConsoleRunner::Source source(*m_runner);
    for (const QString &line : lines)
        runLine(line, false);
}

void frmOutput::BeginCommandSource()
{
    m_runner->beginSource();
}

void frmOutput::EndCommandSource()
{
    m_runner->endSource();
}

QString frmOutput::ExecuteApp(const QString &sCmdline)
{
    // The command line is handed over as given, not as a batch file of the pane's own; the result
    // is always an empty string, whatever the helper prints.
    startHelper(sCmdline, false, QString());
    return QString();
}

bool frmOutput::ExecuteBatchFile(const QString &batchFile, const QString &folder, std::function<void(int)> finished)
{
    return m_runner->run(batchFile, false, folder, std::move(finished));
}

bool frmOutput::startHelper(const QString &batchFile, bool ownFile, const QString &folder)
{
    return m_runner->run(batchFile, ownFile, folder);
}

QString frmOutput::activeFilename() const
{
    return m_host.activeDocumentFilename();
}

void frmOutput::runLine(const QString &line, bool typed)
{
    const QString trimmed = line.trimmed();
    const ConsoleSyntax::Route route = ConsoleSyntax::route(trimmed, activeFilename());
    // A typed line echoes as the user typed it; a line from code echoes the expanded form its
    // route gives.
    const QString echo = typed ? trimmed : route.expanded;
    // Each command runs in the folder that was current when it was issued.
    const QString folder = QDir::currentPath();

    // Script lines never go through the helper; the name passed to runScript tells a typed console
    // script from one handed over by code.
    if (route.kind == ConsoleSyntax::Kind::Script) {
        putStatus(echo, false, true);
        m_host.runScript(typed ? QStringLiteral("Console Script") : QStringLiteral("Workdesk Script"),
                         ConsoleSyntax::inlineScript(route.scriptCode));
    } else if (typed && route.clearsOutput) {
        // A typed clear command only clears and returns, so it is neither echoed nor added to the
        // history.
        clearOutput();
        return;
    } else {
        QString error;
        const std::optional<QString> batchFile = m_runner->writeBatchFile(route.batchLine, &error);
        putStatus(echo, false, true);
        // When the batch file could not be written, the reason is shown with the path of
        // consrun.bat in the program folder, and no helper is started.
        if (!batchFile) {
            putStatus(QStringLiteral("Error : %1- File :%2")
                          .arg(error, QDir(ProgramFolder::path()).filePath(QStringLiteral("consrun.bat"))),
                      false, true);
        }
        // A typed line goes through ChangeDirCommand before its helper starts; a line from code
        // starts its helper first, then goes through ChangeDirCommand and clears when its route
        // asks. Either way the helper gets the folder captured above.
        if (typed) {
            QString change = trimmed;
            ChangeDirCommand(change);
            if (batchFile)
                startHelper(*batchFile, true, folder);
        } else {
            if (batchFile)
                startHelper(*batchFile, true, folder);
            QString change = route.expanded;
            ChangeDirCommand(change);
            if (route.clearsOutput)
                clearOutput();
        }
    }
    // Only typed lines reach the history; a typed clear returned earlier.
    if (typed)
        addToHistory(trimmed);
}

void frmOutput::addToHistory(const QString &typed)
{
    // Every earlier entry equal to the line after trimming is removed, scanning from the end so a
    // removal does not shift the indices still to visit; the line then goes first and becomes
    // current.
    for (int i = m_txtCom->count() - 1; i >= 0; --i) {
        if (m_txtCom->itemText(i).trimmed() == typed)
            m_txtCom->removeItem(i);
    }
    m_txtCom->insertItem(0, typed);
    m_txtCom->setCurrentIndex(0);
}

void frmOutput::putStatus(const QString &text, bool ifBreak, bool ifPrompt)
{
    m_host.putStatus(text, ifBreak, ifPrompt);
}

void frmOutput::clearOutput()
{
    m_txtOp->ClearOutput();
}

} // namespace Dalvex
