// Arrays, dialogs, objects, dynamic code, formatting and constants.
#include "vbscript/BuiltinSupport.h"

#include "platform/DialogSeam.h"
#include "vbscript/Parser.h"
#include "vbscript/ScriptBridge.h"
#include "vbscript/ScriptingObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace vbs {

namespace {

// Each argument becomes one element, in order. An omitted argument is stored as Empty rather than
// as a Missing marker, so Array(1,,3) has three elements with Empty in the middle. With no
// arguments the result is an empty array.
VBS_BUILTIN(fnArray)
{
    VBS_UNUSED;
    std::vector<Value> values;
    for (int k = 0; k < argc; ++k)
        values.push_back(argv[k].type == T::Missing ? Value() : argv[k]);
    return makeArray(std::move(values));
}

// Shared by UBound and LBound. The optional second argument picks the dimension, counted from 1
// and defaulting to 1. An array with no dimensions, or a dimension outside 1..dims(), raises
// SubscriptOutOfRange. The lower bound is always 0. The upper bound is read from bounds at index
// dim-1, so UBound(a, 2) reads bounds[1].
Value bound(Value *argv, int argc, bool upper)
{
    if (argv[0].type != T::Array)
        raise(Err::TypeMismatch);
    const ArrayRep *rep = argv[0].a;
    const int dim = given(argv, argc, 1) ? intArg(argv[1]) : 1;
    if (rep->dims() == 0 || dim < 1 || dim > rep->dims())
        raise(Err::SubscriptOutOfRange);
    return Value::longValue(upper ? rep->bounds[size_t(dim - 1)] : 0);
}

VBS_BUILTIN(fnUBound)
{
    VBS_UNUSED;
    return bound(argv, argc, true);
}
VBS_BUILTIN(fnLBound)
{
    VBS_UNUSED;
    return bound(argv, argc, false);
}

// The runtime's allowUI flag must be set, or the call raises PermissionDenied. A Null prompt is
// shown as empty text instead of being converted. Flags default to 0 and the title to empty. The
// table accepts up to five arguments, but only the first three are read.
VBS_BUILTIN(fnMsgBox)
{
    if (!rt.allowUI)
        raise(Err::PermissionDenied);
    const QString prompt = argv[0].type == T::Null ? QString() : toStr(argv[0]);
    const int flags = given(argv, argc, 1) ? intArg(argv[1]) : 0;
    const QString title = given(argv, argc, 2) ? toStr(argv[2]) : QString();
    ScriptBridge::ClockPause pause; // a person's answer time is not the script's
    return Value::integer(Dialogs::MsgBox(prompt, flags, title));
}

VBS_BUILTIN(fnInputBox)
{
    if (!rt.allowUI)
        raise(Err::PermissionDenied);
    const QString prompt = toStr(argv[0]);
    const QString title = given(argv, argc, 1) ? toStr(argv[1]) : QString();
    const QString defaultText = given(argv, argc, 2) ? toStr(argv[2]) : QString();
    ScriptBridge::ClockPause pause; // a person's answer time is not the script's
    // An empty optional gives Empty, while a reply of empty text gives an empty string, so callers
    // can tell the two apart.
    const std::optional<QString> answer = Dialogs::InputBox(prompt, title, defaultText);
    if (!answer)
        return Value();
    return Value::str(*answer);
}

// Rnd keeps its state in the runtime. An argument of 0 returns the last number again without
// advancing. A negative argument first reseeds from the bit pattern of its float form, so the same
// negative value always restarts the same sequence. Any other argument, or none, just advances.
VBS_BUILTIN(fnRnd)
{
    VBS_UNUSED;
    const double n = given(argv, argc, 0) ? toDouble(argv[0]) : 1;
    if (n == 0)
        return Value::single(rt.lastRnd);
    if (n < 0) {
        const float f = float(n);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        rt.rndState = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    // One congruential step. The mask keeps the state within 24 bits, so dividing by 16777216
    // below always gives a value in [0, 1).
    rt.rndState = (rt.rndState * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    rt.lastRnd = float(rt.rndState) / 16777216.0f;
    return Value::single(rt.lastRnd);
}

VBS_BUILTIN(fnCreateObject)
{
    VBS_UNUSED;
    // The name is trimmed and lowercased before lookup, so surrounding spaces and letter case do
    // not matter. A null result from createScriptingObject raises CannotCreateObject. The optional
    // second argument is never read.
    const QString progId = toStr(argv[0]).trimmed().toLower();
    Object *obj = createScriptingObject(progId);
    if (!obj)
        raise(Err::CannotCreateObject);
    return Value::object(obj);
}

// What GetRef returns: calling its default member calls the procedure.
class ProcRef : public Object
{
public:
    // The anchor is a shared cell holding a Runtime pointer. Keeping a copy lets this object
    // outlive the call that made it. When the cell holds null, invoke raises error 462 instead of
    // calling through it.
    ProcRef(Runtime &rt, ProcInfo *proc) : m_anchor(rt.anchor), m_proc(proc) {}
    QString typeName() const override { return QStringLiteral("Object"); }
    // Only the default member can be used, and only to read or call it. A named member, or a Let
    // or Set assignment, raises NoSuchMember. The arguments go straight to callProc with no Me
    // object.
    Value invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *) override
    {
        Runtime *rt = *m_anchor;
        if (!rt)
            raise(462);
        if (!lowerName.isEmpty() || access == Access::Let || access == Access::Set)
            raise(Err::NoSuchMember);
        return rt->callProc(m_proc, args, argc, nullptr);
    }

private:
    std::shared_ptr<Runtime *> m_anchor;
    ProcInfo *m_proc;
};

VBS_BUILTIN(fnGetRef)
{
    VBS_UNUSED;
    // The name is lowercased before findProc, and an unknown name raises InvalidCall.
    ProcInfo *proc = rt.findProc(toStr(argv[0]).toLower());
    if (!proc)
        raise(Err::InvalidCall);
    return Value::object(new ProcRef(rt, proc));
}

ProcInfo *currentScope(Runtime &rt)
{
    // The frame's procedure is used as the scope only when the frame has a Me object or a
    // procedure with a non-empty name. Otherwise null is returned, and Eval and Execute pass that
    // null on as their scope.
    return rt.frame->me || (rt.frame->proc && !rt.frame->proc->name.isEmpty()) ? rt.frame->proc : nullptr;
}

ClassInfo *currentClass(Runtime &rt)
{
    // The class is the owner of the frame's procedure, or null when the frame has no procedure.
    return rt.frame->proc ? rt.frame->proc->owner : nullptr;
}

// Code made at run time that nests too deep for the stack is reported at
// the statement that ran it, as any run-time error, not inside its text.
template <typename Parse>
auto parsedAtRunTime(Parse parse)
{
    try {
        return parse();
    } catch (ScriptError &e) {
        if (e.number == Err::OutOfStack)
            e.line = e.column = 0;
        // Every other error, and OutOfStack after its position is reset, is rethrown as the same
        // exception.
        throw;
    }
}

VBS_BUILTIN(fnEval)
{
    VBS_UNUSED;
    // Eval parses its text as one expression, with the caller's scope and class recorded on the
    // Program. It then links that Program into the runtime and evaluates it. After the move only
    // `linked` refers to the Program, so evaluation must go through it.
    auto program = std::make_unique<Program>();
    program->hostScope = currentScope(rt);
    program->hostClass = currentClass(rt);
    Parser parser(tokenize(toStr(argv[0])), *program);
    program->expression = parsedAtRunTime([&] { return parser.parseSingleExpression(); });
    Program &linked = rt.link(std::move(program));
    return linked.expression->eval(rt);
}

VBS_BUILTIN(fnExecute)
{
    VBS_UNUSED;
    // Execute parses statements with the caller's scope and class and passes true to runTop.
    // ExecuteGlobal below parses with neither and passes false.
    Program &linked = rt.link(
        parsedAtRunTime([&] { return rt.parse(toStr(argv[0]), currentScope(rt), currentClass(rt)); }));
    rt.runTop(linked, true);
    return Value();
}

VBS_BUILTIN(fnExecuteGlobal)
{
    VBS_UNUSED;
    Program &linked = rt.link(parsedAtRunTime([&] { return rt.parse(toStr(argv[0])); }));
    rt.runTop(linked, false);
    return Value();
}

VBS_BUILTIN(fnErr)
{
    VBS_UNUSED;
    return rt.errObject;
}

// A comma goes before each position whose distance from the end is a multiple of three. For
// "1234567" (n = 7), commas land before k = 1 and k = 4, giving "1,234,567". The input must be
// digits only, without a sign or point.
QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0)
            out += u',';
        out += digits[k];
    }
    return out;
}

