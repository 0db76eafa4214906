#pragma once

#include "vbscript/Value.h"

#include <QRegularExpression>

namespace vbs {

// The language's built-in RegExp class (New RegExp): Pattern, IgnoreCase,
// Global, Multiline; Test, Replace and Execute.
class RegExpObject : public Object
{
public:
    QString typeName() const override { return QStringLiteral("IRegExp2"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;

private:
    QRegularExpression compiled() const;
    QString replace(const QString &subject, const QString &replacement) const;

    QString m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
};

// One match: Value, FirstIndex, Length, SubMatches.
class RegExpMatch : public Object
{
public:
    explicit RegExpMatch(const QRegularExpressionMatch &m);
    QString typeName() const override { return QStringLiteral("IMatch2"); }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;

private:
    QString m_value;
    int m_index;
    std::vector<Value> m_groups;
};

// A read-only list (Matches, SubMatches): Count, Item, For Each.
class ValueList : public Object
{
public:
    ValueList(QString typeName, std::vector<Value> items) : m_typeName(std::move(typeName)), m_items(std::move(items))
    {
    }
    QString typeName() const override { return m_typeName; }
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned) override;
    bool elements(std::vector<Value> &out) override;

private:
    QString m_typeName;
    std::vector<Value> m_items;
};

} // namespace vbs
