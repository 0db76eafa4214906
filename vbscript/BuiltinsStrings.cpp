// String functions.
#include "vbscript/BuiltinSupport.h"

#include "platform/TextCodec.h"

namespace vbs {

namespace {

VBS_BUILTIN(fnLen)
{
    VBS_UNUSED;
    // Null gives Null. A string is measured directly, and any other value is converted first, so
    // Len(123) is 3. The size counts UTF-16 code units.
    if (isNull(argv[0]))
        return Value::null();
    if (argv[0].type == T::String)
        return Value::longValue(int32_t(argv[0].string().size()));
    return Value::longValue(int32_t(toStr(argv[0]).size()));
}

VBS_BUILTIN(fnLeft)
{
    VBS_UNUSED;
    // The count is checked before the Null test, so Left(Null, -1) still raises InvalidCall. A
    // count past the end returns the whole string.
    const int n = intArg(argv[1]);
    if (n < 0)
        raise(Err::InvalidCall);
    if (isNull(argv[0]))
        return Value::null();
    return Value::str(toStr(argv[0]).left(n));
}

VBS_BUILTIN(fnRight)
{
    VBS_UNUSED;
    const int n = intArg(argv[1]);
    if (n < 0)
        raise(Err::InvalidCall);
    if (isNull(argv[0]))
        return Value::null();
    return Value::str(toStr(argv[0]).right(n));
}

VBS_BUILTIN(fnMid)
{
    VBS_UNUSED;
    // Start is 1-based, and both it and the length are checked before the Null test. A length of
    // -1 means "to the end". Mid("hello", 2, 3) slices mid(1, 3), giving "ell". A start past the
    // end gives an empty string.
    const int start = intArg(argv[1]);
    if (start < 1)
        raise(Err::InvalidCall);
    int length = -1;
    if (given(argv, argc, 2)) {
        length = intArg(argv[2]);
        if (length < 0)
            raise(Err::InvalidCall);
    }
    if (isNull(argv[0]))
        return Value::null();
    if (argv[0].type == T::String) {
        const QString &s = argv[0].string();
        if (start > s.size())
            return Value::str(QString());
        return Value::str(QStringView(s).mid(start - 1, length).toString());
    }
    const QString s = toStr(argv[0]);
    if (start > s.size())
        return Value::str(QString());
    return Value::str(s.mid(start - 1, length));
}

VBS_BUILTIN(fnInStr)
{
    VBS_UNUSED;
    int start = 1;
    int k = 0;
    // With three or more arguments the first is the start position, and k shifts the string, the
    // search text and the compare mode one slot right. With two arguments the search starts at 1.
    if (argc >= 3) {
        if (isNull(argv[0]))
            raise(Err::InvalidNull);
        start = intArg(argv[0]);
        if (start < 1)
            raise(Err::InvalidCall);
        k = 1;
    }
    const bool text = textMode(argv, argc, k + 2);
    if (isNull(argv[k]) || isNull(argv[k + 1]))
        return Value::null();
    const QString s = toStr(argv[k]);
    const QString find = toStr(argv[k + 1]);
    // The order of these checks matters: InStr("", "") is 0, but InStr(3, "abcdef", "") is 3. A
    // miss returns 0, because indexOf gives -1 and one is added.
    if (s.isEmpty())
        return Value::longValue(0);
    if (find.isEmpty())
        return Value::longValue(start);
    if (start > s.size())
        return Value::longValue(0);
    const int at = s.indexOf(find, start - 1, text ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return Value::longValue(at + 1);
}

VBS_BUILTIN(fnInStrRev)
{
    VBS_UNUSED;
    if (isNull(argv[0]) || isNull(argv[1]))
        return Value::null();
    const QString s = toStr(argv[0]);
    const QString find = toStr(argv[1]);
    // A start of -1, or none given, means the end of the string. An empty search text returns the
    // start before the range check is made.
    int start = given(argv, argc, 2) ? intArg(argv[2]) : -1;
    if (start == 0 || start < -1)
        raise(Err::InvalidCall);
    const bool text = textMode(argv, argc, 3);
    if (start == -1)
        start = int(s.size());
    if (find.isEmpty())
        return Value::longValue(start);
    if (start > s.size())
        return Value::longValue(0);
    // The match must end at or before `start`.
    const int from = start - int(find.size());
    if (from < 0)
        return Value::longValue(0);
    const int at = s.lastIndexOf(find, from, text ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return Value::longValue(at + 1);
}

VBS_BUILTIN(fnReplace)
{
    VBS_UNUSED;
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2]))
        return Value::null();
    const QString s = toStr(argv[0]);
    const QString find = toStr(argv[1]);
    const QString with = toStr(argv[2]);
    const int start = given(argv, argc, 3) ? intArg(argv[3]) : 1;
    // A count of -1 means replace every match. The text before start is dropped, so
    // Replace("abcabc", "a", "x", 3) gives "cxbc".
    const int count = given(argv, argc, 4) ? intArg(argv[4]) : -1;
    if (start < 1 || count < -1)
        raise(Err::InvalidCall);
    const Qt::CaseSensitivity cs = textMode(argv, argc, 5) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (start > s.size())
        return Value::str(QString());
    // The text before `start` is not part of the result.
    const QString rest = s.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return Value::str(rest);
    QString out;
    int pos = 0;
    int done = 0;
    ResultGuard guard;
    while (count < 0 || done < count) {
        // The search resumes after each match, so replacement text is never searched again. The
        // guard is given the length the result will reach before each append.
        const int at = rest.indexOf(find, pos, cs);
        if (at < 0)
            break;
        guard.growString(out.size() + (at - pos) + with.size());
        out += QStringView(rest).mid(pos, at - pos);
        out += with;
        pos = at + int(find.size());
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return Value::str(std::move(out));
}

VBS_BUILTIN(fnSplit)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        raise(Err::InvalidNull);
    const QString s = toStr(argv[0]);
    const QString delim = given(argv, argc, 1) ? toStr(argv[1]) : QStringLiteral(" ");
    // A limit of -1 means no limit. A limit of n stops after n-1 splits, so the last piece keeps
    // the rest: Split("a,b,c", ",", 2) gives "a" and "b,c". Empty input, or a limit of 0, gives an
    // empty array. An empty delimiter gives the whole string as the only element.
    const int limit = given(argv, argc, 2) ? intArg(argv[2]) : -1;
    if (limit < -1)
        raise(Err::InvalidCall);
    const Qt::CaseSensitivity cs = textMode(argv, argc, 3) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<Value> parts;
    if (s.isEmpty() || limit == 0)
        return makeArray({});
    if (delim.isEmpty())
        return makeArray({Value::str(s)});
    int pos = 0;
    ResultGuard guard;
    for (;;) {
        if (limit > 0 && int(parts.size()) == limit - 1)
            break;
        const int at = s.indexOf(delim, pos, cs);
        if (at < 0)
            break;
        guard.growList(qsizetype(parts.size()) + 2);
        parts.push_back(Value::str(s.mid(pos, at - pos)));
        pos = at + int(delim.size());
    }
    parts.push_back(Value::str(s.mid(pos)));
    return makeArray(std::move(parts));
}

VBS_BUILTIN(fnJoin)
{
    VBS_UNUSED;
    // The argument must be an array with at most one dimension. A Null element adds no text but
    // still gets its delimiters, so joining 1, Null, 2 with " " gives "1  2".
    if (argv[0].type != T::Array || argv[0].a->dims() > 1)
        raise(Err::TypeMismatch);
    const QString delim = given(argv, argc, 1) ? toStr(argv[1]) : QStringLiteral(" ");
    QString out;
    bool first = true;
    ResultGuard guard;
    for (const Value &v : argv[0].a->items) {
        if (!first) {
            guard.growString(out.size() + delim.size());
            out += delim;
        }
        first = false;
        if (v.type != T::Null) {
            const QString item = toStr(v);
            guard.growString(out.size() + item.size());
            out += item;
        }
    }
    return Value::str(std::move(out));
}

VBS_BUILTIN(fnUCase)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        return Value::null();
    return Value::str(caseMapped(toStr(argv[0]), true));
}

