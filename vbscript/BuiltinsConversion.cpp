// Conversion, type-test and arithmetic functions.
#include "vbscript/BuiltinSupport.h"

#include <cmath>
#include <cstdlib>

#include <locale.h>

namespace vbs {

namespace {

// Null is error InvalidNull for every C-conversion below; any other value goes through scalar
// before it is converted.
Value requireNotNull(const Value &v)
{
    if (v.type == T::Null)
        raise(Err::InvalidNull);
    return scalar(v);
}

VBS_BUILTIN(fnCStr)
{
    VBS_UNUSED;
    return Value::str(toStr(requireNotNull(argv[0])));
}
VBS_BUILTIN(fnCInt)
{
    VBS_UNUSED;
    return Value::integer(toInteger(requireNotNull(argv[0])));
}
VBS_BUILTIN(fnCLng)
{
    VBS_UNUSED;
    return Value::longValue(toLong(requireNotNull(argv[0])));
}
VBS_BUILTIN(fnCDbl)
{
    VBS_UNUSED;
    return Value::dbl(toDouble(requireNotNull(argv[0])));
}

// The bound is the largest finite Single magnitude. Anything beyond it is Overflow rather than
// being narrowed to infinity.
VBS_BUILTIN(fnCSng)
{
    VBS_UNUSED;
    const double x = toDouble(requireNotNull(argv[0]));
    if (std::fabs(x) > 3.402823466e38)
        raise(Err::Overflow);
    return Value::single(x);
}

// Text just past the Currency range may read as the same Double as the
// largest Currency; the text itself decides.
void checkCurrencyText(const QString &text)
{
    // Latin-1 bytes are all that strtold_l needs here, and trimming lets leading blanks through.
    QByteArray latin = text.trimmed().toLatin1();
    // A "D" exponent, as in "1D5", becomes "e" so that strtold_l reads it as "1e5".
    latin.replace('d', 'e').replace('D', 'e');
    // A C numeric locale keeps '.' as the decimal point whatever the process locale is; it is made
    // once and kept for the run.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    char *end = nullptr;
    // Parsing as long double keeps enough digits to tell text just past the limit from the limit
    // itself, which a Double cannot do.
    const long double x = strtold_l(latin.constData(), &end, cLocale);
    // Nothing parsed means the text is no plain decimal number, such as a hex literal, and those
    // stay far inside the range.
    if (end == latin.constData())
        return; // "&H..." and the like: well inside the range
    // The value scaled by 10000 and rounded must fit a signed 64-bit integer. For example,
    // "922337203685477.5808" scales to 9223372036854775808, one past the maximum, so it is
    // Overflow.
    const long double scaled = nearbyintl(x * 10000.0L);
    // Written as a negated range test, so a NaN result fails too and raises Overflow.
    if (!(scaled >= -9223372036854775808.0L && scaled <= 9223372036854775807.0L))
        raise(Err::Overflow);
}

VBS_BUILTIN(fnCCur)
{
    VBS_UNUSED;
    const Value v = requireNotNull(argv[0]);
    const double x = toDouble(v);
    if (v.type == T::String)
        checkCurrencyText(v.string());
    return Value::currency(x);
}
VBS_BUILTIN(fnCBool)
{
    VBS_UNUSED;
    return Value::boolean(toBool(requireNotNull(argv[0])));
}

VBS_BUILTIN(fnCByte)
{
    VBS_UNUSED;
    // Converted through Long and then range-checked, so CByte(256) and CByte(-1) are both
    // Overflow.
    const int n = toLong(requireNotNull(argv[0]));
    if (n < 0 || n > 255)
        raise(Err::Overflow);
    return Value::byte(n);
}

VBS_BUILTIN(fnCDate)
{
    VBS_UNUSED;
    return Value::date(checkedDate(toDate(requireNotNull(argv[0])), Err::Overflow));
}

// Int and Fix keep the argument's subtype where it is a number.
Value wholePart(const Value &arg, bool towardZero)
{
    // Int and Fix pass Null through instead of raising.
    if (arg.type == T::Null)
        return Value::null();
    const Value v = toNumeric(arg);
    switch (v.type) {
    case T::Integer:
    case T::Long:
    case T::Byte: return v;
    case T::Boolean: return Value::integer(v.i);
    default: {
        const double x = toDouble(v);
        // The two differ only below zero: Int(-2.5) is -3 (floor), while Fix(-2.5) is -2 (trunc).
        const double r = towardZero ? std::trunc(x) : std::floor(x);
        if (v.type == T::Single)
            return Value::single(r);
        if (v.type == T::Currency)
            return Value::currency(r);
        if (v.type == T::Date)
            return Value::date(r);
        return Value::dbl(r);
    }
    }
}

VBS_BUILTIN(fnInt)
{
    VBS_UNUSED;
    return wholePart(argv[0], false);
}
VBS_BUILTIN(fnFix)
{
    VBS_UNUSED;
    return wholePart(argv[0], true);
}

VBS_BUILTIN(fnAbs)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        return Value::null();
    const Value v = toNumeric(argv[0]);
    switch (v.type) {
    case T::Integer:
    // Taken in 64 bits so that the magnitude of the most negative value cannot overflow before it
    // is rebuilt.
    case T::Boolean: return Value::fromInt64(std::abs(int64_t(v.i)));
    // The magnitude of the smallest Long, 2147483648, does not fit a Long, so it comes back as a
    // Double.
    case T::Long: return v.i == INT32_MIN ? Value::dbl(2147483648.0) : Value::longValue(std::abs(v.i));
    // A Byte is never negative, so it is returned as is.
    case T::Byte: return v;
    case T::Single: return Value::single(std::fabs(v.d));
    case T::Currency: return Value::currency(std::fabs(v.d));
    default: return Value::dbl(std::fabs(toDouble(v)));
    }
}

VBS_BUILTIN(fnSgn)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        raise(Err::InvalidNull);
    const double x = toDouble(argv[0]);
    return Value::integer(x > 0 ? 1 : x < 0 ? -1 : 0);
}

