#pragma once

// Stand-ins for the editor's windows with the member names the object model
// reaches by name: the main window (command dispatcher, console, output
// line, browser), a document window with its source and design views, and
// the workdesk with its project tree.

#include "automation/frmScript.h"
#include "core/ConsoleSyntax.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "platform/explorer/FolderFileTree.h"

#include <QMdiArea>
#include <QStringList>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

using namespace Dalvex;

// In a namespace of their own, so the test program never clashes with the
// editor's real classes of the same names.
namespace fake {

class FakeSourceView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
public:
    using QWidget::QWidget;
    QString text;
    int selStart = 0;
    int selEnd = 0;
    int caret = 0;
    int focused = 0;
    QVariantList commands; // command, data of each ExecuteCmd

    QString Text() const { return text; }
    void SetText(const QString &t)
    {
        text = t;
        selStart = selEnd = caret = 0;
    }
    QString SelText() const { return text.mid(selStart, selEnd - selStart); }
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
    Q_INVOKABLE bool SetCaretPos(int, int column)
    {
        selStart = selEnd = caret = column;
        return true;
    }
    Q_INVOKABLE void SetFocus() { ++focused; }
    Q_INVOKABLE bool ExecuteCmd(int command, const QVariant &data = QVariant())
    {
        commands << command << data;
        return command == 137;
    }
};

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
    QString Tag;
    int ViewMode = 0;
    QString Filename;
    FakeSourceView *rt;
    FakeDesignView *dhEdit;
    QTabBar *tabMain;
    int clicks = 0;
    Q_INVOKABLE void tabMain_Click()
    {
        ++clicks;
        ViewMode = tabMain->currentIndex();
    }
    Q_INVOKABLE bool CommentBlock()
    {
        rt->text.prepend(QStringLiteral("' "));
        return true;
    }
};

class FakeMain : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject *ActiveForm READ ActiveForm)
public:
    FakeMain() { setObjectName(QStringLiteral("frmMain")); }
    QObject *active = nullptr;
    QStringList commands; // ExecM
    QStringList console;  // ExecCommand
    QStringList status;   // PutStatus as "text|break|prompt"
    QStringList browsed;  // Show_File_in_Browser with the enabled state
    QVariantList recorded;
    std::function<void()> onClose;

    QObject *ActiveForm() const { return active; }
    Q_INVOKABLE QString ExecM(const QString &name)
    {
        commands << name;
        QString normal = name.toLower();
        normal.remove(QLatin1Char('&'));
        normal.replace(QLatin1Char(' '), QLatin1Char('_'));
        if (normal == QLatin1String("save_document")) {
            auto *doc = qobject_cast<frmDoc *>(active);
            if (!doc)
                return QStringLiteral("Object variable not set");
            QString text = doc->rt->text;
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
            DoScript(QStringLiteral("Workdesk Script"), ConsoleSyntax::inlineScript(route.scriptCode));
    }
    Q_INVOKABLE void PutStatus(const QString &text, bool ifBreak, bool ifPrompt)
    {
        status << QStringLiteral("%1|%2|%3").arg(text).arg(ifBreak).arg(ifPrompt);
    }
    Q_INVOKABLE void Show_File_in_Browser(const QString &url)
    {
        browsed << QStringLiteral("%1|%2").arg(url).arg(isEnabled());
    }
    Q_INVOKABLE void Record(const QVariant &value) { recorded << value; }
};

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

// The fakes registered as loaded windows, in the editor's load order.
struct FakeEditorWindows {
    std::unique_ptr<FakeMain> main = std::make_unique<FakeMain>();
    std::unique_ptr<FakeWork> work = std::make_unique<FakeWork>();
    std::unique_ptr<frmDoc> doc;

    FakeEditorWindows()
    {
        Forms::add(main.get());
        Forms::add(work.get());
        main->onClose = [this] { close(); };
    }
    frmDoc *open(const QString &path, const QString &text, bool web = true)
    {
        doc = std::make_unique<frmDoc>(QStringLiteral("1"), web);
        doc->Filename = path;
        doc->rt->text = text;
        Forms::add(doc.get());
        main->active = doc.get();
        return doc.get();
    }
    void close()
    {
        main->active = nullptr;
        doc.reset();
    }
};

} // namespace fake

using fake::FakeEditorWindows;
using fake::frmDoc;
