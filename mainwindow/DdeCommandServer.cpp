#include "mainwindow/DdeCommandServer.h"

#include "core/AppState.h"
#include "documents/DocumentOpen.h"
#include "mainwindow/DdeCommandTarget.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/TerminationSignal.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace Dalvex {

namespace {

// Removes blanks (the blank character only) at both ends.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

DdeCommandServer::DdeCommandServer(DdeCommandTarget *target, AppState &state, QObject *parent)
    : QObject(parent), m_target(target), m_state(state), m_server(AppTitle, EditorLink::windowTopic())
{
    connect(&m_server, &DdeServer::executeReceived, this, &DdeCommandServer::received);
    connect(&m_server, &DdeServer::conversationEnded, this, &DdeCommandServer::conversationEnded);
    // A name handed over is answered once it is open.
    m_server.setAnswerHeldFor([](const QString &command) { return parse(command).kind == Kind::Open; });
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &DdeCommandServer::handleNext);
}

DdeCommandServer::~DdeCommandServer()
{
    // The program is going: what is still to be told goes with it.
    if (m_gatheringNotOpened)
        OpenBatch::end(false);
}

bool DdeCommandServer::listen()
{
    return m_server.listen();
}

void DdeCommandServer::close()
{
    // The names not opened yet are refused by the server's close: they are
    // not opened here, their senders hand them on.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [](const Received &item) { return item.heldAnswer != 0; }),
                    m_pending.end());
    m_answersAfterStart.clear();
    m_server.close();
}

void DdeCommandServer::pendingOpenFileHandled(qsizetype index)
{
    const auto held = m_answersAfterStart.constFind(index);
    if (held == m_answersAfterStart.constEnd())
        return;
    m_server.answer(held.value(), !TerminationSignal::requested());
    m_answersAfterStart.erase(held);
}

void DdeCommandServer::holdOpens()
{
    m_holdingOpens = true;
}

void DdeCommandServer::releaseOpens()
{
    m_holdingOpens = false;
    if (!m_pending.isEmpty())
        m_nextTurn.start();
}

int DdeCommandServer::heldOpenCount() const
{
    return int(std::count_if(m_pending.begin(), m_pending.end(),
                             [](const Received &item) { return parse(item.command).kind == Kind::Open; }));
}

DdeCommandServer::Command DdeCommandServer::parse(const QString &command)
{
    const QString prefix = command.left(3);
    Command parsed;
    if (prefix == QLatin1String("op:"))
        parsed.kind = Kind::Open;
    else if (prefix == QLatin1String("st:"))
        parsed.kind = Kind::PromptLine;
    else if (prefix == QLatin1String("sn:"))
        parsed.kind = Kind::PlainLine;
    else
        return parsed;
    parsed.argument = trimBlanks(command).mid(3);
    if (parsed.kind == Kind::Open)
        parsed.argument.remove(QLatin1Char('"'));
    return parsed;
}

QString DdeCommandServer::SenderFolderUnknownReason()
{
    return QStringLiteral("The current folder of the program that handed it over cannot be read.");
}

QString DdeCommandServer::resolveRelativeName(const QString &name, const QString &folder)
{
    if (name.isEmpty() || folder.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    // The folder's links are followed before any "..", as the system does.
    const QString candidate = NativeFileName::absoluteName(name, folder);
    return NativeFileInfo(candidate).isFile() ? candidate : name;
}

QString DdeCommandServer::openName(const QString &command, const QString &folder)
{
    const QString asSent = resolveRelativeName(command.mid(3), folder);
    if (!asSent.isEmpty() && NativeFileInfo(asSent).isFile())
        return asSent;
    return resolveRelativeName(parse(command).argument, folder);
}

void DdeCommandServer::received(const QString &command, qint64 peerPid, quint64 conversation)
{
    const Kind kind = parse(command).kind;
    // A line for the assistant pane shows no box: with nothing waiting before
    // it, it is written at once, so a console's lines come in before the end
    // of the program that wrote them is told.
    if (kind != Kind::Open && m_pending.isEmpty() && !m_handling) {
        QPointer<DdeCommandServer> alive(this);
        linkExecute(command, QString());
        if (alive)
            emit commandHandled(command);
        return;
    }
    Received item{command, QString(), conversation};
    // The sender's folder is read while the sender is still there.
    if (kind == Kind::Open) {
        // Answered once the file is open.
        item.heldAnswer = m_server.heldAnswer();
        item.senderFolder = PeerCredentials::currentFolderOf(pid_t(peerPid));
        m_handingOver.insert(conversation);
        if (!m_gatheringNotOpened) {
            m_gatheringNotOpened = true;
            OpenBatch::begin();
        }
    }
    m_pending.append(item);
    m_nextTurn.start();
}

void DdeCommandServer::conversationEnded(quint64 conversation)
{
    // Names whose sender hung up before their answer stay with the sender,
    // which counts them as not handed over.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [conversation](const Received &item) {
                                       return item.conversation == conversation && item.heldAnswer != 0;
                                   }),
                    m_pending.end());
    if (m_handingOver.remove(conversation))
        m_nextTurn.start();
}