// The most digits FormatNumber, FormatCurrency and FormatPercent give after
// the point; more is error 5. A Double holds about 17 significant digits, so
// every place past these would be a zero.
constexpr int kMostFormatDigits = 255;

// FormatNumber and friends: digits after the point, leading zero, parentheses, grouping.
QString formatNumber(double x, Value *argv, int argc, int first)
{
    // An omitted digit count, or -1, means two places. The other three options default to -2 when
    // omitted. The leading zero is dropped only for 0, parentheses are used only for -1, and
    // grouping is skipped only for 0. So the defaults keep the zero, use a minus sign and group
    // digits.
    int digits = given(argv, argc, first) ? intArg(argv[first]) : -1;
    if (digits == -1)
        digits = 2;
    if (digits < 0 || digits > kMostFormatDigits)
        raise(Err::InvalidCall);
    const int leading = given(argv, argc, first + 1) ? intArg(argv[first + 1]) : -2;
    const int parens = given(argv, argc, first + 2) ? intArg(argv[first + 2]) : -2;
    const int group = given(argv, argc, first + 3) ? intArg(argv[first + 3]) : -2;
    if (!std::isfinite(x))
        raise(Err::Overflow);
    const double scale = std::pow(10.0, digits);
    // The work is done on the magnitude, and the sign is put back at the end.
    double rounded = std::fabs(x);
    QString text;
    constexpr double kFifteenDigits = 1e15;
    // Large values are built from the 15-digit scientific form instead of rounding. For example,
    // 1.5e20 gives exponent 20 and significant digits "150000000000000". These are padded with
    // zeros to 21 characters, then any requested decimal places are added as zeros.
    if (rounded >= kFifteenDigits || !std::isfinite(rounded * scale)) {
        // A number has fifteen significant digits; the places beyond are zeros.
        const QString mantissa = QString::number(rounded, 'e', 14); // "d.dddddddddddddde+XXX"
        const int exponent = mantissa.section(u'e', 1).toInt();
        const QString significant = mantissa.left(1) + mantissa.mid(2, 14);
        text = significant.leftJustified(exponent + 1, u'0');
        if (digits > 0)
            text += u'.' + QString(digits, u'0');
    } else {
        // std::round rounds the scaled magnitude half away from zero, so 1.5 with zero places
        // becomes 2. The 'f' format then prints exactly `digits` places.
        rounded = std::round(rounded * scale) / scale;
        text = QString::number(rounded, 'f', digits);
    }
    QString whole = text.section(u'.', 0, 0);
    const QString fraction = digits > 0 ? text.section(u'.', 1, 1) : QString();
    if (group != 0)
        whole = groupThousands(whole);
    // Only a whole part of exactly "0" is dropped, so 0.5 with leading set to 0 prints ".50".
    if (whole == QLatin1String("0") && leading == 0)
        whole.clear();
    text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // The sign is added only when the rounded magnitude is non-zero, so -0.001 with two places
    // prints "0.00", not "-0.00". With parens set to -1, -1.5 prints "(1.50)".
    if (x < 0 && rounded != 0)
        text = parens == -1 ? u'(' + text + u')' : u'-' + text;
    return text;
}

