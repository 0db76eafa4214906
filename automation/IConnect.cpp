/*
 * Carries out the object model's members. Each member turns its script arguments into text or
 * numbers, checks that the host and the window it needs are there, and forwards to AutomationHost;
 * when the host or window is missing, it returns its empty result. Members that act on the active
 * document ask ExecIfDocument, ExecIfCodeview or ExecIfDesignview first, and only then use host(),
 * so the pointer is known to be non-null at that point. Members that open a file or a page hold
 * MainWindowDisabled for the whole call. File reads and writes, folder dialogs and program starts
 * go to shared helpers instead of the host.
 */
#include "automation/IConnect.h"

#include "automation/ScriptValues.h"
#include "core/TextFiles.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellActions.h"
#include "platform/explorer/FolderFileTree.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace Dalvex {

using ScriptValues::toLong;
using ScriptValues::toText;

const QString IConnect::kDefaultFolderTitle = QStringLiteral("Select a folder");

namespace {

// Keeps the main window from taking user input while a member opens a file or
// a page; it is enabled again in every case.
class MainWindowDisabled
{
public:
    // A null host or a host without a main window leaves m_main null, and the guard then does
    // nothing.
    explicit MainWindowDisabled(AutomationHost *host) : m_main(host ? host->mainWindow() : nullptr)
    {
        if (m_main)
            m_main->setEnabled(false);
    }
    ~MainWindowDisabled()
    {
        if (m_main)
            m_main->setEnabled(true);
    }
    // Copying is forbidden so that only one guard re-enables the window.
    MainWindowDisabled(const MainWindowDisabled &) = delete;
    MainWindowDisabled &operator=(const MainWindowDisabled &) = delete;

private:
    // A QPointer, so a window destroyed while the guard lives is skipped in the destructor instead
    // of being touched.
    QPointer<QWidget> m_main;
};

} // namespace

IConnect::IConnect(AutomationHost *host, QObject *parent) : QObject(parent), m_host(host)
{
    setObjectName(QStringLiteral("IConnect"));
}

AutomationHost *IConnect::host() const
{
    // m_host is a QPointer, so this turns null once the host is destroyed, and every member then
    // takes its empty path.
    return m_host.data();
}

void IConnect::putStatus(const QString &text, bool ifBreak, bool ifPrompt)
{
    if (AutomationHost *editor = host())
        editor->putStatus(text, ifBreak, ifPrompt);
}

QVariant IConnect::ExecMenuCommand(QVariant &Command)
{
    QString name;
    // A command that does not convert to text, or a missing host, ends the call before the host is
    // asked.
    if (!toText(Command, name) || !host())
        return QVariant();
    const std::optional<QString> result = host()->runMenuCommand(name);
    // nullopt means there is no main window; otherwise the command's error text, empty when it
    // ran, is passed through emptyWhenBlank.
    if (!result)
        return QVariant();
    return ScriptValues::emptyWhenBlank(*result);
}

QVariant IConnect::ExecEditorCommand(QVariant &lCommand, const QVariant &CmdData)
{
    // This requires an active document in view mode 0, which also guarantees host() is non-null
    // below.
    if (!ExecIfCodeview())
        return QVariant();
    // Data left out reaches the source view as "no data".
    const QVariant data = ScriptBridge::isMissing(CmdData) ? QVariant() : CmdData;
    const std::optional<QVariant> result = host()->runEditorCommand(toLong(lCommand), data);
    return result ? *result : QVariant();
}

QVariant IConnect::ExecDesignerCommand(QVariant &lCommand, const QVariant &ExecOption)
{
    // ExecIfDesignview accepts any view mode other than 0, and it also guarantees a host.
    if (!ExecIfDesignview())
        return QVariant();
    const std::optional<QVariant> result = host()->runDesignCommand(toLong(lCommand), toLong(ExecOption));
    return result ? *result : QVariant();
}

bool IConnect::ExecFileOpen(QVariant &Filename)
{
    // The guard is built before the name is checked, so even a failed conversion briefly disables
    // and re-enables the window.
    MainWindowDisabled disabled(host());
    QString name;
    if (!toText(Filename, name))
        return false;
    return host() && host()->openDocumentFile(name);
}

bool IConnect::ExecConsoleScript(QVariant &Filename)
{
    QString name;
    if (!toText(Filename, name))
        name.clear();
    // A name with no head for either separator, and not starting at the root, is taken as bare;
    // for example "build.txt" becomes ProgramFolder::path() + "/Console/build.txt", while
    // "/tmp/build.txt" is used as given.
    const bool bare = GetPathHead(name, QStringLiteral("/")).isEmpty()
                      && GetPathHead(name, QStringLiteral("\\")).isEmpty() && !name.startsWith(QLatin1Char('/'));
    const QString path = bare ? ProgramFolder::path() + QStringLiteral("/Console/") + name : name;
    // Each failure writes one line like "Error : File not found- File :build.txt" to the output
    // box, and the call returns false.
    auto report = [&](const QString &description) {
        putStatus(QStringLiteral("Error : ") + description + QStringLiteral("- File :") + name, false, true);
        return false;
    };
    const QFileInfo info(path);
    // An empty name, a missing path or a folder all count as not found.
    if (name.isEmpty() || !info.exists() || info.isDir())
        return report(QStringLiteral("File not found"));
    // nullopt from ReadDecodedFile is reported as "Permission denied".
    const std::optional<QString> text = ReadDecodedFile(path);
    if (!text)
        return report(QStringLiteral("Permission denied"));
    // Lines run in order, and the first line the host refuses (or a host that vanished meanwhile)
    // stops the script; the lines before it have already run.
    for (const QString &line : SplitTextLines(*text)) {
        if (!host() || !host()->runConsoleLine(line))
            return report(QStringLiteral("Object doesn't support this property or method"));
    }
    return false;
}

