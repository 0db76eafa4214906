#pragma once

#include "vbscript/Value.h"

namespace vbs {

enum class BinOp { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge, Is, And, Or, Xor, Eqv, Imp };

Value add(const Value &a, const Value &b);
Value subtract(const Value &a, const Value &b);
Value multiply(const Value &a, const Value &b);
Value divide(const Value &a, const Value &b);
Value intDivide(const Value &a, const Value &b);
Value modulo(const Value &a, const Value &b);
Value power(const Value &a, const Value &b);
Value negate(const Value &a);
Value concat(const Value &a, const Value &b);
Value logicalNot(const Value &a);
Value logical(BinOp op, const Value &a, const Value &b);

// Compares the way the comparison operators do: -1, 0 or 1, or 2 when either
// side is Null. `aLiteral`/`bLiteral` tell a constant in the source text from
// a variable or an expression: a string constant compared with a number is
// converted, a string variable is always greater than a number.
int compare(const Value &a, const Value &b, bool aLiteral = false, bool bLiteral = false, bool textCompare = false);
Value comparison(BinOp op, const Value &a, const Value &b, bool aLiteral, bool bLiteral);

// Text comparison as StrComp/InStr with vbTextCompare do it.
int compareText(const QString &a, const QString &b, bool textCompare);

Value binary(BinOp op, const Value &a, const Value &b);

} // namespace vbs