VBS_BUILTIN(fnFormatNumber)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        raise(Err::InvalidNull);
    return Value::str(formatNumber(toDouble(argv[0]), argv, argc, 1));
}

VBS_BUILTIN(fnFormatPercent)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        raise(Err::InvalidNull);
    // The value is scaled by 100 before formatting, so 0.125 gives "12.50%". The overflow check is
    // made after scaling.
    const double percent = toDouble(argv[0]) * 100;
    if (!std::isfinite(percent))
        raise(Err::Overflow);
    return Value::str(formatNumber(percent, argv, argc, 1) + u'%');
}

VBS_BUILTIN(fnFormatCurrency)
{
    VBS_UNUSED;
    if (argv[0].type == T::Null)
        raise(Err::InvalidNull);
    const double x = toDouble(argv[0]);
    // Only the magnitude is formatted, so formatNumber's own sign handling never applies here. Any
    // negative value is wrapped in parentheses around the dollar sign, whatever the parentheses
    // argument says: -3 gives "($3.00)".
    QString text = formatNumber(std::fabs(x), argv, argc, 1);
    text = u'$' + text;
    if (x < 0)
        text = u'(' + text + u')';
    return Value::str(text);
}

VBS_BUILTIN(fnRGB)
{
    VBS_UNUSED;
    // Each part is clamped to 0..255 and then packed. The first part takes the low byte, the
    // second the next byte and the third the one above: RGB(255,0,0) is 255 and RGB(0,0,255) is
    // 16711680. The shift binds tighter than |, so no extra parentheses are needed.
    const auto part = [](const Value &v) { return std::clamp(intArg(v), 0, 255); };
    return Value::longValue(part(argv[0]) | part(argv[1]) << 8 | part(argv[2]) << 16);
}

