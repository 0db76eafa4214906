/*
 * Builds the text of a shared-MIME-info package and of desktop entries, and writes them under the
 * user's data folder. Every write goes through writeIfChanged, which reports whether the bytes
 * were new; only a real change, or for MIME a missing cache, runs the matching cache tool through
 * runCacheTool. The Exec value is built in two layers: execArgument quotes the program by the Exec
 * rules, then escapeValue applies the file's string escapes on top.
 */
#include "platform/DesktopFiles.h"

#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/ShellActions.h"
#include "platform/WholeFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QXmlStreamWriter>

namespace DesktopFiles {

namespace {

// How long a waiting call lets a cache tool run before killing it: 30 seconds.
constexpr int kToolTimeoutMs = 30000;

// Characters that make an Exec argument need quotes.
const QString kReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// Runs one of the desktop's cache tools on a folder of ours, with an argument
// list; a missing tool is no failure (the desktop then reads the files itself).
// Called from a running event loop or a worker thread (the editor publishing
// its types once its window stands) the tool runs on its own and the caller
// goes on; otherwise the call waits for it.
void runCacheTool(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    const bool worker = app && QThread::currentThread() != app->thread();
    // A loop level above zero means the call comes from inside a running event loop, where waiting
    // on the tool would stall the program.
    if (worker || QThread::currentThread()->loopLevel() > 0) {
        ShellActions::startProgram(program, {folder}, QString(), nullptr, ShellActions::Streams::Discarded);
        return;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({folder});
    // All three streams go to the null device, so the tool neither waits for input nor fills a
    // pipe nobody reads.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return;
    // A tool still running after the timeout is killed, and the second wait reaps it before the
    // QProcess goes out of scope.
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

QString dataHome()
{
    const QString fromEnv = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the base-directory rules ask, and the home folder's
    // .local/share is used instead.
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv))
        return QDir::cleanPath(fromEnv);
    return Paths::join({QDir::homePath(), QStringLiteral(".local/share")});
}

QString applicationsFolder()
{
    return Paths::join({dataHome(), QStringLiteral("applications")});
}

QString mimeFolder()
{
    return Paths::join({dataHome(), QStringLiteral("mime")});
}

QByteArray mimePackageText(const QList<MimeTypeDefinition> &types)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    for (const MimeTypeDefinition &type : types) {
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), type.name);
        xml.writeTextElement(QStringLiteral("comment"), type.comment);
        // An empty icon or parent type is left out rather than written as an empty attribute.
        if (!type.genericIcon.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("generic-icon"));
            xml.writeAttribute(QStringLiteral("name"), type.genericIcon);
        }
        for (const QString &glob : type.globs) {
            xml.writeEmptyElement(QStringLiteral("glob"));
            xml.writeAttribute(QStringLiteral("pattern"), glob);
        }
        if (!type.subClassOf.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("sub-class-of"));
            xml.writeAttribute(QStringLiteral("type"), type.subClassOf);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString execArgument(const QString &argument, bool alwaysQuote)
{
    // An empty argument is always quoted so it still counts as one argument. With alwaysQuote
    // false, "a$b%" has the reserved "$", so it becomes a\$b%% inside double quotes: the "$"
    // escaped, the "%" doubled.
    bool needsQuotes = alwaysQuote || argument.isEmpty();
    for (QChar ch : argument)
        needsQuotes = needsQuotes || kReservedInExec.contains(ch);
    QString out;
    out.reserve(argument.size() + 2);
    if (needsQuotes)
        out += QLatin1Char('"');
    for (QChar ch : argument) {
        if (needsQuotes
            && (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') || ch == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        // The doubling happens with or without quotes, since "%" starts a field code anywhere on
        // the Exec line.
        if (ch == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += ch;
    }
    if (needsQuotes)
        out += QLatin1Char('"');
    return out;
}

QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        switch (ch.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        // Only a leading blank needs the \s escape: " a b" becomes "\sa b".
        case ' ': out += i == 0 ? QStringLiteral("\\s") : QStringLiteral(" "); break;
        default: out += ch;
        }
    }
    return out;
}

QByteArray desktopEntryText(const DesktopEntry &entry)
{
    QString text;
    auto line = [&text](const char *key, const QString &value) {
        text += QLatin1String(key) + QLatin1Char('=') + value + QLatin1Char('\n');
    };
    text += QStringLiteral("[Desktop Entry]\n");
    line("Type", QStringLiteral("Application"));
    // The newest version the desktop's own validator (desktop-file-utils 0.26) knows.
    line("Version", QStringLiteral("1.4"));
    line("Name", escapeValue(entry.name));
    // The quoted program is escaped again for the file, so a "\$" from execArgument is written
    // with its backslash doubled; " %f" is added after execArgument, so its "%" stays single.
    line("Exec", escapeValue(execArgument(entry.program)) + QStringLiteral(" %f"));
    // TryExec takes the bare path, unquoted, since it is a plain string value rather than a
    // command line.
    line("TryExec", escapeValue(entry.program));
    if (!entry.icon.isEmpty())
        line("Icon", escapeValue(entry.icon));
    line("Terminal", QStringLiteral("false"));
    // NoDisplay and Hidden are written only when true; leaving them out means false.
    if (entry.noDisplay)
        line("NoDisplay", QStringLiteral("true"));
    if (entry.hidden)
        line("Hidden", QStringLiteral("true"));
    if (!entry.mimeTypes.isEmpty()) {
        QString list;
        for (const QString &type : entry.mimeTypes)
            list += escapeValue(type) + QLatin1Char(';');
        line("MimeType", list);
    }
    return text.toUtf8();
}

WriteResult writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile current;
    if (RegularFile::open(current, path, QIODevice::ReadOnly)) {
        // Comparing sizes first skips reading a file that cannot match; equal bytes return
        // Unchanged without touching the file.
        if (current.size() == bytes.size() && current.readAll() == bytes)
            return WriteResult::Unchanged;
        current.close();
    }
    // A file that cannot be opened for reading is treated as needing a write; the parent folders
    // are made and RegularFile::mayReplace must agree before anything is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !RegularFile::mayReplace(path))
        return WriteResult::Failed;
    return WholeFileWriter::writeFile(path, bytes) ? WriteResult::Written : WriteResult::Failed;
}

