/*
 * Builds QWidget windows whose object names, properties and invokable members match what the
 * object model looks up by name, and which record every call in public lists and counters for
 * tests to check. FakeAutomationHost implements AutomationHost over a FakeMain and a FakeWork.
 * Main-window calls go through only while Forms::isLoaded reports the main window loaded, and
 * workdesk calls only while the workdesk is. Document calls go through only when the main window's
 * active object is a frmDoc with a non-empty Tag. FakeEditorWindows creates and registers the
 * windows, wires FakeMain back to the host, and opens or closes the single document.
 */
#pragma once

// Stand-ins for the editor's windows with the member names the object model
// reaches by name: the main window (command dispatcher, console, output
// line, browser), a document window with its source and design views, and
// the workdesk with its project tree.

#include "automation/AutomationHost.h"
#include "automation/frmScript.h"
#include "core/ConsoleSyntax.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "platform/explorer/FolderFileTree.h"

#include <QMdiArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

using namespace Dalvex;

// In a namespace of their own, so the test program never clashes with the
// editor's real classes of the same names.
namespace fake {

// Source view whose Text and SelText are Qt properties, so late-bound callers can read and write
// them by name. The selection is a pair of offsets into one string.
class FakeSourceView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
public:
    using QWidget::QWidget;
    // Whole document text. Tests may assign it directly to keep the selection and caret, which
    // SetText would reset.
    QString text;
    // The selection is the half-open range [selStart, selEnd) of text. SelText and SetSelText need
    // 0 <= selStart <= selEnd <= text.size().
    int selStart = 0;
    int selEnd = 0;
    int caret = 0;
    // Counts SetFocus calls.
    int focused = 0;
    QVariantList commands; // command, data of each ExecuteCmd

    QString Text() const { return text; }
    // Offsets into the old text may lie past the new end, so selection and caret go back to 0.
    void SetText(const QString &t)
    {
        text = t;
        selStart = selEnd = caret = 0;
    }
    QString SelText() const { return text.mid(selStart, selEnd - selStart); }
    // Replaces the selected range and leaves the selection spanning the new text, with the caret
    // at its end. For example, with "abc", selection [1,2) and t "xyz", the text becomes "axyzc",
    // the selection [1,4) and the caret 4.
    void SetSelText(const QString &t)
    {
        text.replace(selStart, selEnd - selStart, t);
        selEnd = selStart + int(t.size());
        caret = selEnd;
    }
    // Lines and columns are single-line offsets here.
    Q_INVOKABLE QVariantMap GetSelection(bool) const
    {
        return {{QStringLiteral("StartLineNo"), 0},
                {QStringLiteral("StartColNo"), selStart},
                {QStringLiteral("EndLineNo"), 0},
                {QStringLiteral("EndColNo"), selEnd}};
    }
    // Ignores the line and collapses the selection onto the column, so a later SetSelText inserts
    // there.
    Q_INVOKABLE bool SetCaretPos(int, int column)
    {
        selStart = selEnd = caret = column;
        return true;
    }
    Q_INVOKABLE void SetFocus() { ++focused; }
    // Records command and data as a pair, so a left-out data argument shows up as an invalid
    // QVariant. The answer is true only for command 137.
    Q_INVOKABLE bool ExecuteCmd(int command, const QVariant &data = QVariant())
    {
        commands << command << data;
        return command == 137;
    }
};

// Design view that records each ExecCommand as an id, option pair and each PasteHTML string.
// ExecCommand answers "ran <id>" so callers can see which result came back.
class FakeDesignView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QVariantList commands; // id, option of each ExecCommand
    QStringList pasted;
    Q_INVOKABLE QVariant ExecCommand(int id, int option)
    {
        commands << id << option;
        return QStringLiteral("ran %1").arg(id);
    }
    Q_INVOKABLE bool PasteHTML(const QString &html)
    {
        pasted << html;
        return true;
    }
    Q_INVOKABLE void SetFocus() {}
};

