#pragma once

#include <QString>

namespace Dalvex {

// Turns a caption or key into a command id: removes every "." from the
// caller's text itself, then returns that text without "&", blanks as "_",
// in lower case.
QString NormaliseCommandName(QString &menuText);

} // namespace Dalvex
