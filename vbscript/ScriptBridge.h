#pragma once

#include "platform/classes/DalvexPlugin.h"

#include <QObject>
#include <QVariant>

namespace vbs {
class RunClock;
}

// What host objects (QObjects handed to a script) can use from the script
// engine. Scripts reach a QObject's Q_INVOKABLE methods, public slots and
// Q_PROPERTYs by name without regard to case. Values arrive as QVariant:
//   Empty -> an invalid QVariant, Null -> ScriptBridge::null(), a left-out
//   argument -> ScriptBridge::missing(), Boolean -> bool, Integer/Long -> int,
//   Double -> double, String -> QString, Date -> QDateTime, an object -> a
//   QObject* (null for Nothing), an array -> QVariantList.
// A parameter declared `QVariant &` receives the caller's variable by
// reference when the script passed a plain variable: what the member stores
// there reaches the script.
// A class may name its default member with Q_CLASSINFO("DefaultMember", "Item");
// an object with Count and Item members is a collection for For Each (its
// first index is 0, or the number given by Q_CLASSINFO("ScriptIndexBase", "1")).
namespace ScriptBridge {

// The plug-in header's marker, so plug-ins and scripts leave out arguments alike.
using MissingArgument = ::DalvexMissingArgument;
struct NullValue {
    bool operator==(const NullValue &) const { return true; }
};

QVariant missing();
bool isMissing(const QVariant &v);
QVariant null();
bool isNull(const QVariant &v);

// Called inside a member a script is calling: once the member returns, the
// script gets a run-time error with this number and text (which On Error
// Resume Next and Err can catch). Outside a script call it does nothing.
void raiseError(int number, const QString &description, const QString &source = QString());

// Called inside a member a script is calling: once the member returns, the
// script ends as after a time-out, and nothing in it can catch that.
void stopScript();

// Stops the time-out clock of the innermost running script while it lives:
// members that show modal dialogs hold one, so a person's answer time never
// counts against the script.
class ClockPause
{
public:
    ClockPause();
    ~ClockPause();
    ClockPause(const ClockPause &) = delete;
    ClockPause &operator=(const ClockPause &) = delete;

private:
    vbs::RunClock *m_clock;
};

enum class Access { Get, Put, PutRef, Call };

// For host objects whose members are not known to the meta-object system:
// inherit this beside QObject and answer by name.
class DynamicObject
{
public:
    virtual ~DynamicObject() = default;
    virtual bool hasScriptMember(const QString &lowerName) const = 0;
    // `args` in and out (changes reach variables passed by reference);
    // `assigned` is the new value for Put and PutRef. Raise errors with
    // raiseError(). False when the member does not exist.
    virtual bool invokeScriptMember(const QString &lowerName, QVariantList &args, Access access,
                                    const QVariant &assigned, QVariant &result)
        = 0;
    // The values For Each walks; false when the object is no collection.
    virtual bool scriptElements(QVariantList &) { return false; }
};

} // namespace ScriptBridge

Q_DECLARE_METATYPE(ScriptBridge::NullValue)
