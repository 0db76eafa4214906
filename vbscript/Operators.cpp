/*
 * Implements the script's arithmetic, string, logical and comparison operators over Value. Most
 * operators first make both operands numeric with toNumeric, return Null when either side is Null,
 * and compute in int64_t or double. The result subtype is then chosen from the operands' Ranks:
 * the wider rank wins, and integer results are narrowed through fitInteger. Comparisons go through
 * compare, which yields -1, 0 or 1, or 2 for Null, and comparison turns that into a Boolean.
 * binary dispatches a BinOp to the matching function, and failures raise script errors.
 */
#include "vbscript/Operators.h"

#include "vbscript/Coerce.h"
#include "vbscript/ScriptError.h"

#include <cmath>

namespace vbs {

namespace {

// Width of a numeric subtype for the result of integer-preserving arithmetic.
enum Rank { RByte, RInteger, RLong, RSingle, RDouble, RCurrency, RDate };

// The enum order matters, because callers take std::max of two ranks and test rank <= RInteger.
// Empty and Boolean rank with Integer, and every type not listed, such as String or Double, ranks
// as Double.
Rank rankOf(const Value &v)
{
    switch (v.type) {
    case T::Byte: return RByte;
    case T::Empty:
    case T::Boolean:
    case T::Integer: return RInteger;
    case T::Long: return RLong;
    case T::Single: return RSingle;
    case T::Currency: return RCurrency;
    case T::Date: return RDate;
    default: return RDouble;
    }
}

// Returns the narrowest subtype at least as wide as rank that holds n. For example, Integer 32767
// + 1 has rank RInteger, but 32768 does not fit and becomes a Long. Byte 200 + 100 becomes Integer
// 300, and anything outside 32 bits becomes a Double.
Value fitInteger(int64_t n, Rank rank)
{
    if (rank == RByte && n >= 0 && n <= 255)
        return Value::byte(int(n));
    if (rank <= RInteger && n >= -32768 && n <= 32767)
        return Value::integer(int(n));
    if (n >= INT32_MIN && n <= INT32_MAX)
        return Value::longValue(int32_t(n));
    return Value::dbl(double(n));
}

// The subtypes whose value the code reads from the integer member i.
bool isIntegral(T t)
{
    return t == T::Integer || t == T::Long || t == T::Byte || t == T::Boolean || t == T::Empty;
}

// Both operands made numeric; false when either is Null.
bool numericPair(const Value &a, const Value &b, Value &x, Value &y)
{
    // x and y are set even when false is returned.
    x = toNumeric(a);
    y = toNumeric(b);
    return x.type != T::Null && y.type != T::Null;
}

// Currency wins over every other rank. Single survives only when the other side is not a Long, so
// Single + Integer is a Single but Single + Long is a Double.
Value floatResult(double r, Rank ra, Rank rb)
{
    const Rank rank = std::max(ra, rb);
    if (rank == RCurrency)
        return Value::currency(r);
    if (rank == RSingle && std::min(ra, rb) != RLong)
        return Value::single(r);
    return Value::dbl(r);
}

enum class Arith { Add, Sub, Mul };

Value arithmetic(Arith op, const Value &a, const Value &b)
{
    Value x, y;
    if (!numericPair(a, b, x, y))
        return Value::null();
    const Rank ra = rankOf(x), rb = rankOf(y);
    // Integral operands are combined in 64 bits, so even Long * Long (at most 2^62 in size) cannot
    // wrap before fitInteger picks the type.
    if (isIntegral(x.type) && isIntegral(y.type)) {
        const int64_t p = x.i, q = y.i;
        const int64_t r = op == Arith::Add ? p + q : op == Arith::Sub ? p - q : p * q;
        return fitInteger(r, std::max(ra, rb));
    }
    const double p = toDouble(x);
    const double q = toDouble(y);
    const double r = op == Arith::Add ? p + q : op == Arith::Sub ? p - q : p * q;
    // Adding or subtracting with a Date gives a Date, checked by checkedDate. The exception is
    // Date - Date, which gives the difference as a Double. Multiplying falls through, with Date
    // ranked as Double.
    if (op != Arith::Mul && (ra == RDate || rb == RDate)) {
        if (op == Arith::Sub && ra == RDate && rb == RDate)
            return Value::dbl(r);
        return Value::date(checkedDate(r, Err::Overflow));
    }
    // Non-finite float results, such as 1E308 * 10, raise Overflow.
    if (!std::isfinite(r))
        raise(Err::Overflow);
    return floatResult(r, ra == RDate ? RDouble : ra, rb == RDate ? RDouble : rb);
}

// Makes an operand a whole number for \, Mod and the logical operators. Non-integral values are
// rounded half to even, so 2.5 gives 2 and 3.5 gives 4, and anything outside the Long range raises
// Overflow.
int64_t integerOperand(const Value &v)
{
    if (isIntegral(v.type))
        return v.i;
    const double x = roundHalfEven(toDouble(v));
    if (x < -2147483648.0 || x > 2147483647.0)
        raise(Err::Overflow);
    return int64_t(x);
}

} // namespace

// Unlike the other arithmetic, + looks at the raw operands first. Two Longs take a fast path that
// widens to Double on overflow, two Strings are joined, and an Object operand is replaced by its
// scalar value and tried again. Anything else, including a String with a number, goes to
// arithmetic.
Value add(const Value &a, const Value &b)
{
    const Value &p = a.deref(), &q = b.deref();
    if (p.type == T::Long && q.type == T::Long) {
        const int64_t r = int64_t(p.i) + q.i;
        return r >= INT32_MIN && r <= INT32_MAX ? Value::longValue(int32_t(r)) : Value::dbl(double(r));
    }
    if (p.type == T::String && q.type == T::String) {
        // Joining two strings with "+" makes as long a string as "&" does.
        if (p.string().size() + q.string().size() > kMaxStringLength)
            raise(14);
        return Value::str(p.string() + q.string());
    }
    if (p.type == T::Object || q.type == T::Object)
        return add(scalar(p), scalar(q));
    return arithmetic(Arith::Add, p, q);
}

Value subtract(const Value &a, const Value &b)
{
    return arithmetic(Arith::Sub, a.deref(), b.deref());
}

Value multiply(const Value &a, const Value &b)
{
    return arithmetic(Arith::Mul, a.deref(), b.deref());
}

// / always gives a float, so 6 / 3 is the Double 2. 0 / 0 raises Overflow, and any other number
// divided by zero raises DivisionByZero. The result is a Single only when a Single is involved and
// neither side ranks as Double or Long.
Value divide(const Value &a, const Value &b)
{
    Value x, y;
    if (!numericPair(a, b, x, y))
        return Value::null();
    const double q = toDouble(y);
    const double p = toDouble(x);
    if (q == 0)
        raise(p == 0 ? Err::Overflow : Err::DivisionByZero);
    const Rank ra = rankOf(x), rb = rankOf(y);
    if ((ra == RSingle || rb == RSingle) && ra != RDouble && rb != RDouble && ra != RLong && rb != RLong)
        return Value::single(p / q);
    return Value::dbl(p / q);
}

Value intDivide(const Value &a, const Value &b)
{
    Value x, y;
    if (!numericPair(a, b, x, y))
        return Value::null();
    const int64_t p = integerOperand(x), q = integerOperand(y);
    if (q == 0)
        raise(Err::DivisionByZero);
    const Rank rank = std::max(rankOf(x), rankOf(y));
    return fitInteger(p / q, rank <= RInteger ? rank : RLong);
}

Value modulo(const Value &a, const Value &b)
{
    Value x, y;
    if (!numericPair(a, b, x, y))
        return Value::null();
    // As with \, both operands are rounded first. The remainder takes the sign of the left
    // operand, so -7 Mod 2 is -1.
    const int64_t p = integerOperand(x), q = integerOperand(y);
    if (q == 0)
        raise(Err::DivisionByZero);
    const Rank rank = std::max(rankOf(x), rankOf(y));
    return fitInteger(p % q, rank <= RInteger ? rank : RLong);
}

Value power(const Value &a, const Value &b)
{
    Value x, y;
    if (!numericPair(a, b, x, y))
        return Value::null();
    const double p = toDouble(x), q = toDouble(y);
    // A negative base needs a whole exponent: (-8) ^ 0.5 raises InvalidCall, while (-8) ^ 2 is 64.
    if (p < 0 && q != std::floor(q))
        raise(Err::InvalidCall);
    const double r = std::pow(p, q);
    // An infinite result from a zero base, as in 0 ^ -1, raises DivisionByZero; from any other
    // base it raises Overflow. A finite result is always a Double.
    if (!std::isfinite(r))
        raise(p == 0 ? Err::DivisionByZero : Err::Overflow);
    return Value::dbl(r);
}

Value negate(const Value &a)
{
    const Value x = toNumeric(a);
    switch (x.type) {
    case T::Null: return x;
    case T::Byte:
    case T::Boolean:
    // Byte and Boolean negate to an Integer. -(-32768) does not fit an Integer and becomes the
    // Long 32768.
    case T::Integer: return fitInteger(-int64_t(x.i), RInteger);
    case T::Long: return fitInteger(-int64_t(x.i), RLong);
    case T::Single: return Value::single(-x.d);
    case T::Currency: return Value::currency(-x.d);
    case T::Date: return Value::date(checkedDate(-x.d, Err::Overflow));
    default: return Value::dbl(-x.d);
    }
}

Value concat(const Value &a, const Value &b)
{
    const Value &p = a.deref(), &q = b.deref();
    // Null counts as an empty string unless both sides are Null: Null & "a" gives "a", while Null
    // & Null gives Null. The joined length is checked against kMaxStringLength before appending.
    if (p.type == T::Null && q.type == T::Null)
        return Value::null();
    QString text = p.type == T::Null ? QString() : toStr(p);
    if (q.type != T::Null) {
        const QString more = toStr(q);
        if (text.size() + more.size() > kMaxStringLength)
            raise(14);
        text += more;
    }
    return Value::str(std::move(text));
}

Value logicalNot(const Value &a)
{
    const Value x = toNumeric(a);
    if (x.type == T::Null)
        return x;
    // Not on a Boolean flips the Boolean. Any other value is rounded and then complemented bit by
    // bit, so Not 0 is -1 and Not 5 is -6. The result stays an Integer for Integer-rank operands
    // and is a Long otherwise.
    if (x.type == T::Boolean)
        return Value::boolean(x.i == 0);
    const int64_t n = integerOperand(x);
    return fitInteger(~n, rankOf(x) <= RInteger ? RInteger : RLong);
}

Value logical(BinOp op, const Value &a, const Value &b)
{
    Value x = toNumeric(a), y = toNumeric(b);
    const bool xNull = x.type == T::Null, yNull = y.type == T::Null;
    if (xNull || yNull) {
        // Null counts as "unknown": the result is known only when the other side decides it.
        const Value &other = xNull ? y : x;
        const bool otherNull = xNull && yNull;
        // Examples: Null And 0 is 0 (False if the other side is Boolean), while Null And 5 is
        // Null. Null Or True is True, and Null Or -1 returns the -1 unchanged. Null Imp a true
        // value is True, and so is a false value Imp Null. Xor and Eqv with Null, and any operator
        // with Null on both sides, give Null.
        switch (op) {
        case BinOp::And:
            if (!otherNull && integerOperand(other) == 0)
                return other.type == T::Boolean ? Value::boolean(false) : fitInteger(0, RInteger);
            return Value::null();
        case BinOp::Or:
            if (!otherNull && other.type == T::Boolean && other.i)
                return Value::boolean(true);
            if (!otherNull && other.type != T::Boolean && integerOperand(other) == -1)
                return other;
            return Value::null();
        case BinOp::Imp:
            if (xNull && !yNull && toBool(y))
                return y.type == T::Boolean ? Value::boolean(true) : y;
            if (yNull && !xNull && !toBool(x))
                return Value::boolean(true);
            return Value::null();
        default: return Value::null();
        }
    }
    // The result stays Boolean only when both sides are Boolean, so True And 3 is computed as
    // numbers.
    const bool bothBool = x.type == T::Boolean && y.type == T::Boolean;
    const int64_t p = integerOperand(x), q = integerOperand(y);
    int64_t r = 0;
    switch (op) {
    case BinOp::And: r = p & q; break;
    case BinOp::Or: r = p | q; break;
    case BinOp::Xor: r = p ^ q; break;
    case BinOp::Eqv: r = ~(p ^ q); break;
    case BinOp::Imp: r = (~p) | q; break;
    default: break;
    }
    if (bothBool)
        return Value::boolean(r != 0);
    const Rank rank = std::max(rankOf(x), rankOf(y));
    // The 64-bit result is cut to 32 bits first and then fitted. For example, 5 Eqv 3 is ~(5 Xor
    // 3) = -7, an Integer for Integer-rank operands.
    return fitInteger(int32_t(r), rank <= RInteger ? RInteger : RLong);
}

int compareText(const QString &a, const QString &b, bool textCompare)
{
    // QString::compare can return any negative or positive int, so the result is normalised to -1,
    // 0 or 1.
    const int c = textCompare ? a.compare(b, Qt::CaseInsensitive) : a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compare(const Value &av, const Value &bv, bool aLiteral, bool bLiteral, bool textCompare)
{
    const Value &a0 = av.deref(), &b0 = bv.deref();
    // Two Longs take a fast path before any other check.
    if (a0.type == T::Long && b0.type == T::Long)
        return a0.i < b0.i ? -1 : a0.i > b0.i ? 1 : 0;
    if (a0.type == T::Null || b0.type == T::Null)
        return 2;
    // Objects are compared through their scalar value.
    if (a0.type == T::Object || b0.type == T::Object)
        return compare(a0.type == T::Object ? scalar(a0) : a0, b0.type == T::Object ? scalar(b0) : b0, aLiteral,
                       bLiteral, textCompare);
    if (a0.type == T::Array || b0.type == T::Array || a0.type == T::Missing || b0.type == T::Missing)
        raise(Err::TypeMismatch);
    const bool aStr = a0.type == T::String, bStr = b0.type == T::String;
    if (aStr && bStr)
        return compareText(a0.string(), b0.string(), textCompare);
    // Empty compares with a string as the empty string.
    if (aStr && b0.type == T::Empty)
        return compareText(a0.string(), QString(), textCompare);
    if (bStr && a0.type == T::Empty)
        return compareText(QString(), b0.string(), textCompare);
    if (aStr || bStr) {
        const Value &text = aStr ? a0 : b0;
        const Value &number = aStr ? b0 : a0;
        const bool textLiteral = aStr ? aLiteral : bLiteral;
        const bool numberLiteral = aStr ? bLiteral : aLiteral;
        int c = 0;
        if (textLiteral) {
            // A string constant takes the number's type.
            const double x = toDouble(text), y = toDouble(number);
            c = x < y ? -1 : x > y ? 1 : 0;
        } else if (numberLiteral) {
            // A numeric constant takes the string's type.
            c = compareText(text.string(), toStr(number), textCompare);
        } else {
            c = 1; // a string is greater than any number
        }
        // c was worked out with the string on the left, so it is negated when the string was on
        // the right. For example, a string variable "10" against the constant 9 compares the text
        // "10" with "9", and "10" is smaller.
        return aStr ? c : -c;
    }
    const double x = toDouble(a0), y = toDouble(b0);
    return x < y ? -1 : x > y ? 1 : 0;
}

Value comparison(BinOp op, const Value &a, const Value &b, bool aLiteral, bool bLiteral)
{
    // compare is called without textCompare, so strings compare case-sensitively. A Null side
    // makes the whole comparison Null.
    const int c = compare(a, b, aLiteral, bLiteral);
    if (c == 2)
        return Value::null();
    bool r = false;
    switch (op) {
    case BinOp::Eq: r = c == 0; break;
    case BinOp::Ne: r = c != 0; break;
    case BinOp::Lt: r = c < 0; break;
    case BinOp::Le: r = c <= 0; break;
    case BinOp::Gt: r = c > 0; break;
    case BinOp::Ge: r = c >= 0; break;
    default: break;
    }
    return Value::boolean(r);
}

Value binary(BinOp op, const Value &a, const Value &b)
{
    switch (op) {
    case BinOp::Add: return add(a, b);
    case BinOp::Sub: return subtract(a, b);
    case BinOp::Mul: return multiply(a, b);
    case BinOp::Div: return divide(a, b);
    case BinOp::IntDiv: return intDivide(a, b);
    case BinOp::Mod: return modulo(a, b);
    case BinOp::Pow: return power(a, b);
    case BinOp::Concat: return concat(a, b);
    // Is needs two Objects. It is True for the same pointer, or for two non-null objects whose
    // identity() values are equal.
    case BinOp::Is: {
        const Value &p = a.deref(), &q = b.deref();
        if (p.type != T::Object || q.type != T::Object)
            raise(Err::ObjectRequired);
        return Value::boolean(p.o == q.o || (p.o && q.o && p.o->identity() == q.o->identity()));
    }
    case BinOp::And:
    case BinOp::Or:
    case BinOp::Xor:
    case BinOp::Eqv:
    case BinOp::Imp: return logical(op, a, b);
    // Comparisons reach this branch with both literal flags false, so here a String compared with
    // a number is always the greater.
    default: return comparison(op, a, b, false, false);
    }
}

} // namespace vbs
