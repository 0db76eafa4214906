#pragma once

#include <QHash>
#include <QMetaMethod>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <vector>

// Members of QObjects reached by name at run time: the one look-up behind
// the editor's calls by name, the object model and the script bridge.
// Names compare without regard to letter case; the members are the public
// methods (no signals, no constructors) and the properties of the class.
namespace NamedMembers {

// Which classes' members a look-up sees.
enum class Scope {
    All,        // the class and every class it derives from
    OwnClasses, // only the suite's own classes: what Qt's classes underneath
                // (QWidget, QsciScintilla, ...) declare stays hidden
};

// The members that share one name (letter case ignored).
struct Member {
    std::vector<int> methods; // method indices, base classes first
    int property = -1;        // property index, -1 when there is none
};

// A class's members by lower-case name.
struct ClassMembers {
    QHash<QString, Member> byName;
    QString defaultMember; // the class info "DefaultMember", in lower case
    int indexBase = 0;     // the class info "ScriptIndexBase"
};

// The name a class is known by to scripts, plug-ins and stored files: its
// own name, without the namespace of the library that declares it ("frmDoc",
// never "Dalvex::frmDoc"). Empty for null.
QString className(const QMetaObject *meta);
QString className(const QObject *object);

// Built once per class, scope and thread.
const ClassMembers &membersOf(const QMetaObject *meta, Scope scope = Scope::All);

// The member of that name, or null.
const Member *find(const QMetaObject *meta, const QString &name, Scope scope = Scope::All);
// Whether the object has a method or property of that name; false for null.
bool has(const QObject *target, const QString &name, Scope scope = Scope::All);
// The property index of that name, or -1.
int propertyIndex(const QMetaObject *meta, const QString &name, Scope scope = Scope::All);

// Of the member's methods, the one a call with `given` arguments runs: one
// taking exactly that many, the one whose name has the caller's letter case
// first; otherwise the shortest one whose further parameters all take
// QVariant (they receive the arguments left out). Invalid when none fits.
QMetaMethod chooseMethod(const QMetaObject *meta, const Member &member, int given,
                         const QString &callersName = QString());

// The parameter table: a parameter's type (a parameter taken by non-const
// reference is known by its written name, "QVariant&", and is looked up
// without the '&'), whether the method writes it back, and the conversion
// of an argument to it.
QMetaType parameterType(const QMetaMethod &method, int p);
bool takesByReference(const QMetaMethod &method, int p);
// False when `value` does not convert: an object that is not of the
// parameter's class, or a value Qt cannot convert. A QVariant parameter
// takes the value as it is; an empty value becomes the type's default.
bool convertArgument(const QVariant &value, QMetaType type, QVariant &out);

// One call of a method: its arguments, converted to the parameter types,
// and the result.
class MethodCall
{
public:
    explicit MethodCall(const QMetaMethod &method);

    int parameterCount() const { return int(m_arguments.size()); }
    QMetaType parameterType(int p) const { return m_types[size_t(p)]; }
    // Converts `value` for parameter p; false when it does not convert.
    bool setArgument(int p, const QVariant &value);
    // Parameter p's converted value; after `invoke`, the value the method
    // left in it (what a parameter taken by reference hands back).
    QVariant &argument(int p) { return m_arguments[size_t(p)]; }
    // False when a parameter's type is unknown: the method cannot be called.
    bool callable() const;
    // Runs the method on `target` and returns its result (invalid for void).
    QVariant invoke(QObject *target);

private:
    QMetaMethod m_method;
    std::vector<QMetaType> m_types;
    std::vector<QVariant> m_arguments;
};

} // namespace NamedMembers
