#include "automation/IConnect.h"

#include "automation/AutomationHost.h"
#include "automation/LateBinding.h"
#include "automation/ScriptValues.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellActions.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace Dalvex {

using LateBinding::activeDocument;
using LateBinding::mainWindow;
using ScriptValues::toLong;
using ScriptValues::toText;

const QString IConnect::kDefaultFolderTitle = QStringLiteral("Select a folder");

namespace {

// Keeps the main window from taking user input while a member opens a file or
// a page; it is enabled again in every case.
class MainWindowDisabled
{
public:
    MainWindowDisabled() : m_main(mainWindow())
    {
        if (m_main)
            m_main->setEnabled(false);
    }
    ~MainWindowDisabled()
    {
        if (m_main)
            m_main->setEnabled(true);
    }
    MainWindowDisabled(const MainWindowDisabled &) = delete;
    MainWindowDisabled &operator=(const MainWindowDisabled &) = delete;

private:
    QPointer<QWidget> m_main;
};

QObject *sourceView(QObject *document)
{
    return LateBinding::member(document, QStringLiteral("rt"));
}

QObject *designView(QObject *document)
{
    return LateBinding::member(document, QStringLiteral("dhEdit"));
}

int viewMode(QObject *document)
{
    return LateBinding::property(document, QStringLiteral("ViewMode")).toInt();
}

void giveFocus(QObject *control)
{
    if (!LateBinding::call(control, QStringLiteral("SetFocus")))
        if (auto *widget = qobject_cast<QWidget *>(control))
            widget->setFocus();
}

// The document layer's insertion: the source view replaces its selection and
// puts the caret behind the new text; the design view pastes it as HTML.
void insertTextAtCaret(QObject *document, const QString &text)
{
    if (!document)
        return;
    if (viewMode(document) == 1) {
        QObject *design = designView(document);
        if (LateBinding::call(design, QStringLiteral("PasteHTML"), QVariantList{text}))
            giveFocus(design);
        return;
    }
    QObject *source = sourceView(document);
    if (!source || !LateBinding::setProperty(source, QStringLiteral("SelText"), text))
        return;
    QVariant selection;
    if (LateBinding::call(source, QStringLiteral("GetSelection"), QVariantList{true}, &selection)) {
        const QVariantMap range = selection.toMap();
        LateBinding::call(
            source, QStringLiteral("SetCaretPos"),
            QVariantList{range.value(QStringLiteral("EndLineNo")), range.value(QStringLiteral("EndColNo"))});
    }
    giveFocus(source);
}

QObject *projectTree()
{
    return LateBinding::member(Forms::find(QStringLiteral("frmWork")), QStringLiteral("fftMain"));
}

} // namespace

IConnect::IConnect(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("IConnect"));
}

QVariant IConnect::ExecMenuCommand(QVariant &Command)
{
    QString name;
    if (!toText(Command, name))
        return QVariant();
    QVariant result;
    if (!LateBinding::call(mainWindow(), QStringLiteral("ExecM"), QVariantList{name}, &result))
        return QVariant();
    return ScriptValues::emptyWhenBlank(result);
}

QVariant IConnect::ExecEditorCommand(QVariant &lCommand, const QVariant &CmdData)
{
    if (!ExecIfCodeview())
        return QVariant();
    // Data left out reaches the source view as "no data".
    const QVariant data = ScriptBridge::isMissing(CmdData) ? QVariant() : CmdData;
    QVariant result;
    if (!LateBinding::call(sourceView(activeDocument()), QStringLiteral("ExecuteCmd"),
                           QVariantList{toLong(lCommand), data}, &result))
        return QVariant();
    return result;
}

QVariant IConnect::ExecDesignerCommand(QVariant &lCommand, const QVariant &ExecOption)
{
    if (!ExecIfDesignview())
        return QVariant();
    QVariant result;
    if (!LateBinding::call(designView(activeDocument()), QStringLiteral("ExecCommand"),
                           QVariantList{toLong(lCommand), toLong(ExecOption)}, &result))
        return QVariant();
    return result;
}

bool IConnect::ExecFileOpen(QVariant &Filename)
{
    MainWindowDisabled disabled;
    QString name;
    if (!toText(Filename, name))
        return false;
    QVariant result;
    QVariantList args{name, false, false, QString(), QString(), QString()};
    if (LateBinding::call(mainWindow(), QStringLiteral("OpenDocumentFile"), args, &result))
        return result.toBool();
    AutomationHost *host = automationHost();
    return host && host->openDocumentFile(name);
}

bool IConnect::ExecConsoleScript(QVariant &Filename)
{
    QString name;
    if (!toText(Filename, name))
        name.clear();
    const bool bare = GetPathHead(name, QStringLiteral("/")).isEmpty()
                      && GetPathHead(name, QStringLiteral("\\")).isEmpty() && !name.startsWith(QLatin1Char('/'));
    const QString path = bare ? ProgramFolder::path() + QStringLiteral("/Console/") + name : name;
    auto report = [&](const QString &description) {
        LateBinding::putStatus(QStringLiteral("Error : ") + description + QStringLiteral("- File :") + name, false,
                               true);
        return false;
    };
    const QFileInfo info(path);
    if (name.isEmpty() || !info.exists() || info.isDir())
        return report(QStringLiteral("File not found"));
    const std::optional<QString> text = ReadDecodedFile(path);
    if (!text)
        return report(QStringLiteral("Permission denied"));
    for (const QString &line : SplitTextLines(*text)) {
        if (!LateBinding::call(mainWindow(), QStringLiteral("ExecCommand"), QVariantList{line}))
            return report(QStringLiteral("Object doesn't support this property or method"));
    }
    return false;
}