void DdeCommandServer::handleNext()
{
    // A box of the command being handled lets the event loop turn: the
    // commands that arrive meanwhile wait for it to close.
    if (m_handling)
        return;
    // Held: the files wait, and what came after them waits behind them.
    if (m_holdingOpens && !m_pending.isEmpty() && parse(m_pending.first().command).kind == Kind::Open)
        return;
    m_handling = true;
    QPointer<DdeCommandServer> alive(this);
    if (!m_pending.isEmpty()) {
        // One open per turn; the pane's lines that follow it go along at once.
        do {
            const Received item = m_pending.takeFirst();
            const qsizetype waitingBefore = m_state.PendingOpenFiles.size();
            linkExecute(item.command, item.senderFolder);
            if (!alive)
                return;
            // The name is open (or its failure noted for the box that names
            // what could not be opened); one that waits for the start is
            // answered once the start has opened it.
            // (A name refused at once, such as a relative one, is answered now.)
            // One whose open the end of the editor met (it was asked to end
            // meanwhile) is refused: the window closes with the editor, and
            // the sender hands the name on.
            const bool waitsForStart = m_state.PendingOpenFiles.size() > waitingBefore;
            if (waitsForStart && item.heldAnswer != 0)
                m_answersAfterStart.insert(m_state.PendingOpenFiles.size() - 1, item.heldAnswer);
            else
                m_server.answer(item.heldAnswer, !TerminationSignal::requested());
            emit commandHandled(item.command);
        } while (!m_pending.isEmpty() && parse(m_pending.first().command).kind != Kind::Open);
    } else if (m_gatheringNotOpened && m_handingOver.isEmpty()) {
        m_gatheringNotOpened = false;
        OpenBatch::end();
        if (!alive)
            return;
    }
    m_handling = false;
    const bool openWaits = !m_pending.isEmpty() && parse(m_pending.first().command).kind == Kind::Open;
    if ((!m_pending.isEmpty() && !(m_holdingOpens && openWaits)) || (m_gatheringNotOpened && m_handingOver.isEmpty()))
        m_nextTurn.start();
}

void DdeCommandServer::linkExecute(const QString &command, const QString &senderFolder)
{
    const Command parsed = parse(command);
    switch (parsed.kind) {
    case Kind::Open: {
        const QString name = openName(command, senderFolder);
        // A name that is still relative names no file the editor knows: it
        // is never looked for in the editor's own folder.
        if (!name.isEmpty() && !QDir::isAbsolutePath(name)) {
            ReportUnableToOpen(name, senderFolder.isEmpty() ? SenderFolderUnknownReason() : QString());
            break;
        }
        if (m_state.AppReady) {
            if (m_target)
                m_target->openDocumentFile(name);
        } else {
            m_state.PendingOpenFiles.append(name);
        }
        break;
    }
    case Kind::PromptLine:
        if (m_target)
            m_target->putStatus(parsed.argument, false, true);
        break;
    case Kind::PlainLine:
        if (m_target)
            m_target->putStatus(parsed.argument, false, false);
        break;
    case Kind::Other: break;
    }
}

} // namespace Dalvex