VBS_BUILTIN(fnRound)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        return Value::null();
    // A negative number of places is InvalidCall; no places given rounds to a whole number.
    const int places = given(argv, argc, 1) ? intArg(argv[1]) : 0;
    if (places < 0)
        raise(Err::InvalidCall);
    const Value v = toNumeric(argv[0]);
    // Whole-number subtypes have nothing to round and are returned unchanged.
    if (v.type == T::Integer || v.type == T::Long || v.type == T::Byte)
        return v;
    if (v.type == T::Boolean)
        return Value::integer(v.i);
    const double x = toDouble(v);
    const double scale = std::pow(10.0, places);
    // A Double this large has no fraction left to round.
    constexpr double kNoFraction = 4503599627370496.0; // 2^52
    // From 2^52 up, adjacent Doubles are at least 1 apart. An unrounded Date comes back as a plain
    // Double.
    if (std::fabs(x) >= kNoFraction || !std::isfinite(x * scale))
        return v.type == T::Date ? Value::dbl(x) : v;
    // Halves go to the even neighbour: Round(2.5) is 2 and Round(3.5) is 4.
    double r = roundHalfEven(x * scale) / scale;
    // Guard against the scaled value landing just beside a half.
    if (places > 0) {
        const double scaled = x * scale;
        const double nearest = std::round(scaled * 1e6) / 1e6;
        if (std::fabs(nearest - std::floor(nearest) - 0.5) < 1e-9)
            r = roundHalfEven(nearest) / scale;
    }
    if (v.type == T::Single)
        return Value::single(r);
    if (v.type == T::Currency)
        return Value::currency(r);
    return Value::dbl(r);
}

VBS_BUILTIN(fnHex)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        return Value::null();
    const Value v = toNumeric(argv[0]);
    const int32_t n = toLong(v);
    // A negative Integer or Byte is shown as its 16-bit two's complement, so Hex of Integer -1 is
    // "FFFF" while a Long -1 gives "FFFFFFFF".
    if (n < 0 && (v.type == T::Integer || v.type == T::Byte) && n >= -32768)
        return Value::str(QString::number(uint16_t(n), 16).toUpper());
    return Value::str(QString::number(uint32_t(n), 16).toUpper());
}

VBS_BUILTIN(fnOct)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        return Value::null();
    const Value v = toNumeric(argv[0]);
    const int32_t n = toLong(v);
    // The same 16-bit rule as Hex: Oct of Integer -1 is "177777", while a Long -1 gives
    // "37777777777".
    if (n < 0 && (v.type == T::Integer || v.type == T::Byte) && n >= -32768)
        return Value::str(QString::number(uint16_t(n), 8));
    return Value::str(QString::number(uint32_t(n), 8));
}

VBS_BUILTIN(fnIsNumeric)
{
    VBS_UNUSED;
    const Value &v = argv[0];
    switch (v.type) {
    // Empty counts as numeric. Date, Null, Object, Array and any other type not listed fall to the
    // default and give False.
    case T::Empty:
    case T::Boolean:
    case T::Byte:
    case T::Integer:
    case T::Long:
    case T::Single:
    case T::Double:
    case T::Currency: return Value::boolean(true);
    case T::String: {
        double x = 0;
        // Text is numeric exactly when parseNumber accepts it; the parsed value itself is dropped.
        return Value::boolean(parseNumber(v.string(), x));
    }
    default: return Value::boolean(false);
    }
}