VBS_BUILTIN(fnLCase)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        return Value::null();
    return Value::str(caseMapped(toStr(argv[0]), false));
}

enum class TrimSide { Both, Left, Right };

// Only U+0020 spaces are removed, not tabs or other whitespace. Because from and to meet, a string
// of only spaces becomes empty.
Value trimmed(const Value &v, TrimSide side)
{
    if (isNull(v))
        return Value::null();
    const QString s = toStr(v);
    int from = 0, to = int(s.size());
    if (side != TrimSide::Right)
        while (from < to && s[from] == u' ')
            ++from;
    if (side != TrimSide::Left)
        while (to > from && s[to - 1] == u' ')
            --to;
    return Value::str(s.mid(from, to - from));
}

VBS_BUILTIN(fnTrim)
{
    VBS_UNUSED;
    return trimmed(argv[0], TrimSide::Both);
}
VBS_BUILTIN(fnLTrim)
{
    VBS_UNUSED;
    return trimmed(argv[0], TrimSide::Left);
}
VBS_BUILTIN(fnRTrim)
{
    VBS_UNUSED;
    return trimmed(argv[0], TrimSide::Right);
}

VBS_BUILTIN(fnSpace)
{
    VBS_UNUSED;
    const int n = intArg(argv[0]);
    if (n < 0)
        raise(Err::InvalidCall);
    if (n > kMaxStringLength)
        raise(14);
    // The byte count, two per UTF-16 unit, is computed in 64 bits so that n * 2 cannot overflow
    // int.
    RunClock::reserve(qint64(n) * 2);
    return Value::str(QString(n, u' '));
}

