#pragma once

#include <QString>

// A regular expression typed into the find and replace dialogs, checked by
// the engine that the source view searches with (ECMAScript). An expression
// the engine cannot take would find nothing, so a Replace All of it would
// look like a search without matches.
namespace SearchExpression {

// "" when the engine takes the expression; else a sentence that says it is
// invalid, where (the character counted from 1) and why.
QString problem(const QString &expression);

} // namespace SearchExpression