VBS_BUILTIN(fnIsEmpty)
{
    VBS_UNUSED;
    return Value::boolean(argv[0].type == T::Empty);
}
VBS_BUILTIN(fnIsNull)
{
    VBS_UNUSED;
    return Value::boolean(argv[0].type == T::Null);
}
VBS_BUILTIN(fnIsObject)
{
    VBS_UNUSED;
    return Value::boolean(argv[0].type == T::Object);
}
VBS_BUILTIN(fnIsArray)
{
    VBS_UNUSED;
    return Value::boolean(argv[0].type == T::Array);
}

VBS_BUILTIN(fnIsDate)
{
    VBS_UNUSED;
    if (argv[0].type == T::Date)
        return Value::boolean(true);
    double d = 0;
    // Apart from a Date itself, only text that parseDate accepts counts; a number is never a date
    // here.
    return Value::boolean(argv[0].type == T::String && parseDate(argv[0].string(), d));
}

VBS_BUILTIN(fnTypeName)
{
    VBS_UNUSED;
    return Value::str(typeName(argv[0]));
}
VBS_BUILTIN(fnVarType)
{
    VBS_UNUSED;
    return Value::integer(varType(argv[0]));
}

// Shared by the math functions: Null raises InvalidNull and anything else is read as a Double.
double mathArg(const Value &v)
{
    if (v.type == T::Null)
        raise(Err::InvalidNull);
    return toDouble(v);
}

VBS_BUILTIN(fnSqr)
{
    VBS_UNUSED;
    const double x = mathArg(argv[0]);
    // Square roots of negative numbers are InvalidCall rather than NaN.
    if (x < 0)
        raise(Err::InvalidCall);
    return Value::dbl(std::sqrt(x));
}

VBS_BUILTIN(fnLog)
{
    VBS_UNUSED;
    const double x = mathArg(argv[0]);
    // Zero and negative arguments are InvalidCall, so Log never returns minus infinity or NaN.
    if (x <= 0)
        raise(Err::InvalidCall);
    return Value::dbl(std::log(x));
}

VBS_BUILTIN(fnExp)
{
    VBS_UNUSED;
    const double r = std::exp(mathArg(argv[0]));
    // Exp(710) is past the largest Double and comes back infinite, which raises Overflow.
    if (!std::isfinite(r))
        raise(Err::Overflow);
    return Value::dbl(r);
}

VBS_BUILTIN(fnSin)
{
    VBS_UNUSED;
    return Value::dbl(std::sin(mathArg(argv[0])));
}
VBS_BUILTIN(fnCos)
{
    VBS_UNUSED;
    return Value::dbl(std::cos(mathArg(argv[0])));
}
VBS_BUILTIN(fnTan)
{
    VBS_UNUSED;
    return Value::dbl(std::tan(mathArg(argv[0])));
}
VBS_BUILTIN(fnAtn)
{
    VBS_UNUSED;
    return Value::dbl(std::atan(mathArg(argv[0])));
}

// The lower-case names are the keys that registerConversionBuiltins enters in the lookup table.
const Builtin kConversions[] = {
    {"cstr", 1, 1, fnCStr},
    {"cint", 1, 1, fnCInt},
    {"clng", 1, 1, fnCLng},
    {"cdbl", 1, 1, fnCDbl},
    {"csng", 1, 1, fnCSng},
    {"ccur", 1, 1, fnCCur},
    {"cbool", 1, 1, fnCBool},
    {"cbyte", 1, 1, fnCByte},
    {"cdate", 1, 1, fnCDate},
    {"int", 1, 1, fnInt},
    {"fix", 1, 1, fnFix},
    {"abs", 1, 1, fnAbs},
    {"sgn", 1, 1, fnSgn},
    {"round", 1, 2, fnRound},
    {"hex", 1, 1, fnHex},
    {"oct", 1, 1, fnOct},
    {"isnumeric", 1, 1, fnIsNumeric},
    {"isempty", 1, 1, fnIsEmpty},
    {"isnull", 1, 1, fnIsNull},
    {"isobject", 1, 1, fnIsObject},
    {"isarray", 1, 1, fnIsArray},
    {"isdate", 1, 1, fnIsDate},
    {"typename", 1, 1, fnTypeName},
    {"vartype", 1, 1, fnVarType},
    {"sqr", 1, 1, fnSqr},
    {"log", 1, 1, fnLog},
    {"exp", 1, 1, fnExp},
    {"sin", 1, 1, fnSin},
    {"cos", 1, 1, fnCos},
    {"tan", 1, 1, fnTan},
    {"atn", 1, 1, fnAtn},
};

} // namespace

// Each entry goes in under its name; the stored pointers point into the static table above, and a
// name already present is replaced.
void registerConversionBuiltins(QHash<QString, const Builtin *> &table)
{
    for (const Builtin &b : kConversions)
        table.insert(QString::fromLatin1(b.name), &b);
}

} // namespace vbs