VBS_BUILTIN(fnScriptEngine)
{
    VBS_UNUSED;
    return Value::str(QStringLiteral("VBScript"));
}
VBS_BUILTIN(fnEngineMajor)
{
    VBS_UNUSED;
    return Value::longValue(5);
}
VBS_BUILTIN(fnEngineMinor)
{
    VBS_UNUSED;
    return Value::longValue(8);
}
VBS_BUILTIN(fnEngineBuild)
{
    VBS_UNUSED;
    return Value::longValue(16384);
}

// Each constant becomes a zero-argument builtin that builds its Value afresh on every call.
#define VBS_CONSTANT(fnName, expr)                                                                                     \
    VBS_BUILTIN(fnName)                                                                                                \
    {                                                                                                                  \
        VBS_UNUSED;                                                                                                    \
        return expr;                                                                                                   \
    }

VBS_CONSTANT(cCrLf, Value::str(QStringLiteral("\r\n")))
VBS_CONSTANT(cCr, Value::str(QStringLiteral("\r")))
VBS_CONSTANT(cLf, Value::str(QStringLiteral("\n")))
VBS_CONSTANT(cTab, Value::str(QStringLiteral("\t")))
VBS_CONSTANT(cNullChar, Value::str(QString(QChar(0))))
VBS_CONSTANT(cNullString, Value::str(QString()))
VBS_CONSTANT(cFormFeed, Value::str(QStringLiteral("\f")))
VBS_CONSTANT(cVerticalTab, Value::str(QStringLiteral("\v")))
VBS_CONSTANT(cObjectError, Value::longValue(-2147221504))

// Numeric constants: the table names them, the value rides in the name slot's index.
struct NumericConstant {
    const char *name;
    int value;
};

// The names are all lowercase, like those in kMisc. Several names share a value, such as 0; only
// the names must be distinct.
const NumericConstant kNumbers[] = {
    {"vbokonly", 0},
    {"vbokcancel", 1},
    {"vbabortretryignore", 2},
    {"vbyesnocancel", 3},
    {"vbyesno", 4},
    {"vbretrycancel", 5},
    {"vbcritical", 16},
    {"vbquestion", 32},
    {"vbexclamation", 48},
    {"vbinformation", 64},
    {"vbdefaultbutton1", 0},
    {"vbdefaultbutton2", 256},
    {"vbdefaultbutton3", 512},
    {"vbdefaultbutton4", 768},
    {"vbapplicationmodal", 0},
    {"vbsystemmodal", 4096},
    {"vbok", 1},
    {"vbcancel", 2},
    {"vbabort", 3},
    {"vbretry", 4},
    {"vbignore", 5},
    {"vbyes", 6},
    {"vbno", 7},
    {"vbbinarycompare", 0},
    {"vbtextcompare", 1},
    {"vbdatabasecompare", 2},
    {"vbsunday", 1},
    {"vbmonday", 2},
    {"vbtuesday", 3},
    {"vbwednesday", 4},
    {"vbthursday", 5},
    {"vbfriday", 6},
    {"vbsaturday", 7},
    {"vbusesystemdayofweek", 0},
    {"vbfirstjan1", 1},
    {"vbfirstfourdays", 2},
    {"vbfirstfullweek", 3},
    {"vbgeneraldate", 0},
    {"vblongdate", 1},
    {"vbshortdate", 2},
    {"vblongtime", 3},
    {"vbshorttime", 4},
    {"vbempty", 0},
    {"vbnull", 1},
    {"vbinteger", 2},
    {"vblong", 3},
    {"vbsingle", 4},
    {"vbdouble", 5},
    {"vbcurrency", 6},
    {"vbdate", 7},
    {"vbstring", 8},
    {"vbobject", 9},
    {"vberror", 10},
    {"vbboolean", 11},
    {"vbvariant", 12},
    {"vbdataobject", 13},
    {"vbdecimal", 14},
    {"vbbyte", 17},
    {"vbarray", 8192},
    {"vbusedefault", -2},
    {"vbtrue", -1},
    {"vbfalse", 0},
    {"vbblack", 0},
    {"vbred", 255},
    {"vbgreen", 65280},
    {"vbyellow", 65535},
    {"vbblue", 16711680},
    {"vbmagenta", 16711935},
    {"vbcyan", 16776960},
    {"vbwhite", 16777215},
};

