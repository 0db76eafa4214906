#pragma once

#include "vbscript/Value.h"

#include <QHash>

namespace vbs {

// The objects CreateObject may make: "scripting.dictionary" and
// "scripting.filesystemobject" (lower case). Null for any other name.
Object *createScriptingObject(const QString &lowerProgId);

// Keys and items in the order they were added.
class Dictionary : public Object
{
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
    bool elements(std::vector<Value> &out) override;
    bool hasMember(const QString &lowerName) const override;

private:
    QString keyOf(const Value &key) const;
    int find(const Value &key) const;
    void reindex();

    std::vector<std::pair<Value, Value>> m_entries;
    QHash<QString, int> m_index;
    bool m_textCompare = false;
};

} // namespace vbs
