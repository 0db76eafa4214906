#include "mainwindow/DdeCommandServer.h"

#include "core/AppState.h"
#include "mainwindow/DdeCommandTarget.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/PeerCredentials.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"

#include <QDir>
#include <QFileInfo>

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
}

DdeCommandServer::~DdeCommandServer() = default;

bool DdeCommandServer::listen()
{
    return m_server.listen();
}

void DdeCommandServer::close()
{
    m_server.close();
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

QString DdeCommandServer::resolveRelativeName(const QString &name, const QString &folder)
{
    if (name.isEmpty() || folder.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    const QString candidate = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    return NativeFileInfo(candidate).isFile() ? candidate : name;
}

QString DdeCommandServer::openName(const QString &command, const QString &folder)
{
    const QString asSent = resolveRelativeName(command.mid(3), folder);
    if (!asSent.isEmpty() && NativeFileInfo(asSent).isFile())
        return asSent;
    return resolveRelativeName(parse(command).argument, folder);
}

void DdeCommandServer::received(const QString &command, qint64 peerPid)
{
    QString senderFolder;
    if (parse(command).kind == Kind::Open)
        senderFolder = PeerCredentials::currentFolderOf(pid_t(peerPid));
    linkExecute(command, senderFolder);
}

void DdeCommandServer::linkExecute(const QString &command, const QString &senderFolder)
{
    const Command parsed = parse(command);
    switch (parsed.kind) {
    case Kind::Open: {
        const QString folder = senderFolder.isEmpty() ? NativeFileName::currentFolder() : senderFolder;
        const QString name = openName(command, folder);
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
