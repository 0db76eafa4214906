/*
 * Runs one script file from the command line and turns its outcome into a process exit code. Two
 * host objects are added: WScript for Echo, Quit and the script's names, and VbsCheck, whose
 * Assert and AssertEqual can be called without a prefix and count failures. Comment lines such as
 * `' vbsrun-timeout: 500` choose a time-out, a fixed Now, or an error text the run is expected to
 * end with. The top-level code runs first, then Main if it exists; errors and failed checks go to
 * `err` and make the exit code 1.
 */
#include "vbscript/ScriptRunner.h"

#include "platform/TextCodec.h"
#include "vbscript/Coerce.h"
#include "vbscript/QtBridge.h"
#include "vbscript/ScriptError.h"
#include "vbscript/ScriptBridge.h"
#include "vbscript/ScriptControl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// A value as the script itself would write it ("True", "1.5", "12/14/2026").
bool scriptText(const QVariant &v, QString &text)
{
    try {
        // Converting through the engine's own value type makes Echo print values the way the
        // script's string conversion does; Null and a left-out argument print as empty text.
        const vbs::Value value = vbs::fromVariant(v);
        text = value.type == vbs::T::Null || value.type == vbs::T::Missing ? QString() : vbs::toStr(value);
        return true;
    } catch (const vbs::ScriptError &e) {
        // The conversion error goes back to the script as a run-time error; false tells the caller
        // to stop.
        ScriptBridge::raiseError(e.number, e.description);
        return false;
    }
}

QString describe(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("Empty");
    if (ScriptBridge::isNull(v))
        return QStringLiteral("Null");
    if (v.metaType().id() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant &item : v.toList())
            parts << describe(item);
        // Lists nest: a list holding 1 and "a" reads "(1 [int], a [QString])".
        return u'(' + parts.join(QStringLiteral(", ")) + u')';
    }
    return QStringLiteral("%1 [%2]").arg(v.toString(), QString::fromLatin1(v.typeName()));
}

// WScript: output and the end of the run.
class WScriptObject : public QObject, public ScriptBridge::DynamicObject
{
public:
    // Only a reference to `out` is kept, so the stream must outlive this object.
    WScriptObject(const QString &path, QTextStream &out) : m_path(path), m_out(out) {}
    // Set by Quit; runScriptFile returns it only when the run was stopped.
    int exitCode = 0;

    bool hasScriptMember(const QString &name) const override
    {
        // The engine passes names in lower case, so the list is in lower case too.
        static const QStringList names = {QStringLiteral("echo"), QStringLiteral("quit"), QStringLiteral("scriptname"),
                                          QStringLiteral("scriptfullname")};
        return names.contains(name);
    }

    bool invokeScriptMember(const QString &name, QVariantList &args, ScriptBridge::Access, const QVariant &,
                            QVariant &result) override
    {
        if (name == QLatin1String("echo")) {
            QStringList parts;
            for (const QVariant &v : args) {
                QString text;
                if (!scriptText(v, text))
                    return true;
                parts << text;
            }
            m_out << parts.join(u' ') << '\n';
            // Flushed at once so Echo output and failure lines on `err` appear in the order they
            // happen.
            m_out.flush();
        } else if (name == QLatin1String("quit")) {
            // Quit with no argument or a left-out one exits with 0. stopScript ends the script
            // once this member returns, and nothing in the script can catch that.
            exitCode = args.isEmpty() || ScriptBridge::isMissing(args[0]) ? 0 : args[0].toInt();
            ScriptBridge::stopScript();
        } else if (name == QLatin1String("scriptname")) {
            result = QFileInfo(m_path).fileName();
        } else {
            result = QFileInfo(m_path).absoluteFilePath();
        }
        return true;
    }

private:
    QString m_path;
    QTextStream &m_out;
};

// Assert and AssertEqual, callable without a prefix.
class CheckObject : public QObject, public ScriptBridge::DynamicObject
{
public:
    explicit CheckObject(QTextStream &err) : m_err(err) {}
    // Any failure makes runScriptFile return 1, even when the script itself ran without error.
    int failures = 0;

    bool hasScriptMember(const QString &name) const override
    {
        return name == QLatin1String("assert") || name == QLatin1String("assertequal");
    }