const Builtin kMisc[] = {
    {"array", 0, 100000, fnArray},
    {"ubound", 1, 2, fnUBound},
    {"lbound", 1, 2, fnLBound},
    {"msgbox", 1, 5, fnMsgBox},
    {"inputbox", 1, 7, fnInputBox},
    {"rnd", 0, 1, fnRnd},
    {"createobject", 1, 2, fnCreateObject},
    {"getref", 1, 1, fnGetRef},
    {"eval", 1, 1, fnEval},
    {"execute", 1, 1, fnExecute},
    {"executeglobal", 1, 1, fnExecuteGlobal},
    {"err", 0, 0, fnErr},
    {"formatnumber", 1, 5, fnFormatNumber},
    {"formatpercent", 1, 5, fnFormatPercent},
    {"formatcurrency", 1, 5, fnFormatCurrency},
    {"rgb", 3, 3, fnRGB},
    {"scriptengine", 0, 0, fnScriptEngine},
    {"scriptenginemajorversion", 0, 0, fnEngineMajor},
    {"scriptengineminorversion", 0, 0, fnEngineMinor},
    {"scriptenginebuildversion", 0, 0, fnEngineBuild},
    {"vbcrlf", 0, 0, cCrLf},
    {"vbnewline", 0, 0, cCrLf},
    {"vbcr", 0, 0, cCr},
    {"vblf", 0, 0, cLf},
    {"vbtab", 0, 0, cTab},
    {"vbnullchar", 0, 0, cNullChar},
    {"vbnullstring", 0, 0, cNullString},
    {"vbformfeed", 0, 0, cFormFeed},
    {"vbverticaltab", 0, 0, cVerticalTab},
    {"vbobjecterror", 0, 0, cObjectError},
};

// Each numeric constant gets its own tiny function, generated from the table.
template <int Index>
VBS_BUILTIN(numericConstant)
{
    // Index is fixed at compile time, so each instantiation always returns the same row's value.
    VBS_UNUSED;
    return Value::fromNumber(kNumbers[Index].value);
}

// The pack expansion makes one Builtin per row, in table order, each bound to its own
// instantiation of numericConstant. Each entry reuses the row's name literal.
template <int... I>
constexpr auto makeNumberBuiltins(std::integer_sequence<int, I...>)
{
    return std::array<Builtin, sizeof...(I)>{Builtin{kNumbers[I].name, 0, 0, numericConstant<I>}...};
}

// The length comes from kNumbers itself, so a new row automatically gets a builtin.
const auto kNumberBuiltins = makeNumberBuiltins(
    std::make_integer_sequence<int, int(sizeof kNumbers / sizeof kNumbers[0])>());

} // namespace

void registerMiscBuiltins(QHash<QString, const Builtin *> &table)
{
    // Keys come from the static tables, and the stored pointers refer to static arrays that stay
    // valid for the whole program. QHash::insert replaces an existing key, so a duplicate name
    // keeps the last entry inserted.
    for (const Builtin &b : kMisc)
        table.insert(QString::fromLatin1(b.name), &b);
    for (const Builtin &b : kNumberBuiltins)
        table.insert(QString::fromLatin1(b.name), &b);
}

} // namespace vbs