QChar charFromCode(int code)
{
    // Codes 0..255 are decoded as a single Windows-1252 byte. If decoding gives no character, the
    // code itself is used.
    if (code < 0 || code > 255)
        raise(Err::InvalidCall);
    const QString s = TextCodec::fromWindows1252(QByteArray(1, char(code)));
    return s.isEmpty() ? QChar(code) : s[0];
}

VBS_BUILTIN(fnString)
{
    VBS_UNUSED;
    // The count checks come before the Null test. A string uses its first character, and an empty
    // one raises InvalidCall. A number is masked to its low 8 bits first, so String(3, 321) uses
    // code 65 and gives "AAA".
    const int n = intArg(argv[0]);
    if (n < 0)
        raise(Err::InvalidCall);
    if (n > kMaxStringLength)
        raise(14);
    RunClock::reserve(qint64(n) * 2);
    if (isNull(argv[1]))
        return Value::null();
    QChar c;
    if (argv[1].type == T::String) {
        if (argv[1].string().isEmpty())
            raise(Err::InvalidCall);
        c = argv[1].string()[0];
    } else {
        c = charFromCode(intArg(argv[1]) & 0xFF);
    }
    return Value::str(QString(n, c));
}

VBS_BUILTIN(fnStrComp)
{
    VBS_UNUSED;
    if (isNull(argv[0]) || isNull(argv[1]))
        return Value::null();
    const bool text = textMode(argv, argc, 2);
    return Value::integer(compareText(toStr(argv[0]), toStr(argv[1]), text));
}

VBS_BUILTIN(fnStrReverse)
{
    VBS_UNUSED;
    // Unlike most functions here, a Null argument raises InvalidNull instead of returning Null.
    // The string is reversed by UTF-16 units.
    if (isNull(argv[0]))
        raise(Err::InvalidNull);
    QString s = toStr(argv[0]);
    std::reverse(s.begin(), s.end());
    return Value::str(std::move(s));
}

VBS_BUILTIN(fnChr)
{
    VBS_UNUSED;
    return Value::str(QString(charFromCode(intArg(argv[0]))));
}

VBS_BUILTIN(fnChrW)
{
    VBS_UNUSED;
    int code = intArg(argv[0]);
    // Negative codes from -32768 to -1 wrap to 32768..65535, so ChrW(-1) is U+FFFF.
    if (code < -32768 || code > 65535)
        raise(Err::InvalidCall);
    if (code < 0)
        code += 65536;
    return Value::str(QString(QChar(char16_t(code))));
}

VBS_BUILTIN(fnAsc)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        raise(Err::InvalidNull);
    const QString s = toStr(argv[0]);
    if (s.isEmpty())
        raise(Err::InvalidCall);
    // Only the first character is encoded as Windows-1252. If the encoder gives no byte, the
    // result is 63 ('?').
    const QByteArray b = TextCodec::toWindows1252(s.left(1));
    return Value::integer(b.isEmpty() ? int('?') : int(uchar(b[0])));
}

VBS_BUILTIN(fnAscW)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        raise(Err::InvalidNull);
    const QString s = toStr(argv[0]);
    if (s.isEmpty())
        raise(Err::InvalidCall);
    // This mirrors ChrW: units above 32767 are reported as negative, so U+FFFF gives -1.
    const int code = s[0].unicode();
    return Value::integer(code > 32767 ? code - 65536 : code);
}