    bool invokeScriptMember(const QString &name, QVariantList &args, ScriptBridge::Access, const QVariant &,
                            QVariant &) override
    {
        if (name == QLatin1String("assert")) {
            if (args.size() < 1) {
                // Error 450: too few arguments for Assert.
                ScriptBridge::raiseError(450, QString());
                return true;
            }
            const QString label = args.size() > 1 ? args[1].toString() : QString();
            if (!args[0].toBool())
                fail(label, QStringLiteral("condition is false"));
            return true;
        }
        if (args.size() < 2) {
            ScriptBridge::raiseError(450, QString());
            return true;
        }
        const QString label = args.size() > 2 ? args[2].toString() : QString();
        const QVariant &actual = args[0], &expected = args[1];
        // The check is strict: 1 (int) against 1.0 (double) fails on the type, even though the
        // script's = would call them equal.
        const bool sameType = actual.metaType() == expected.metaType();
        if (!sameType || actual != expected)
            fail(label, QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected)));
        return true;
    }

private:
    void fail(const QString &label, const QString &detail)
    {
        ++failures;
        m_err << "FAIL " << label << ": " << detail << '\n';
        m_err.flush();
    }

    QTextStream &m_err;
};

// Finds the first line of the form `' vbsrun-<name>: value`; MultilineOption lets ^ and $ match at
// each line, and the lazy capture drops trailing blanks, so "' vbsrun-timeout: 500  " gives "500".
// Returns an empty string when no such line exists.
QString directive(const QString &code, const QString &name)
{
    const QRegularExpression re(QStringLiteral("^'\\s*vbsrun-%1:\\s*(.*?)\\s*$").arg(name),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(code);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

int runScriptFile(const QString &path, QTextStream &out, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << path << ": cannot read the file\n";
        // An unreadable file fails before any control exists.
        return 1;
    }
    const QString code = TextCodec::decodeText(file.readAll());
    const QString fileName = QFileInfo(path).fileName();

    ScriptControl control;
    WScriptObject wscript(path, out);
    CheckObject checks(err);
    // A file runs to its end however busy the machine is, unless it asks for
    // a time-out of its own.
    control.setTimeout(-1);
    if (const QString t = directive(code, QStringLiteral("timeout")); !t.isEmpty())
        control.setTimeout(t.toInt());
    // A value that is not an ISO date parses to an invalid QDateTime, which leaves Now on the real
    // clock.
    if (const QString now = directive(code, QStringLiteral("now")); !now.isEmpty())
        control.setFixedNow(QDateTime::fromString(now, Qt::ISODate));
    const QString expected = directive(code, QStringLiteral("expect"));

    control.addObject(QStringLiteral("WScript"), &wscript, false);
    // VbsCheck's members are global, so a script writes Assert x directly; WScript must always be
    // written with its prefix.
    control.addObject(QStringLiteral("VbsCheck"), &checks, true);

    bool ok = control.addCode(code);
    // Main is optional and runs only when the top-level code succeeded.
    if (ok && control.hasProcedure(QStringLiteral("main")))
        ok = control.run(QStringLiteral("main"));

    QString report;
    // A time-out reports "name: timed out"; a run ended by Quit reports nothing; any other failure
    // reads like "t.vbs(3, 5) Type mismatch".
    if (!ok && control.lastRunTimedOut()) {
        report = QStringLiteral("%1: timed out").arg(fileName);
    } else if (!ok && !control.lastRunStopped()) {
        const ScriptControl::ErrorInfo &e = control.error();
        report = QStringLiteral("%1(%2, %3) %4").arg(fileName).arg(e.line).arg(e.column).arg(e.description);
    }
    if (!report.isEmpty())
        err << report << '\n';
    err.flush();
    out.flush();

    if (!expected.isEmpty()) {
        // With an expect line, the file passes only if an error report contains that text and no
        // check failed; a run that ends without error therefore fails, because its report is
        // empty.
        if (report.contains(expected) && checks.failures == 0)
            return 0;
        err << fileName << ": expected an error holding \"" << expected << "\"\n";
        return 1;
    }
    if (!report.isEmpty() || checks.failures > 0)
        return 1;
    // Quit's code counts only when Quit ended the run; a script that simply finishes exits with 0.
    return control.lastRunStopped() ? wscript.exitCode : 0;
}
