#pragma once

#include <QObject>
#include <QString>

// What the documents and the HTML layer do to a design view directly: paste
// HTML at its selection and give it the keyboard focus. The design view
// control implements it (its web engine part, in a library of its own loaded
// at run time, overrides both); a stand-in view that runs no web engine
// implements it too. The view's commands and states are reached through
// the control's other members.
class DesignViewEditing
{
public:
    virtual ~DesignViewEditing() = default;

    // Replaces the selection (or goes in at the caret) with HTML; false when
    // the HTML did not go in.
    virtual bool PasteHTML(const QString &html) = 0;
    // Gives the editable page the keyboard focus (a widget's own setFocus
    // would only focus the frame around it).
    virtual void SetFocus() = 0;
};

#define DesignViewEditing_iid "Orvane.Dalvex.DesignViewEditing/1"
Q_DECLARE_INTERFACE(DesignViewEditing, DesignViewEditing_iid)
