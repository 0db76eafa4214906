#pragma once

#include <QString>
#include <QVariant>

namespace Dalvex {

// How the object model reads the variants it is given, the way a script's
// own conversions would: text (Empty is "", Null and objects cannot be
// converted) and 32-bit whole numbers (what does not convert counts as 0).
namespace ScriptValues {

// False, with a script error raised for the caller, when the value has no text.
bool toText(const QVariant &value, QString &text);
int toLong(const QVariant &value);
// Whether the caller left the argument out (or passed Empty).
bool isLeftOut(const QVariant &value);
// A result the script sees as Empty: an empty text becomes Empty.
QVariant emptyWhenBlank(const QVariant &value);

constexpr int kInvalidUseOfNull = 94;
constexpr int kTypeMismatch = 13;
constexpr int kObjectRequired = 424;
constexpr int kNoSuchMember = 438;

} // namespace ScriptValues

} // namespace Dalvex
