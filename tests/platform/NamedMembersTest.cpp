/*
 * Exercises NamedMembers, which looks up the invokable methods and properties of a QObject class
 * by name through Qt's meta-object system. find matches a name in any letter case and gathers
 * overloads under one member, and chooseMethod picks one of them by argument count and spelling.
 * convertArgument fits a QVariant to a parameter type, and MethodCall holds the converted
 * arguments, invokes the method and hands back parameters taken by reference. className drops the
 * namespace from a class name; Namespaced is declared here so that a parameter's type name carries
 * one.
 */
#include "platform/NamedMembers.h"

#include "support/LateBoundHost.h"

#include <QTimer>

#include <gtest/gtest.h>

// A class declared in a library's namespace, as the programs' classes are.
namespace Library::Part {

// Declared with Q_OBJECT in a nested namespace, so its moc output is pulled in by the include at
// the end of the file.
class Namespaced : public QObject
{
    Q_OBJECT
public:
    // Gives the other object's objectName, or "none" when given a null pointer.
    Q_INVOKABLE QString Partner(Library::Part::Namespaced *other) const
    {
        return other ? other->objectName() : QStringLiteral("none");
    }
};

} // namespace Library::Part

namespace {

using NamedMembers::Scope;

QString nameOf(const QMetaMethod &method)
{
    return method.isValid() ? QString::fromLatin1(method.methodSignature()) : QStringLiteral("<none>");
}

// A prefix of a name such as "Describ" finds nothing, and a null meta-object finds nothing.
TEST(NamedMembers, NamesAreFoundInAnyLetterCase)
{
    const QMetaObject *meta = &LateBoundHost::staticMetaObject;
    for (const char *name : {"Describe", "describe", "DESCRIBE", "caption", "CAPTION", "twice", "NameOf"})
        EXPECT_NE(NamedMembers::find(meta, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(NamedMembers::find(meta, QStringLiteral("Describ")), nullptr);
    EXPECT_EQ(NamedMembers::find(nullptr, QStringLiteral("Describe")), nullptr);

    const NamedMembers::Member *describe = NamedMembers::find(meta, QStringLiteral("describe"));
    // The three Describe overloads are one member, which has no property index (-1).
    EXPECT_EQ(describe->methods.size(), 3u);
    EXPECT_EQ(describe->property, -1);
    // propertyIndex matches a property in any case but gives -1 for a method's name.
    EXPECT_GE(NamedMembers::propertyIndex(meta, QStringLiteral("CAPTION")), 0);
    EXPECT_EQ(NamedMembers::propertyIndex(meta, QStringLiteral("Describe")), -1);

    LateBoundHost host;
    EXPECT_TRUE(NamedMembers::has(&host, QStringLiteral("MARK")));
    EXPECT_FALSE(NamedMembers::has(&host, QStringLiteral("nothing")));
    // has on a null object is false rather than a lookup.
    EXPECT_FALSE(NamedMembers::has(nullptr, QStringLiteral("Mark")));
}

// Scope::All takes in what a class inherits from QObject, and Scope::OwnClasses leaves it out.
// Signals are never found, while QTimer's slot start is found in capitals.
TEST(NamedMembers, SignalsAndQtsOwnMembersAreSeenOnlyWhereTheScopeSaysSo)
{
    const QMetaObject *meta = &LateBoundHost::staticMetaObject;
    // QObject's slot and property: part of the class, not of its own members.
    for (const char *name : {"deleteLater", "objectName"}) {
        EXPECT_NE(NamedMembers::find(meta, QString::fromLatin1(name), Scope::All), nullptr) << name;
        EXPECT_EQ(NamedMembers::find(meta, QString::fromLatin1(name), Scope::OwnClasses), nullptr) << name;
    }
    EXPECT_NE(NamedMembers::find(meta, QStringLiteral("describe"), Scope::OwnClasses), nullptr);
    // Signals are no members to call.
    EXPECT_EQ(NamedMembers::find(&QTimer::staticMetaObject, QStringLiteral("timeout")), nullptr);
    EXPECT_NE(NamedMembers::find(&QTimer::staticMetaObject, QStringLiteral("START")), nullptr);
}

TEST(NamedMembers, TheOverloadIsChosenByTheNumberOfArgumentsAndTheCallersSpelling)
{
    const QMetaObject *meta = &LateBoundHost::staticMetaObject;
    const NamedMembers::Member &describe = *NamedMembers::find(meta, QStringLiteral("describe"));
    const NamedMembers::Member &mark = *NamedMembers::find(meta, QStringLiteral("mark"));
    const struct {
        const NamedMembers::Member *member;
        int given;
        const char *spelling;
        const char *chosen;
    } cases[] = {
        {&describe, 0, "", "Describe()"},
        {&describe, 1, "", "Describe(int)"},
        // No form takes two: the longer one whose further parameter takes QVariant.
        {&describe, 2, "", "Describe(QString,QString,QVariant)"},
        {&describe, 3, "", "Describe(QString,QString,QVariant)"},
        {&describe, 4, "", "<none>"},
        {&mark, 0, "mark", "mark()"},
        {&mark, 0, "Mark", "Mark()"},
        // A spelling that neither has: the one declared first.
        {&mark, 0, "MARK", "Mark()"},
        {&mark, 1, "mark", "<none>"},
    };
    // Two arguments match no form exactly, so the three-parameter form is taken, its last
    // parameter being a QVariant. Four arguments exceed every form, and mark takes none, so both
    // fail.
    for (const auto &c : cases) {
        const QMetaMethod method = NamedMembers::chooseMethod(meta, *c.member, c.given,
                                                              QString::fromLatin1(c.spelling));
        EXPECT_EQ(nameOf(method), QString::fromLatin1(c.chosen)) << c.given << " " << c.spelling;
    }
}

// An empty value converts to the type's default, and a QVariant parameter takes the value as it
// is. An object pointer is taken only for an object of the parameter's class, or for no object;
// text never becomes an object.
TEST(NamedMembers, ArgumentsConvertToTheParameterTypesOrRefuse)
{
    LateBoundHost host;
    QObject plain;
    const QMetaType hostType = QMetaType::fromType<LateBoundHost *>();
    const struct {
        const char *what;
        QVariant value;
        QMetaType type;
        bool converts;
        QVariant expected;
    } cases[] = {
        {"text to a number", QStringLiteral("42"), QMetaType::fromType<int>(), true, 42},
        {"number to text", 7, QMetaType::fromType<QString>(), true, QStringLiteral("7")},
        {"empty to a number", QVariant(), QMetaType::fromType<int>(), true, 0},
        {"empty to text", QVariant(), QMetaType::fromType<QString>(), true, QString()},
        {"as it is into a QVariant", QStringLiteral("x"), QMetaType::fromType<QVariant>(), true, QStringLiteral("x")},
        {"empty into a QVariant", QVariant(), QMetaType::fromType<QVariant>(), true, QVariant()},
        {"an object of the class", QVariant::fromValue<QObject *>(&host), hostType, true,
         QVariant::fromValue<LateBoundHost *>(&host)},
        {"no object", QVariant(), hostType, true, QVariant::fromValue<LateBoundHost *>(nullptr)},
        {"an object of another class", QVariant::fromValue<QObject *>(&plain), hostType, false, QVariant()},
        {"text for an object", QStringLiteral("host"), hostType, false, QVariant()},
    };
    for (const auto &c : cases) {
        QVariant out;
        EXPECT_EQ(NamedMembers::convertArgument(c.value, c.type, out), c.converts) << c.what;
        // out is only checked when the conversion succeeds; what it holds after a refusal is not
        // tested.
        if (c.converts) {
            EXPECT_EQ(out, c.expected) << c.what;
        }
    }
}

TEST(NamedMembers, AParameterTakenByReferenceHandsItsNewValueBack)
{
    LateBoundHost host;
    const QMetaObject *meta = host.metaObject();
    // twice declares a QVariant taken by reference, so the call must copy the changed value back.
    const QMetaMethod twice = NamedMembers::chooseMethod(meta, *NamedMembers::find(meta, QStringLiteral("twice")), 1);
    ASSERT_TRUE(twice.isValid());
    EXPECT_TRUE(NamedMembers::takesByReference(twice, 0));
    EXPECT_EQ(NamedMembers::parameterType(twice, 0).id(), QMetaType::QVariant);

    NamedMembers::MethodCall call(twice);
    ASSERT_TRUE(call.callable());
    ASSERT_TRUE(call.setArgument(0, 21));
    EXPECT_FALSE(call.invoke(&host).isValid()) << "a void method gives no result";
    // After the call the argument reads 42 in place of the 21 given, and the void method's result
    // is an invalid QVariant.
    EXPECT_EQ(call.argument(0), QVariant(42));

    // HALF takes its parameter by value; the text "5" is converted to the parameter's type before
    // the call, which gives 2.5.
    const QMetaMethod half = NamedMembers::chooseMethod(meta, *NamedMembers::find(meta, QStringLiteral("HALF")), 1);
    EXPECT_FALSE(NamedMembers::takesByReference(half, 0));
    NamedMembers::MethodCall halfCall(half);
    ASSERT_TRUE(halfCall.setArgument(0, QStringLiteral("5")));
    EXPECT_EQ(halfCall.invoke(&host), QVariant(2.5));
}

} // namespace

// className cuts the namespace off the meta-object's name, so "Library::Part::Namespaced" gives
// "Namespaced"; a name without one stays whole, and a null object or meta-object gives an empty
// string.
TEST(NamedMembers, AClassIsKnownByItsOwnNameWithoutItsNamespace)
{
    Library::Part::Namespaced namespaced;
    LateBoundHost global;
    QObject plain;
    EXPECT_EQ(QString::fromLatin1(namespaced.metaObject()->className()), QStringLiteral("Library::Part::Namespaced"));
    EXPECT_EQ(NamedMembers::className(&namespaced), QStringLiteral("Namespaced"));
    EXPECT_EQ(NamedMembers::className(&Library::Part::Namespaced::staticMetaObject), QStringLiteral("Namespaced"));
    EXPECT_EQ(NamedMembers::className(&global), QStringLiteral("LateBoundHost"));
    EXPECT_EQ(NamedMembers::className(&plain), QStringLiteral("QObject"));
    EXPECT_EQ(NamedMembers::className(static_cast<const QObject *>(nullptr)), QString());
    EXPECT_EQ(NamedMembers::className(static_cast<const QMetaObject *>(nullptr)), QString());
}

TEST(NamedMembers, AParameterOfANamespacedClassTakesItsObjectsAndRefusesOthers)
{
    Library::Part::Namespaced host;
    Library::Part::Namespaced partner;
    partner.setObjectName(QStringLiteral("partner"));
    const QMetaObject *meta = host.metaObject();
    // Declared as Partner, the method is found by its lowercase spelling.
    const NamedMembers::Member *member = NamedMembers::find(meta, QStringLiteral("partner"));
    ASSERT_NE(member, nullptr);
    NamedMembers::MethodCall call(NamedMembers::chooseMethod(meta, *member, 1));
    ASSERT_TRUE(call.callable());
    // The parameter's type is Library::Part::Namespaced*, and a QObject* that points to such an
    // object is accepted for it.
    ASSERT_TRUE(call.setArgument(0, QVariant::fromValue<QObject *>(&partner)));
    EXPECT_EQ(call.invoke(&host), QVariant(QStringLiteral("partner")));

    QObject stranger;
    // A plain QObject is refused when the argument is set, before any call.
    EXPECT_FALSE(call.setArgument(0, QVariant::fromValue<QObject *>(&stranger))) << "not of the parameter's class";
}

#include "NamedMembersTest.moc"
