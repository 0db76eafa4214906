#include "webdesign/DesignControl.h"

#include "automation/LateBinding.h"
#include "platform/designview/DesignViewEditing.h"

#include <QObject>

namespace Dalvex {

std::optional<int> DesignControl::QueryStatus(int id) const
{
    QVariant result;
    if (!LateBinding::call(m_view, QStringLiteral("QueryStatus"), QVariantList{id}, &result))
        return std::nullopt;
    bool ok = false;
    const int status = result.toInt(&ok);
    if (!result.isValid() || !ok)
        return std::nullopt;
    return status;
}

bool DesignControl::isAvailable(int id) const
{
    const std::optional<int> status = QueryStatus(id);
    return status && IsAvailableStatus(*status);
}

std::optional<QVariant> DesignControl::ExecCommand(int id, int option, const QVariant &value) const
{
    QVariantList args{id, option};
    if (value.isValid())
        args << value;
    QVariant result;
    if (!LateBinding::call(m_view, QStringLiteral("ExecCommand"), args, &result) || !result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QString> DesignControl::SelectionType() const
{
    QVariant result;
    if (!LateBinding::call(m_view, QStringLiteral("SelectionType"), QVariantList{}, &result)
        || !result.canConvert<QString>())
        return std::nullopt;
    return result.toString();
}

bool DesignControl::PasteHTML(const QString &html) const
{
    auto *design = qobject_cast<DesignViewEditing *>(m_view.data());
    return design && design->PasteHTML(html);
}

bool DesignControl::SetFocus() const
{
    auto *design = qobject_cast<DesignViewEditing *>(m_view.data());
    if (!design)
        return false;
    design->SetFocus();
    return true;
}

bool DesignControl::setDisplayOption(const QString &property, bool on) const
{
    return LateBinding::setProperty(m_view, property, on);
}

std::optional<bool> DesignControl::IsDirty() const
{
    const QVariant dirty = LateBinding::property(m_view, QStringLiteral("IsDirty"));
    if (!dirty.isValid())
        return std::nullopt;
    return dirty.toBool();
}

bool DesignControl::SetContextMenu(const QStringList &captions, const QList<int> &states) const
{
    return LateBinding::call(m_view, QStringLiteral("SetContextMenu"),
                             QVariantList{QVariant::fromValue(captions), QVariant::fromValue(states)});
}

} // namespace Dalvex
