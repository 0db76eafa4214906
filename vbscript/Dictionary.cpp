/*
 * Implements Scripting.Dictionary as an insertion-ordered vector of key/value pairs, with a hash
 * index from a normalized key string to each pair's position, and creates scripting objects from a
 * lowercase ProgID. keyOf turns a key into its index string, so two keys count as the same only
 * when those strings match, and find looks keys up through it. Appends add one index entry, while
 * removals and key renames rebuild the whole index with reindex because positions or key strings
 * change. CompareMode can change only while the dictionary is empty, since every index string
 * depends on it.
 */
#include "vbscript/ScriptingObjects.h"

#include "vbscript/Coerce.h"
#include "vbscript/FileSystemObject.h"
#include "vbscript/ScriptError.h"

namespace vbs {

Object *createScriptingObject(const QString &lowerProgId)
{
    if (lowerProgId == QLatin1String("scripting.dictionary"))
        return new Dictionary;
    if (lowerProgId == QLatin1String("scripting.filesystemobject"))
        return new FileSystemObject;
    // An unknown ProgID gives null and leaves the error to the caller.
    return nullptr;
}

bool Dictionary::hasMember(const QString &lowerName) const
{
    static const QStringList names = {
        QStringLiteral("add"),         QStringLiteral("exists"), QStringLiteral("item"),      QStringLiteral("items"),
        QStringLiteral("keys"),        QStringLiteral("remove"), QStringLiteral("removeall"), QStringLiteral("count"),
        QStringLiteral("comparemode"), QStringLiteral("key")};
    return names.contains(lowerName);
}

QString Dictionary::keyOf(const Value &key) const
{
    const Value &k = key.deref();
    switch (k.type) {
    // The leading letter keeps types apart: text "1" maps to "s1" and the number 1 to "n1", so
    // they are different keys. With text compare, "ABC" and "abc" both map to "sabc".
    case T::String: return u's' + (m_textCompare ? caseMapped(k.string(), false) : k.string());
    // Objects match only by identity, through their address.
    case T::Object: return QStringLiteral("o%1").arg(quintptr(k.o));
    case T::Empty: return QStringLiteral("e");
    case T::Null: raise(Err::InvalidNull);
    case T::Array: raise(Err::TypeMismatch);
    // Numeric keys of different types but equal value share a key: Integer 1 and Double 1.0 both
    // map to "n1".
    default: return u'n' + numberToString(toDouble(k));
    }
}

int Dictionary::find(const Value &key) const
{
    return m_index.value(keyOf(key), -1);
}

void Dictionary::reindex()
{
    m_index.clear();
    // Positions are rebuilt from the vector, so index entries always match where each pair now
    // sits.
    for (size_t k = 0; k < m_entries.size(); ++k)
        m_index.insert(keyOf(m_entries[k].first), int(k));
}

bool Dictionary::elements(std::vector<Value> &out)
{
    for (const auto &entry : m_entries)
        out.push_back(entry.first);
    return true;
}

namespace {

Value listOf(const std::vector<std::pair<Value, Value>> &entries, bool keys)
{
    // The upper bound is count - 1, so three entries fill indexes 0 to 2, and an empty dictionary
    // passes -1.
    ArrayRep *rep = newArray({int(entries.size()) - 1});
    for (size_t k = 0; k < entries.size(); ++k)
        rep->items[k] = keys ? entries[k].first : entries[k].second;
    return Value::array(rep);
}

void needArgs(int argc, int n)
{
    if (argc != n)
        raise(Err::WrongArguments);
}

} // namespace

Value Dictionary::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *assigned)
{
    // Item is the default member, so d(k) reads or writes Item(k).
    const QString name = lowerName.isEmpty() ? QStringLiteral("item") : lowerName;
    const bool put = access == Access::Let || access == Access::Set;
    if (name == QLatin1String("item")) {
        needArgs(argc, 1);
        const Value key = args[0].v->deref();
        int at = find(key);
        if (put) {
            Value v = *assigned;
            // Let stores an object's default value, while Set keeps the object itself.
            if (access == Access::Let && v.type == T::Object)
                v = scalar(v);
            if (at < 0) {
                m_entries.emplace_back(key, std::move(v));
                m_index.insert(keyOf(key), int(m_entries.size() - 1));
            } else {
                m_entries[size_t(at)].second = std::move(v);
            }
            return Value();
        }
        if (at < 0) {
            // Reading a key that is not there adds it, holding Empty.
            m_entries.emplace_back(key, Value());
            m_index.insert(keyOf(key), int(m_entries.size() - 1));
            return Value();
        }
        return m_entries[size_t(at)].second;
    }
    // Key can only be written here; reading it falls through to NoSuchMember. The new key must not
    // already exist, so renaming a key to itself raises KeyExists, and the index is rebuilt
    // because the key string has changed.
    if (name == QLatin1String("key") && put) {
        needArgs(argc, 1);
        const int at = find(args[0].v->deref());
        if (at < 0)
            raise(Err::ElementNotFound);
        if (find(*assigned) >= 0)
            raise(Err::KeyExists);
        m_entries[size_t(at)].first = assigned->deref();
        reindex();
        return Value();
    }
    if (name == QLatin1String("comparemode")) {
        if (put) {
            // Any value other than 1 selects binary compare.
            if (!m_entries.empty())
                raise(Err::InvalidCall);
            m_textCompare = toLong(*assigned) == 1;
            return Value();
        }
        return Value::longValue(m_textCompare ? 1 : 0);
    }
    // Every member below is a read or a call; assigning to one raises NoSuchMember.
    if (put)
        raise(Err::NoSuchMember);
    if (name == QLatin1String("add")) {
        needArgs(argc, 2);
        const Value key = args[0].v->deref();
        if (find(key) >= 0)
            raise(Err::KeyExists);
        // Add keeps an object value as the object, without taking its default value.
        m_entries.emplace_back(key, args[1].v->deref());
        m_index.insert(keyOf(key), int(m_entries.size() - 1));
        return Value();
    }
    if (name == QLatin1String("exists")) {
        needArgs(argc, 1);
        return Value::boolean(find(args[0].v->deref()) >= 0);
    }
    if (name == QLatin1String("count")) {
        needArgs(argc, 0);
        return Value::longValue(int32_t(m_entries.size()));
    }
    if (name == QLatin1String("keys") || name == QLatin1String("items")) {
        needArgs(argc, 0);
        return listOf(m_entries, name == QLatin1String("keys"));
    }
    if (name == QLatin1String("remove")) {
        needArgs(argc, 1);
        const int at = find(args[0].v->deref());
        if (at < 0)
            raise(Err::ElementNotFound);
        // Erasing shifts every later pair down one place, so all their index entries are rebuilt.
        m_entries.erase(m_entries.begin() + at);
        reindex();
        return Value();
    }
    if (name == QLatin1String("removeall")) {
        m_entries.clear();
        m_index.clear();
        return Value();
    }
    raise(Err::NoSuchMember);
}

} // namespace vbs
