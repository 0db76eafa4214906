#pragma once

#include "platform/NamedMembers.h"
#include "vbscript/Value.h"

#include <QPointer>
#include <QVariant>

namespace vbs {

// A QObject seen from a script. The object may go away while the script holds
// it: every use then fails with a script error.
class QtObject : public Object
{
public:
    explicit QtObject(QObject *target) : m_target(target) {}
    QString typeName() const override;
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
    bool elements(std::vector<Value> &out) override;
    bool hasMember(const QString &lowerName) const override;
    const void *identity() const override { return m_target.data(); }
    QObject *target() const { return m_target.data(); }

private:
    Value callMethod(QObject *obj, const QString &name, const NamedMembers::Member &member, Arg *args, int argc);
    Value invokeDynamic(QObject *obj, const QString &name, Arg *args, int argc, Access access, const Value *assigned,
                        bool &handled);

    QPointer<QObject> m_target;
};

Value wrapQObject(QObject *object);
QVariant toVariant(const Value &v);
Value fromVariant(const QVariant &v);

} // namespace vbs