// A document window: the class name and the Tag are how the editor tells one.
class frmDoc : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(int ViewMode MEMBER ViewMode)
    Q_PROPERTY(QString Filename MEMBER Filename)
public:
    // Creates the child controls under the object names the object model looks up: rt, dhEdit and
    // tabMain. The tab bar is visible only when web is true, and showDesignView checks that
    // visibility.
    explicit frmDoc(const QString &slot, bool web = true) : Tag(slot)
    {
        setObjectName(QStringLiteral("frmDoc"));
        rt = new FakeSourceView(this);
        rt->setObjectName(QStringLiteral("rt"));
        dhEdit = new FakeDesignView(this);
        dhEdit->setObjectName(QStringLiteral("dhEdit"));
        tabMain = new QTabBar(this);
        tabMain->setObjectName(QStringLiteral("tabMain"));
        tabMain->addTab(QStringLiteral("Edit"));
        tabMain->addTab(QStringLiteral("Design"));
        tabMain->setVisible(web);
    }
    // An empty Tag makes the host treat this window as no document at all.
    QString Tag;
    // 0 is the source view and 1 the design view, the indexes of the Edit and Design tabs.
    // insertText pastes HTML only when this is 1.
    int ViewMode = 0;
    QString Filename;
    FakeSourceView *rt;
    FakeDesignView *dhEdit;
    QTabBar *tabMain;
    int clicks = 0;
    // Counts each call and makes ViewMode follow the selected tab.
    Q_INVOKABLE void tabMain_Click()
    {
        ++clicks;
        ViewMode = tabMain->currentIndex();
    }
    // Prefixes the whole text with one comment marker, not each line.
    Q_INVOKABLE bool CommentBlock()
    {
        rt->text.prepend(QStringLiteral("' "));
        return true;
    }
};

// Main window registered under the name frmMain. It exposes ActiveForm to late-bound readers and
// records every menu command, console line, status and browse request.
class FakeMain : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject *ActiveForm READ ActiveForm)
public:
    FakeMain() { setObjectName(QStringLiteral("frmMain")); }
    // Window the host treats as active. Null means no child window is open.
    QObject *active = nullptr;
    // What the scripts it runs work on.
    AutomationHost *automation = nullptr;
    QStringList commands; // ExecM
    QStringList console;  // ExecCommand
    QStringList status;   // PutStatus as "text|break|prompt"
    QStringList browsed;  // Show_File_in_Browser with the enabled state
    QVariantList recorded;
    // Called by the close_document command. FakeEditorWindows points it at its own close().
    std::function<void()> onClose;

    QObject *ActiveForm() const { return active; }
    // Records the name as given, then matches a normalised form: lower case, ampersands dropped,
    // spaces turned to underscores. So "&Save Document" matches save_document. Unknown names
    // answer an empty string, meaning success; any other answer is an error text.
    Q_INVOKABLE QString ExecM(const QString &name)
    {
        commands << name;
        QString normal = name.toLower();
        normal.remove(QLatin1Char('&'));
        normal.replace(QLatin1Char(' '), QLatin1Char('_'));
        if (normal == QLatin1String("save_document")) {
            // Saving needs a frmDoc as the active window. Without one it answers the error text
            // the tests expect back from ExecMenuCommand.
            auto *doc = qobject_cast<frmDoc *>(active);
            if (!doc)
                return QStringLiteral("Object variable not set");
            QString text = doc->rt->text;
            // Writes the source text to Filename. A failed write answers "Permission denied".
            return WriteTextFile(doc->Filename, text) ? QString() : QStringLiteral("Permission denied");
        }
        if (normal == QLatin1String("close_document")) {
            if (onClose)
                onClose();
            return QString();
        }
        if (normal == QLatin1String("failing_command"))
            return QStringLiteral("Division by zero");
        return QString();
    }
    // The console: its script lines run on the host as the assistant pane runs them.
    Q_INVOKABLE void ExecCommand(const QString &line)
    {
        console << line;
        const ConsoleSyntax::Route route = ConsoleSyntax::route(line, QString());
        if (route.kind == ConsoleSyntax::Kind::Script)
            DoScript(automation, QStringLiteral("Workdesk Script"), ConsoleSyntax::inlineScript(route.scriptCode));
    }
    Q_INVOKABLE void PutStatus(const QString &text, bool ifBreak, bool ifPrompt)
    {
        // The bools format as 1 or 0. For example, ("dbg", true, true) is stored as "dbg|1|1".
        status << QStringLiteral("%1|%2|%3").arg(text).arg(ifBreak).arg(ifPrompt);
    }
    Q_INVOKABLE void Show_File_in_Browser(const QString &url)
    {
        // Records whether the main window was enabled at the moment of the call, so tests can see
        // that it was disabled while an address opened.
        browsed << QStringLiteral("%1|%2").arg(url).arg(isEnabled());
    }
    Q_INVOKABLE void Record(const QVariant &value) { recorded << value; }
};