QVariant IConnect::ExecShellCmd(QVariant &CmdToExec)
{
    QString line;
    // The line goes to the same console runner as script lines; the runner's success is not passed
    // back.
    if (toText(CmdToExec, line) && host())
        host()->runConsoleLine(line);
    return QVariant();
}

QVariant IConnect::ExecURLOpen(QVariant &Url)
{
    MainWindowDisabled disabled(host());
    QString address;
    if (toText(Url, address) && host())
        host()->showInBrowser(address);
    return QVariant();
}

QVariant IConnect::ExecSetProjectFolder(QVariant &Foldername)
{
    QString folder;
    if (!toText(Foldername, folder))
        return QVariant();
    // Without a workdesk there is no tree, and the folder is dropped silently.
    if (FolderFileTree *tree = host() ? host()->projectTree() : nullptr)
        tree->SetRoot(folder);
    return QVariant();
}

QVariant IConnect::ExecGetProjectFolder()
{
    FolderFileTree *tree = host() ? host()->projectTree() : nullptr;
    if (!tree)
        return QVariant();
    return tree->CurrentFolder();
}

QVariant IConnect::ExecInsertCode(QVariant &Code)
{
    QString text;
    // The text is converted before the document check, and it is inserted only when both succeed.
    if (toText(Code, text) && ExecIfDocument())
        host()->insertText(text);
    return QVariant();
}

QVariant IConnect::ExecSetModeDesign()
{
    if (ExecIfDocument())
        host()->showDesignView();
    return QVariant();
}

QString IConnect::ExecGetText()
{
    return ExecIfDocument() ? host()->activeText() : QString();
}

QString IConnect::ExecSetText(QVariant &Text)
{
    QString text;
    if (ExecIfDocument() && toText(Text, text))
        host()->setActiveText(text);
    return QString();
}

bool IConnect::ExecIfDocument()
{
    return host() && host()->hasActiveDocument();
}

bool IConnect::ExecIfCodeview()
{
    // Mode 0 is the source view, following AutomationHost::activeViewMode.
    return ExecIfDocument() && host()->activeViewMode() == 0;
}

bool IConnect::ExecIfDesignview()
{
    // Any non-zero mode counts as the design view.
    return ExecIfDocument() && !ExecIfCodeview();
}

QVariant IConnect::ExecWriteFile(QVariant &Filename, QVariant &Str)
{
    QString path;
    QString text;
    // A failed conversion of either argument returns false before anything is written.
    if (!toText(Filename, path) || !toText(Str, text))
        return false;
    return WriteTextFile(path, text);
}

QVariant IConnect::ExecReadFile(QVariant &Filename)
{
    QString path;
    if (!toText(Filename, path))
        return QString();
    return ReadTextFile(path);
}

QVariant IConnect::ExecDebugPrint(QVariant &Strtoprint)
{
    QString text;
    if (toText(Strtoprint, text))
        putStatus(text, true, true);
    return QVariant();
}

QVariant IConnect::ExecShowFolder(const QVariant &mCaption)
{
    QString title;
    if (!toText(mCaption, title))
        return QVariant();
    // A caption left out of the call is replaced by kDefaultFolderTitle; a given caption, even an
    // empty one, is kept.
    if (ScriptValues::isLeftOut(mCaption))
        title = kDefaultFolderTitle;
    // The pause lasts until the dialog returns, and a cancelled dialog gives an empty string.
    ScriptBridge::ClockPause pause; // the person's answer time is not the script's
    const std::optional<QString> folder = Dialogs::provider().chooseFolder(title, QString());
    return folder ? *folder : QString();
}

QVariant IConnect::ExecGetActiveFile()
{
    if (!ExecIfDocument())
        return QVariant();
    return host()->activeFileName();
}

QVariant IConnect::ExecShell(QVariant &Filename)
{
    QString line;
    // Blank or whitespace-only input returns empty without a status line.
    if (!toText(Filename, line) || line.trimmed().isEmpty())
        return QVariant();
    // Program and arguments as one command line; no shell sees it.
    const QStringList parts = QProcess::splitCommand(line);
    qint64 pid = 0;
    if (!parts.isEmpty() && ShellActions::startProgram(parts.first(), parts.mid(1), QString(), &pid))
        return double(pid);
    putStatus(QStringLiteral("Unknown Command Or Filename: ") + line, false, false);
    return -1.0;
}

QVariant IConnect::ExecQuit(QVariant &Connector, QVariant &Instance)
{
    // Both arguments are by-reference QVariant parameters, so LateBinding::call copies these null
    // object pointers back into the caller's variables.
    Instance = QVariant::fromValue<QObject *>(nullptr);
    Connector = QVariant::fromValue<QObject *>(nullptr);
    return QVariant();
}

QVariant IConnect::ExecRefreshProj()
{
    if (AutomationHost *editor = host())
        editor->refreshProject();
    return QVariant();
}

QObject *IConnect::ExecGetDesigner()
{
    return ExecIfDocument() ? host()->activeDesignView() : nullptr;
}

QObject *IConnect::ExecGetEditor()
{
    return ExecIfDocument() ? host()->activeSourceView() : nullptr;
}

} // namespace Dalvex
