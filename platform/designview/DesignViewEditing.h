#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the documents and the HTML layer ask of a design view: its commands
// and their states, the kind of its selection, its display marks, whether it
// was edited, its context menu, pasting HTML and the keyboard focus. The
// design view control implements it over its own members (its web engine
// part, in a library of its own loaded at run time, overrides those); a
// stand-in view that runs no web engine implements it too. Scripts reach the
// same things through the control's members by their own names.
class DesignViewEditing
{
public:
    enum class DisplayMark { Borders, Details };

    virtual ~DesignViewEditing() = default;

    // The status code of a command; nullopt when the view cannot tell.
    virtual std::optional<int> commandStatus(int id) const = 0;
    // Runs a command, with `value` as its third argument when valid. What a
    // read command read, true for the others; nullopt when the command did
    // not run.
    virtual std::optional<QVariant> runCommand(int id, int option, const QVariant &value) = 0;
    // "None", "Text" or "Control"; nullopt when the view cannot tell.
    virtual std::optional<QString> selectionKind() const = 0;
    // Shows or hides a display mark; false when the view keeps it as it was.
    virtual bool setDisplayMark(DisplayMark mark, bool on) = 0;
    // Whether the page was edited since it loaded; nullopt when unknown.
    virtual std::optional<bool> editedSinceLoad() const = 0;
    // The context menu the view asked for: one caption and one state per
    // entry (an empty caption is a separator, state 2 greys the entry out).
    virtual void takeContextMenu(const QStringList &captions, const QList<int> &states) = 0;
    // Replaces the selection (or goes in at the caret) with HTML; false when
    // the HTML did not go in.
    virtual bool PasteHTML(const QString &html) = 0;
    // Gives the editable page the keyboard focus (a widget's own setFocus
    // would only focus the frame around it).
    virtual void SetFocus() = 0;
};

#define DesignViewEditing_iid "Orvane.Dalvex.DesignViewEditing/2"
Q_DECLARE_INTERFACE(DesignViewEditing, DesignViewEditing_iid)