// Workdesk window registered as frmWork. It holds a FolderFileTree named fftMain as its project
// tree and counts RefreshAll calls.
class FakeWork : public QWidget
{
    Q_OBJECT
public:
    FakeWork()
    {
        setObjectName(QStringLiteral("frmWork"));
        fftMain = new FolderFileTree(this);
        fftMain->setObjectName(QStringLiteral("fftMain"));
    }
    FolderFileTree *fftMain;
    int refreshed = 0;
    Q_INVOKABLE void RefreshAll() { ++refreshed; }
};

// The editor's side of the object model over the stand-ins: the main
// window while it is loaded, the workdesk, and the active child when it is a
// document window (a frmDoc with a Tag).
class FakeAutomationHost : public AutomationHost
{
public:
    // Holds references only. Each use first asks Forms::isLoaded about the window, and a window
    // that is not loaded is treated as absent.
    FakeAutomationHost(FakeMain &main, FakeWork &work) : m_main(main), m_work(work) {}

    // The document layer's open routine; none: nothing opens.
    std::function<bool(const QString &)> open;

    QWidget *mainWindow() override { return loadedMain(); }
    // nullopt means there is no main window. An empty string instead means the command ran without
    // error.
    std::optional<QString> runMenuCommand(const QString &name) override
    {
        if (!loadedMain())
            return std::nullopt;
        return m_main.ExecM(name);
    }
    // Answers false only when there is no main window. The line itself is not checked here.
    bool runConsoleLine(const QString &line) override
    {
        if (!loadedMain())
            return false;
        m_main.ExecCommand(line);
        return true;
    }
    void showInBrowser(const QString &address) override
    {
        if (loadedMain())
            m_main.Show_File_in_Browser(address);
    }
    // Fails while no open routine is set; otherwise the routine's answer is the result.
    bool openDocumentFile(const QString &fileName) override { return open && open(fileName); }
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        if (loadedMain())
            m_main.PutStatus(text, ifBreak, ifPrompt);
    }
    // Null while the workdesk is not loaded.
    FolderFileTree *projectTree() override { return Forms::isLoaded(&m_work) ? m_work.fftMain : nullptr; }
    void refreshProject() override
    {
        if (Forms::isLoaded(&m_work))
            m_work.RefreshAll();
    }
    bool hasActiveDocument() override { return document() != nullptr; }
    // Without a document the view mode reads as 0 and the file name as empty.
    int activeViewMode() override { return document() ? document()->ViewMode : 0; }
    QString activeFileName() override { return document() ? document()->Filename : QString(); }
    QObject *activeSourceView() override;
    QObject *activeDesignView() override;
    std::optional<QVariant> runEditorCommand(int command, const QVariant &data) override;
    std::optional<QVariant> runDesignCommand(int command, int option) override;
    void insertText(const QString &text) override;
    QString activeText() override;
    void setActiveText(const QString &text) override;
    void showDesignView() override;

