#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class FolderFileTree;
class QWidget;

namespace Dalvex {

// What the object model (IConnect) does with the editor: its main window's
// commands, console and output line, the workdesk's project tree, and the
// active document window with its source and design views. The editor gives
// its implementation to every object model it makes. Each member fails
// quietly as the object model expects: without a main window, a workdesk or
// an active document the call does nothing and answers its empty result,
// which is also what these defaults do. The object models hold it weakly:
// once it is gone (the main window with it), their calls fail quietly too.
class AutomationHost : public QObject
{
public:
    using QObject::QObject;

    // The main window, kept from taking input while a file or page opens;
    // null when there is none.
    virtual QWidget *mainWindow() { return nullptr; }
    // ExecM: the command's error text ("" when it ran); nullopt without a
    // main window.
    virtual std::optional<QString> runMenuCommand(const QString &) { return std::nullopt; }
    // One console line as the assistant pane's command box runs it; false
    // without a main window.
    virtual bool runConsoleLine(const QString &) { return false; }
    // Shows a file or an address in the browser window.
    virtual void showInBrowser(const QString &) {}
    // Opens a file as a plain local document; false when nothing opened.
    virtual bool openDocumentFile(const QString &) { return false; }
    // frmMain.PutStatus: one line in the assistant pane's output box.
    virtual void putStatus(const QString &, bool, bool) {}

    // The workdesk's project tree, and its refresh; null without a workdesk.
    virtual FolderFileTree *projectTree() { return nullptr; }
    virtual void refreshProject() {}

    // The active child window when it is a document window.
    virtual bool hasActiveDocument() { return false; }
    // The active document's view: 0 the source view, 1 the design view.
    virtual int activeViewMode() { return 0; }
    // The active document's file name.
    virtual QString activeFileName() { return QString(); }
    // The active document's source and design views, as handed to plug-ins
    // and scripts; null without a document (or a design view not made yet).
    virtual QObject *activeSourceView() { return nullptr; }
    virtual QObject *activeDesignView() { return nullptr; }
    // A source-view command by number, and a design-view command with its
    // option: the command's answer; nullopt without that view.
    virtual std::optional<QVariant> runEditorCommand(int, const QVariant &) { return std::nullopt; }
    virtual std::optional<QVariant> runDesignCommand(int, int) { return std::nullopt; }
    // Puts the text at the caret: pasted as HTML into the design view (which
    // then takes the focus), or in place of the source view's selection with
    // the caret behind it and the focus in the view.
    virtual void insertText(const QString &) {}
    // The source view's whole text.
    virtual QString activeText() { return QString(); }
    virtual void setActiveText(const QString &) {}
    // Switches a web document to its design view through its view tabs; a
    // document without them stays as it is.
    virtual void showDesignView() {}
};

} // namespace Dalvex
