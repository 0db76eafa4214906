/*
 * Calls a plug-in member by name through LateBinding and turns every outcome into an Answer. A
 * method is tried first, and with no arguments a readable property next. Any exception leaving the
 * member, and a name that matches nothing, become an error number with a description.
 */
#include "automation/PluginMembers.h"

#include "automation/LateBinding.h"
#include "vbscript/ScriptError.h"

#include <QObject>

#include <exception>

namespace Dalvex {

namespace PluginMembers {

namespace {

// The error a member gets when it fails by throwing.
constexpr int kAutomationError = 440;

Answer failed(int error, const QString &description)
{
    Answer answer;
    answer.error = error;
    // An empty description is replaced by the script engine's standard text for that number.
    answer.description = description.isEmpty() ? vbs::errorText(error) : description;
    return answer;
}

} // namespace

Answer call(QObject *target, const QString &name, QVariantList &args)
{
    if (!target)
        return failed(vbs::Err::ObjectRequired, QString());
    Answer answer;
    try {
        if (LateBinding::call(target, name, args, &answer.value)) {
            answer.ok = true;
            return answer;
        }
        // The property fallback is used only when no arguments were given, so a name with
        // arguments that fit no method is a missing member.
        if (args.isEmpty()) {
            const QVariant value = LateBinding::property(target, name);
            if (value.isValid()) {
                answer.ok = true;
                answer.value = value;
                return answer;
            }
        }
    } catch (const vbs::ScriptError &error) {
        return failed(error.number, error.description);
    } catch (const std::exception &error) {
        return failed(kAutomationError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return failed(kAutomationError, QStringLiteral("Automation error"));
    }
    return failed(vbs::Err::NoSuchMember, QString());
}

Answer call(QObject *target, const QString &name)
{
    QVariantList none;
    return call(target, name, none);
}

} // namespace PluginMembers

} // namespace Dalvex