private:
    FakeMain *loadedMain() const { return Forms::isLoaded(&m_main) ? &m_main : nullptr; }
    // Only a frmDoc with a non-empty Tag counts as a document. Any other active object, or a main
    // window that is not loaded, gives null.
    frmDoc *document() const
    {
        auto *window = loadedMain() ? qobject_cast<frmDoc *>(m_main.active) : nullptr;
        return window && !window->Tag.isEmpty() ? window : nullptr;
    }

    FakeMain &m_main;
    FakeWork &m_work;
};

inline QObject *FakeAutomationHost::activeSourceView()
{
    return document() ? document()->rt : nullptr;
}

inline QObject *FakeAutomationHost::activeDesignView()
{
    return document() ? document()->dhEdit : nullptr;
}

// nullopt without a document; otherwise it wraps the source view's bool answer in a QVariant.
inline std::optional<QVariant> FakeAutomationHost::runEditorCommand(int command, const QVariant &data)
{
    if (!document())
        return std::nullopt;
    return QVariant(document()->rt->ExecuteCmd(command, data));
}

inline std::optional<QVariant> FakeAutomationHost::runDesignCommand(int command, int option)
{
    if (!document())
        return std::nullopt;
    return document()->dhEdit->ExecCommand(command, option);
}

// In the design view the text is pasted as HTML, and focus moves only if pasting succeeded. In the
// source view the text replaces the selection, then the caret moves to the selection's end and the
// view takes focus. For example, "new" with an empty selection at 0 and text "ins" becomes
// "insnew" with the caret at 3.
inline void FakeAutomationHost::insertText(const QString &text)
{
    frmDoc *doc = document();
    if (!doc)
        return;
    if (doc->ViewMode == 1) {
        if (doc->dhEdit->PasteHTML(text))
            doc->dhEdit->SetFocus();
        return;
    }
    doc->rt->SetSelText(text);
    const QVariantMap range = doc->rt->GetSelection(true);
    doc->rt->SetCaretPos(range.value(QStringLiteral("EndLineNo")).toInt(),
                         range.value(QStringLiteral("EndColNo")).toInt());
    doc->rt->SetFocus();
}

inline QString FakeAutomationHost::activeText()
{
    return document() ? document()->rt->text : QString();
}

inline void FakeAutomationHost::setActiveText(const QString &text)
{
    if (document())
        document()->rt->SetText(text);
}

// Does nothing without a document or when the tab bar is hidden, which is the case for documents
// opened with web false.
inline void FakeAutomationHost::showDesignView()
{
    frmDoc *doc = document();
    if (!doc || doc->tabMain->isHidden())
        return;
    {
        const QSignalBlocker quiet(doc->tabMain);
        doc->tabMain->setCurrentIndex(1);
    }
    doc->tabMain_Click();
}

// The fakes registered as loaded windows, in the editor's load order, and
// the object model's host over them.
struct FakeEditorWindows {
    // Members initialise in declaration order, so main and work exist before host binds its
    // references to them.
    std::unique_ptr<FakeMain> main = std::make_unique<FakeMain>();
    std::unique_ptr<FakeWork> work = std::make_unique<FakeWork>();
    std::unique_ptr<frmDoc> doc;
    FakeAutomationHost host{*main, *work};

    // Registers main before work. Pointing main back at the host makes console script lines run
    // against these windows. onClose lets the close_document menu command close the document.
    FakeEditorWindows()
    {
        Forms::add(main.get());
        Forms::add(work.get());
        main->automation = &host;
        main->onClose = [this] { close(); };
    }
    // Replaces any open document with a new frmDoc in slot "1". It sets file and text directly so
    // the selection stays at 0, registers the window and makes it active.
    frmDoc *open(const QString &path, const QString &text, bool web = true)
    {
        doc = std::make_unique<frmDoc>(QStringLiteral("1"), web);
        doc->Filename = path;
        doc->rt->text = text;
        Forms::add(doc.get());
        main->active = doc.get();
        return doc.get();
    }
    // Clears the active pointer before destroying the window, so the host never follows it to a
    // deleted object.
    void close()
    {
        main->active = nullptr;
        doc.reset();
    }
};

} // namespace fake

using fake::FakeEditorWindows;
using fake::frmDoc;