QVariant IConnect::ExecShellCmd(QVariant &CmdToExec)
{
    QString line;
    if (toText(CmdToExec, line))
        LateBinding::call(mainWindow(), QStringLiteral("ExecCommand"), QVariantList{line});
    return QVariant();
}

QVariant IConnect::ExecURLOpen(QVariant &Url)
{
    MainWindowDisabled disabled;
    QString address;
    if (toText(Url, address))
        LateBinding::call(mainWindow(), QStringLiteral("Show_File_in_Browser"), QVariantList{address});
    return QVariant();
}

QVariant IConnect::ExecSetProjectFolder(QVariant &Foldername)
{
    QString folder;
    if (toText(Foldername, folder))
        LateBinding::call(projectTree(), QStringLiteral("SetRoot"), QVariantList{folder});
    return QVariant();
}

QVariant IConnect::ExecGetProjectFolder()
{
    QVariant folder;
    if (!LateBinding::call(projectTree(), QStringLiteral("CurrentFolder"), QVariantList(), &folder))
        return QVariant();
    return folder;
}

QVariant IConnect::ExecInsertCode(QVariant &Code)
{
    QString text;
    if (toText(Code, text))
        insertTextAtCaret(activeDocument(), text);
    return QVariant();
}

QVariant IConnect::ExecSetModeDesign()
{
    QObject *document = activeDocument();
    QObject *tabs = LateBinding::member(document, QStringLiteral("tabMain"));
    auto *strip = qobject_cast<QWidget *>(tabs);
    if (!strip || strip->isHidden())
        return QVariant();
    {
        const QSignalBlocker quiet(tabs);
        LateBinding::setProperty(tabs, QStringLiteral("currentIndex"), 1);
    }
    LateBinding::call(document, QStringLiteral("tabMain_Click"));
    return QVariant();
}

QString IConnect::ExecGetText()
{
    return LateBinding::property(sourceView(activeDocument()), QStringLiteral("Text")).toString();
}

QString IConnect::ExecSetText(QVariant &Text)
{
    QString text;
    if (QObject *source = sourceView(activeDocument()); source && toText(Text, text))
        LateBinding::setProperty(source, QStringLiteral("Text"), text);
    return QString();
}

bool IConnect::ExecIfDocument()
{
    return activeDocument() != nullptr;
}

bool IConnect::ExecIfCodeview()
{
    QObject *document = activeDocument();
    return document && viewMode(document) == 0;
}

bool IConnect::ExecIfDesignview()
{
    return ExecIfDocument() && !ExecIfCodeview();
}

QVariant IConnect::ExecWriteFile(QVariant &Filename, QVariant &Str)
{
    QString path;
    QString text;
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
        LateBinding::putStatus(text, true, true);
    return QVariant();
}

QVariant IConnect::ExecShowFolder(const QVariant &mCaption)
{
    QString title;
    if (!toText(mCaption, title))
        return QVariant();
    if (ScriptValues::isLeftOut(mCaption))
        title = kDefaultFolderTitle;
    ScriptBridge::ClockPause pause; // the person's answer time is not the script's
    const std::optional<QString> folder = Dialogs::provider().chooseFolder(title, QString());
    return folder ? *folder : QString();
}

QVariant IConnect::ExecGetActiveFile()
{
    QObject *document = activeDocument();
    if (!document)
        return QVariant();
    return LateBinding::property(document, QStringLiteral("Filename")).toString();
}

QVariant IConnect::ExecShell(QVariant &Filename)
{
    QString line;
    if (!toText(Filename, line) || line.trimmed().isEmpty())
        return QVariant();
    // Program and arguments as one command line; no shell sees it.
    const QStringList parts = QProcess::splitCommand(line);
    qint64 pid = 0;
    if (!parts.isEmpty() && ShellActions::startProgram(parts.first(), parts.mid(1), QString(), &pid))
        return double(pid);
    LateBinding::putStatus(QStringLiteral("Unknown Command Or Filename: ") + line, false, false);
    return -1.0;
}

QVariant IConnect::ExecQuit(QVariant &Connector, QVariant &Instance)
{
    Instance = QVariant::fromValue<QObject *>(nullptr);
    Connector = QVariant::fromValue<QObject *>(nullptr);
    return QVariant();
}

QVariant IConnect::ExecRefreshProj()
{
    LateBinding::call(Forms::find(QStringLiteral("frmWork")), QStringLiteral("RefreshAll"));
    return QVariant();
}

QObject *IConnect::ExecGetDesigner()
{
    return designView(activeDocument());
}

QObject *IConnect::ExecGetEditor()
{
    return sourceView(activeDocument());
}

} // namespace Dalvex
