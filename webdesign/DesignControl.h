#pragma once

#include "platform/designview/DesignViewEditing.h"

#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QObject;

namespace Dalvex {

// The one way the HTML layer reaches a document's design view: through the
// view's editing interface (DesignViewEditing). A missing view, a view
// without that interface or a call that gives no answer counts as a failed
// call: nullopt or false, and the caller skips that step.
class DesignControl
{
public:
    explicit DesignControl(QObject *view = nullptr) : m_view(view) {}

    QObject *view() const { return m_view; }
    explicit operator bool() const { return !m_view.isNull(); }

    // The status code of a command; nullopt when the query failed.
    std::optional<int> QueryStatus(int id) const;
    // The command's status is above 2; false when the query failed.
    bool isAvailable(int id) const;
    // Runs a command, with `value` as its third argument when valid. The
    // command's result (what a read command read, true for the others);
    // nullopt when the call failed or the view did not run the command.
    std::optional<QVariant> ExecCommand(int id, int option, const QVariant &value = QVariant()) const;
    // "None", "Text" or "Control"; nullopt when it cannot be read.
    std::optional<QString> SelectionType() const;
    // Replaces the selection (or goes in at the caret) with HTML.
    bool PasteHTML(const QString &html) const;
    // The view's own focus: a widget's setFocus would only focus the frame.
    bool SetFocus() const;
    // Shows or hides a display mark; false when the view does not take it.
    bool setDisplayMark(DesignViewEditing::DisplayMark mark, bool on) const;
    // The view's edits since its page loaded; nullopt when it cannot be read.
    std::optional<bool> IsDirty() const;
    // Hands the view the context menu it asked for: one caption and one
    // state per entry (an empty caption is a separator, state 2 greys the
    // entry out). False when the view does not take it.
    bool SetContextMenu(const QStringList &captions, const QList<int> &states) const;

private:
    DesignViewEditing *editing() const;

    QPointer<QObject> m_view;
};

// A status above 2: the command can run at the selection.
inline bool IsAvailableStatus(int status)
{
    return status > 2;
}

} // namespace Dalvex
