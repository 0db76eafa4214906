/*
 * Routes every call to the view's DesignViewEditing interface, looked up afresh each time, and
 * turns a missing view or interface into nullopt or false.
 */
#include "webdesign/DesignControl.h"

#include "platform/designview/DesignViewEditing.h"

#include <QObject>

namespace Dalvex {

DesignViewEditing *DesignControl::editing() const
{
    // QPointer reads null once the view is destroyed; qobject_cast of null, or of a view lacking
    // the interface, yields null.
    return qobject_cast<DesignViewEditing *>(m_view.data());
}

std::optional<int> DesignControl::QueryStatus(int id) const
{
    DesignViewEditing *design = editing();
    return design ? design->commandStatus(id) : std::nullopt;
}

bool DesignControl::isAvailable(int id) const
{
    const std::optional<int> status = QueryStatus(id);
    // A failed query counts as unavailable.
    return status && IsAvailableStatus(*status);
}

std::optional<QVariant> DesignControl::ExecCommand(int id, int option, const QVariant &value) const
{
    DesignViewEditing *design = editing();
    return design ? design->runCommand(id, option, value) : std::nullopt;
}

std::optional<QString> DesignControl::SelectionType() const
{
    DesignViewEditing *design = editing();
    return design ? design->selectionKind() : std::nullopt;
}

bool DesignControl::PasteHTML(const QString &html) const
{
    DesignViewEditing *design = editing();
    return design && design->PasteHTML(html);
}

bool DesignControl::SetFocus() const
{
    DesignViewEditing *design = editing();
    if (!design)
        return false;
    // True means only that the interface was found; the call itself reports nothing back.
    design->SetFocus();
    return true;
}

bool DesignControl::setDisplayMark(DesignViewEditing::DisplayMark mark, bool on) const
{
    DesignViewEditing *design = editing();
    return design && design->setDisplayMark(mark, on);
}

std::optional<bool> DesignControl::IsDirty() const
{
    DesignViewEditing *design = editing();
    return design ? design->editedSinceLoad() : std::nullopt;
}

bool DesignControl::SetContextMenu(const QStringList &captions, const QList<int> &states) const
{
    DesignViewEditing *design = editing();
    if (!design)
        return false;
    // As with SetFocus, true as soon as the interface exists.
    design->takeContextMenu(captions, states);
    return true;
}

} // namespace Dalvex