bool publishMimePackage(const QString &packageName, const QList<MimeTypeDefinition> &types)
{
    const QString folder = mimeFolder();
    const QString package = Paths::join({folder, QStringLiteral("packages"), packageName + QStringLiteral(".xml")});
    const WriteResult result = writeIfChanged(package, mimePackageText(types));
    if (result == WriteResult::Failed)
        return false;
    // The tool also runs when the package is unchanged but mime.cache is missing, so a deleted
    // cache is rebuilt on the next publish.
    if (result == WriteResult::Written || !QFileInfo::exists(Paths::join({folder, QStringLiteral("mime.cache")})))
        runCacheTool(QStringLiteral("update-mime-database"), folder);
    return true;
}

bool publishDesktopEntries(const QList<DesktopEntry> &entries, const QStringList &withdrawn, bool *changed)
{
    const QString folder = applicationsFolder();
    bool ok = true;
    bool anyChange = false;
    for (const DesktopEntry &entry : entries) {
        const WriteResult result = writeIfChanged(Paths::join({folder, entry.fileName}), desktopEntryText(entry));
        // writeIfChanged runs before the &&, so one failed entry does not stop the rest from being
        // written.
        ok = ok && result != WriteResult::Failed;
        anyChange = anyChange || result == WriteResult::Written;
    }
    for (const QString &fileName : withdrawn) {
        const QString path = Paths::join({folder, fileName});
        if (QFileInfo::exists(path)) {
            // The removal comes first so it still runs after an earlier failure; a failed removal
            // makes the result false and still counts as a change.
            ok = QFile::remove(path) && ok;
            anyChange = true;
        }
    }
    // One tool run covers all entries and removals together; with nothing changed, no tool runs.
    if (anyChange)
        runCacheTool(QStringLiteral("update-desktop-database"), folder);
    // changed may be null when the caller does not ask.
    if (changed)
        *changed = anyChange;
    return ok;
}

} // namespace DesktopFiles
