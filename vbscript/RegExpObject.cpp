#include "vbscript/RegExpObject.h"

#include "vbscript/Coerce.h"
#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"
#include "vbscript/StackGuard.h"

namespace vbs {

namespace {

constexpr int kOutOfMemory = 7;
constexpr int kOutOfStringSpace = 14;
// A match costs an object with its text and groups: a collection holds at
// most 1 Mi of them.
constexpr qsizetype kMaxMatches = qsizetype(1) << 20;
constexpr qsizetype kStepsBetweenChecks = 1024;
// The regular expression library compiles a pattern by recursion, a level
// per group; at its deepest (250 groups, its own limit) it takes about
// 190 KiB of stack. A pattern is compiled only with this much left.
constexpr size_t kStackForPatterns = 320 * 1024;

// The library gives up a search that takes too many steps (the pattern
// backtracks without end on this text) or too much memory; it then answers
// neither match nor no match. The script gets error 28 "Out of stack space",
// the engine's error for work that ran out of room, never a wrong answer.
void requireAnswer(bool answered)
{
    if (!answered)
        raise(Err::OutOfStack);
}

// Before a result grows to `length`, at its `step`th match.
void checkResult(qsizetype length, qsizetype step)
{
    if (length > kMaxStringLength)
        raise(kOutOfStringSpace);
    if (step % kStepsBetweenChecks == 0)
        RunClock::checkLimits();
}

QString textArg(Arg *args, int argc, int k)
{
    if (k >= argc)
        raise(Err::ArgumentNotOptional);
    const Value &v = args[k].v->deref();
    return v.type == T::Null ? QString() : toStr(v);
}

} // namespace

QRegularExpression RegExpObject::compiled() const
{
    requireStack(kStackForPatterns);
    QRegularExpression::PatternOptions options;
    if (m_ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (m_multiline)
        options |= QRegularExpression::MultilineOption;
    QRegularExpression re(m_pattern, options);
    if (!re.isValid())
        raise(5017, QStringLiteral("Syntax error in regular expression"));
    return re;
}

// "$1".."$99", "$&" (the match), "$`" (before), "$'" (after) and "$$".
QString RegExpObject::replace(const QString &subject, const QString &replacement) const
{
    const QRegularExpression re = compiled();
    QString out;
    int last = 0;
    auto it = re.globalMatch(subject);
    qsizetype steps = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        checkResult(out.size() + (m.capturedStart() - last), ++steps);
        out += QStringView(subject).mid(last, m.capturedStart() - last);
        for (int k = 0; k < replacement.size(); ++k) {
            if (out.size() > kMaxStringLength)
                raise(kOutOfStringSpace);
            const QChar c = replacement[k];
            if (c != u'$' || k + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            const QChar n = replacement[k + 1];
            if (n == u'$') {
                out += u'$';
                ++k;
            } else if (n == u'&') {
                out += m.captured(0);
                ++k;
            } else if (n == u'`') {
                out += subject.left(m.capturedStart());
                ++k;
            } else if (n == u'\'') {
                out += subject.mid(m.capturedEnd());
                ++k;
            } else if (n.isDigit()) {
                int group = n.digitValue();
                int used = 1;
                if (k + 2 < replacement.size() && replacement[k + 2].isDigit()
                    && group * 10 + replacement[k + 2].digitValue() <= re.captureCount()) {
                    group = group * 10 + replacement[k + 2].digitValue();
                    used = 2;
                }
                if (group >= 1 && group <= re.captureCount()) {
                    out += m.captured(group);
                    k += used;
                } else {
                    out += c;
                }
            } else {
                out += c;
            }
        }
        last = int(m.capturedEnd());
        if (!m_global)
            break;
    }
    // The iterator has looked for the match after the last one taken.
    requireAnswer((!m_global && steps > 0) || it.isValid());
    checkResult(out.size() + (subject.size() - last), steps);
    out += QStringView(subject).mid(last);
    return out;
}

Value RegExpObject::invoke(const QString &name, Arg *args, int argc, Access access, const Value *assigned)
{
    const bool put = access == Access::Let || access == Access::Set;
    if (name == QLatin1String("pattern")) {
        if (put)
            m_pattern = toStr(*assigned);
        return put ? Value() : Value::str(m_pattern);
    }
    if (name == QLatin1String("ignorecase") || name == QLatin1String("global") || name == QLatin1String("multiline")) {
        bool &flag = name == QLatin1String("ignorecase") ? m_ignoreCase
                     : name == QLatin1String("global")   ? m_global
                                                         : m_multiline;
        if (put)
            flag = toBool(*assigned);
        return put ? Value() : Value::boolean(flag);
    }
    if (put)
        raise(Err::NoSuchMember);
    if (name == QLatin1String("test")) {
        const QRegularExpressionMatch m = compiled().match(textArg(args, argc, 0));
        requireAnswer(m.isValid());
        return Value::boolean(m.hasMatch());
    }
    if (name == QLatin1String("replace"))
        return Value::str(replace(textArg(args, argc, 0), textArg(args, argc, 1)));
    if (name == QLatin1String("execute")) {
        const QString subject = textArg(args, argc, 0);
        std::vector<Value> matches;
        auto it = compiled().globalMatch(subject);
        while (it.hasNext()) {
            if (qsizetype(matches.size()) >= kMaxMatches)
                raise(kOutOfMemory);
            if (matches.size() % kStepsBetweenChecks == 0)
                RunClock::checkLimits();
            matches.push_back(Value::object(new RegExpMatch(it.next())));
            if (!m_global)
                break;
        }
        // The iterator has looked for the match after the last one taken.
        requireAnswer((!m_global && !matches.empty()) || it.isValid());
        return Value::object(new ValueList(QStringLiteral("IMatchCollection2"), std::move(matches)));
    }
    raise(Err::NoSuchMember);
}

RegExpMatch::RegExpMatch(const QRegularExpressionMatch &m) : m_value(m.captured(0)), m_index(int(m.capturedStart()))
{
    for (int g = 1; g <= m.lastCapturedIndex(); ++g)
        m_groups.push_back(m.capturedStart(g) < 0 ? Value() : Value::str(m.captured(g)));
}

Value RegExpMatch::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *)
{
    if (access == Access::Let || access == Access::Set)
        raise(Err::NoSuchMember);
    if (lowerName.isEmpty() || lowerName == QLatin1String("value"))
        return Value::str(m_value);
    if (lowerName == QLatin1String("firstindex"))
        return Value::longValue(m_index);
    if (lowerName == QLatin1String("length"))
        return Value::longValue(int32_t(m_value.size()));
    if (lowerName == QLatin1String("submatches")) {
        Value list = Value::object(new ValueList(QStringLiteral("ISubMatches"), m_groups));
        if (argc == 0)
            return list;
        return list.o->invoke(QString(), args, argc, Access::Get, nullptr); // SubMatches(i)
    }
    raise(Err::NoSuchMember);
}

Value ValueList::invoke(const QString &lowerName, Arg *args, int argc, Access access, const Value *)
{
    if (access == Access::Let || access == Access::Set)
        raise(Err::NoSuchMember);
    if (lowerName == QLatin1String("count"))
        return Value::longValue(int32_t(m_items.size()));
    if (lowerName.isEmpty() || lowerName == QLatin1String("item")) {
        if (argc != 1)
            raise(Err::WrongArguments);
        const int k = toLong(*args[0].v);
        if (k < 0 || k >= int(m_items.size()))
            raise(Err::InvalidCall);
        return m_items[size_t(k)];
    }
    raise(Err::NoSuchMember);
}

bool ValueList::elements(std::vector<Value> &out)
{
    out.insert(out.end(), m_items.begin(), m_items.end());
    return true;
}

} // namespace vbs