VBS_BUILTIN(fnFilter)
{
    VBS_UNUSED;
    if (argv[0].type != T::Array)
        raise(Err::TypeMismatch);
    const QString match = toStr(argv[1]);
    // Null elements are compared as empty text, and kept elements are returned as strings. With
    // include false, non-matching elements are kept. An empty match text is found in every
    // element.
    const bool include = given(argv, argc, 2) ? toBool(argv[2]) : true;
    const Qt::CaseSensitivity cs = textMode(argv, argc, 3) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<Value> out;
    ResultGuard guard;
    for (const Value &v : argv[0].a->items) {
        guard.step();
        const QString s = v.type == T::Null ? QString() : toStr(v);
        if (s.contains(match, cs) == include)
            out.push_back(Value::str(s));
    }
    return makeArray(std::move(out));
}

// Escape: letters, digits and "@*_+-./" stay; other characters become %XX or %uXXXX.
VBS_BUILTIN(fnEscape)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        return Value::null();
    const QString s = toStr(argv[0]);
    static const char16_t kHex[] = u"0123456789ABCDEF";
    QString out;
    out.reserve(s.size());
    ResultGuard guard;
    for (const QChar c : s) {
        guard.growString(out.size() + 6); // "%uXXXX" at most
        const char16_t u = c.unicode();
        // The u < 128 test keeps only ASCII letters and digits. So U+00E9 becomes "%E9" and U+20AC
        // becomes "%u20AC".
        if (u < 128 && (c.isLetterOrNumber() || QStringLiteral("@*_+-./").contains(c))) {
            out += c;
        } else if (u < 256) {
            out += u'%';
            out += QChar(kHex[u >> 4]);
            out += QChar(kHex[u & 15]);
        } else {
            out += u'%';
            out += u'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QChar(kHex[(u >> shift) & 15]);
        }
    }
    return Value::str(out);
}

VBS_BUILTIN(fnUnescape)
{
    VBS_UNUSED;
    if (isNull(argv[0]))
        return Value::null();
    const QString s = toStr(argv[0]);
    QString out;
    ResultGuard guard;
    for (int k = 0; k < s.size(); ++k) {
        guard.step();
        bool ok = false;
        // The %uXXXX form is tried before %XX. If the hex does not parse, the '%' is copied as it
        // is and scanning goes on. "%41%u0042" gives "AB".
        if (s[k] == u'%' && k + 5 < s.size() && s[k + 1] == u'u') {
            const int code = s.mid(k + 2, 4).toInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                k += 5;
                continue;
            }
        }
        if (s[k] == u'%' && k + 2 < s.size()) {
            const int code = s.mid(k + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                k += 2;
                continue;
            }
        }
        out += s[k];
    }
    return Value::str(out);
}

const Builtin kStrings[] = {
    {"escape", 1, 1, fnEscape},   {"unescape", 1, 1, fnUnescape},
    {"len", 1, 1, fnLen},         {"left", 2, 2, fnLeft},
    {"right", 2, 2, fnRight},     {"mid", 2, 3, fnMid},
    {"instr", 2, 4, fnInStr},     {"instrrev", 2, 4, fnInStrRev},
    {"replace", 3, 6, fnReplace}, {"split", 1, 4, fnSplit},
    {"join", 1, 2, fnJoin},       {"ucase", 1, 1, fnUCase},
    {"lcase", 1, 1, fnLCase},     {"trim", 1, 1, fnTrim},
    {"ltrim", 1, 1, fnLTrim},     {"rtrim", 1, 1, fnRTrim},
    {"space", 1, 1, fnSpace},     {"string", 2, 2, fnString},
    {"strcomp", 2, 3, fnStrComp}, {"strreverse", 1, 1, fnStrReverse},
    {"chr", 1, 1, fnChr},         {"chrw", 1, 1, fnChrW},
    {"asc", 1, 1, fnAsc},         {"ascw", 1, 1, fnAscW},
    {"filter", 2, 4, fnFilter},
};

} // namespace

void registerStringBuiltins(QHash<QString, const Builtin *> &table)
{
    // These are registered the same way as the misc tables, keyed by lowercase name, and the
    // pointers refer to the static kStrings array.
    for (const Builtin &b : kStrings)
        table.insert(QString::fromLatin1(b.name), &b);
}

} // namespace vbs
