#pragma once

#include "vbscript/Ast.h"

#include <memory>

namespace vbs {

class Runtime;

// An instance of a class the script declared.
class ClassInstance : public Object
{
public:
    ClassInstance(Runtime &rt, ClassInfo *cls);
    QString typeName() const override;
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
    bool hasMember(const QString &lowerName) const override;
    // Sizes array fields and runs Class_Initialize.
    void initialize();
    Value &field(int index) { return m_fields[size_t(index)]; }
    ClassInfo *info() const { return m_class; }

protected:
    void lastReleased() override;

private:
    Runtime &runtime() const;

    std::shared_ptr<Runtime *> m_anchor;
    ClassInfo *m_class;
    std::vector<Value> m_fields;
};

// The Err object: the runtime's error state seen from the script.
class ErrObject : public Object
{
public:
    explicit ErrObject(std::shared_ptr<Runtime *> anchor) : m_anchor(std::move(anchor)) {}
    QString typeName() const override { return QStringLiteral("ErrObject"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
    bool hasMember(const QString &lowerName) const override;

private:
    std::shared_ptr<Runtime *> m_anchor;
};

// Assigns to a variable: Let takes an object's default value, Set needs an object.
void storeValue(Value &slot, Value value, bool isSet);

} // namespace vbs
