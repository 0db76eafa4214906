/*
 * Writes the editor's file types and verbs into the classes hive through the settings-store calls,
 * then hands the result to the desktop publication. Both RegisterFileTypes and the background
 * variant go through registerInHive. It waits for any running publication, opens one batch,
 * registers the own types, makes three verb passes over the Most Files extensions and commits
 * once. AddExplorerVerbs builds one command and calls AddExplorerVerb for each extension, which
 * either extends the extension's existing type or makes a new one through RegisterFileType. Each
 * writer chains its calls with &&, so it stops at the first failure and keeps what was already
 * written.
 */
#include "core/FileTypes.h"

#include "core/AppState.h"
#include "core/CommandText.h"
#include "core/DesktopIntegration.h"
#include "core/RegistryKeys.h"
#include "platform/Paths.h"
#include "platform/TerminationSignal.h"

#include <QCoreApplication>

namespace Dalvex {

using SettingsStore::Hive;

namespace {

constexpr Hive kClasses = Hive::ClassesRoot;

QString folderOrRunning(const QString &programFolder)
{
    // An empty folder stands for the running program's; only the icon of types made for extensions
    // without one uses this.
    return programFolder.isEmpty() ? Paths::programDirectory() : programFolder;
}

// The editor program with the icon index the type keys carry.
QString editorIcon(const QString &programFolder)
{
    // The ",0" picks the program's first icon: the joined path of the folder and "Dalvex", then
    // ",0".
    return Paths::join({programFolder, FileTypeNames::Editor}) + QStringLiteral(",0");
}

bool isProgramExtension(const QString &ext)
{
    static const QStringList programs = {QStringLiteral("exe"), QStringLiteral("scr"), QStringLiteral("pif"),
                                         QStringLiteral("com"), QStringLiteral("bat")};
    // Compared in lower case, so "EXE" and "Bat" count too.
    return programs.contains(ext.toLower());
}

} // namespace

const QList<OwnFileType> &OwnFileTypes()
{
    static const QList<OwnFileType> types = {
        {QStringLiteral("luk"), QStringLiteral("QuorbelEditor2.Lookup")},
        {QStringLiteral("qel2"), QStringLiteral("QuorbelEditor2.Language")},
        {QStringLiteral("con"), QStringLiteral("QuorbelEditor2.ConsoleScript")},
    };
    return types;
}

QString FileTypeIdentifier(const QString &ext)
{
    return GetRegString(kClasses, QLatin1Char('.') + ext, QString(), QString());
}

QString VerbKey(const QString &caption)
{
    // "Edit With Quorbel Editor" gives "Edit_With_Quorbel_Editor"; when OverwriteAll gives no
    // result, the caption is used as it stands.
    return OverwriteAll(caption, QStringLiteral(" "), QStringLiteral("_")).value_or(caption);
}

QStringList ExplorerExtensions(const QString &mostFilesFilter)
{
    QString list = mostFilesFilter;
    // remove takes out every occurrence wherever it stands: "Most Files|*.txt;*.ini" becomes
    // "txt;ini", then ["txt", "ini"].
    list.remove(QStringLiteral("Most Files|"));
    list.remove(QStringLiteral("*."));
    // Splitting an empty string would give one empty extension; an empty filter gives none
    // instead.
    if (list.isEmpty())
        return {};
    return list.split(QLatin1Char(';'));
}

QString VerbCommand(const QString &programPath)
{
    return QuoteArgument(programPath) + QLatin1Char(' ') + QuoteArgument(QStringLiteral("%1"));
}

bool SetShellNew(const QString &ext, bool enable)
{
    const QString key = QLatin1Char('.') + ext + QStringLiteral("\\ShellNew");
    if (!enable)
        return DeleteRegKey(kClasses, key);
    return SetRegString(kClasses, key, QString(), QStringLiteral("NullFile"), QString());
}

bool SetQuickView(const QString &ext, bool enable)
{
    QString type = FileTypeIdentifier(ext);
    // An extension without a type still gets the key: "txt" falls back to "txtfile".
    if (type.isEmpty())
        type = ext + QStringLiteral("file");
    const QString key = type + QStringLiteral("\\QuickView");
    if (!enable)
        return DeleteRegKey(kClasses, key);
    return SetRegString(kClasses, key, QString(), QString(), QStringLiteral("*"));
}

bool RegisterFileType(const QString &ext, const QString &identifier, const QString &iconPath, const QString &caption,
                      const QString &command, std::optional<bool> newFile, std::optional<bool> quickView)
{
    QString type = FileTypeIdentifier(ext);
    if (type.isEmpty())
        type = identifier;
    const QString verb = VerbKey(caption);
    const QString extKey = QLatin1Char('.') + ext;
    const QString shell = type + QStringLiteral("\\Shell");
    const QString verbPath = shell + QLatin1Char('\\') + verb;

    // All keys are made before any value is written; the chain stops at the first key that cannot
    // be made and skips every write after it.
    bool ok = CreateRegKey(kClasses, extKey) && CreateRegKey(kClasses, type)
              && CreateRegKey(kClasses, type, QStringLiteral("DefaultIcon")) && CreateRegKey(kClasses, shell)
              && CreateRegKey(kClasses, verbPath) && CreateRegKey(kClasses, verbPath, QStringLiteral("command"));
    ok = ok && SetRegString(kClasses, extKey, QString(), QString(), type)
         && SetRegString(kClasses, type, QString(), QString(), identifier)
         && SetRegString(kClasses, type, QStringLiteral("DefaultIcon"), QString(), iconPath)
         && SetRegString(kClasses, shell, QString(), QString(), verb)
         && SetRegString(kClasses, verbPath, QString(), QString(), QLatin1Char('&') + caption)
         && SetRegString(kClasses, verbPath, QStringLiteral("command"), QString(), command);
    // An unset optional leaves the entry as it is; a given one is applied only when everything
    // before it succeeded.
    if (ok && newFile)
        ok = SetShellNew(ext, *newFile);
    if (ok && quickView)
        ok = SetQuickView(ext, *quickView);
    return ok;
}

bool AddExplorerVerb(const QString &ext, const QString &caption, const QString &command, bool makeDefault,
                     const QString &programFolder)
{
    const QString verb = VerbKey(caption);
    const QString type = FileTypeIdentifier(ext);
    if (!type.isEmpty()) {
        const QString shell = type + QStringLiteral("\\Shell");
        const QString verbPath = shell + QLatin1Char('\\') + verb;
        bool ok = CreateRegKey(kClasses, verbPath) && CreateRegKey(kClasses, verbPath, QStringLiteral("command"))
                  && SetRegString(kClasses, verbPath, QStringLiteral("command"), QString(), command)
                  && SetRegString(kClasses, verbPath, QString(), QString(), QLatin1Char('&') + caption);
        if (ok && makeDefault)
            ok = SetRegString(kClasses, shell, QString(), QString(), verb);
        return ok;
    }
    if (!isProgramExtension(ext)) {
        // The verb becomes the new type's default action; RegisterFileType's result is dropped and
        // the call answers false either way.
        RegisterFileType(ext, QStringLiteral("QuorbelEditor2.") + ext.toUpper() + QStringLiteral(".File"),
                         editorIcon(folderOrRunning(programFolder)), caption, command);
    }
    return false;
}

void AddExplorerVerbs(const QString &extList, const QString &caption, const QString &programPath,
                      const QString &programFolder)
{
    const QString command = VerbCommand(programPath);
    for (const QString &ext : extList.split(QLatin1Char(';'))) {
        // Asked to end: the rest waits for the next start (the types written
        // so far are whole, and the hive is written once, at the batch's end).
        if (TerminationSignal::requested())
            return;
        // An empty part (a list that ends in ";") names no extension.
        if (!ext.isEmpty())
            AddExplorerVerb(ext, caption, command, false, programFolder);
    }
}

void RegisterFileTypes(const FileFilters &filters)
{
    RegisterFileTypes(filters, Paths::programDirectory());
}

namespace {

// The types and verbs in the classes hive; the hive file is written once.
void registerInHive(const QString &mostFilesFilter, const QString &programFolder)
{
    // A publication on the worker reads the hive's state as it was: it ends first.
    WaitForBackgroundPublication();
    // Hundreds of values on a first run: the hive file is written once, at the end.
    SettingsStore::Batch batch(kClasses);

    const QString launcher = Paths::join({programFolder, FileTypeNames::Launcher});
    // The launcher's path is quoted here too: unquoted, a program folder with a
    // blank in its name would split the command at that blank.
    const QString ownCommand = VerbCommand(launcher);
    // Each own type gets the Quorbel verb as its default action, opening through the launcher,
    // with the editor's icon.
    for (const OwnFileType &own : OwnFileTypes())
        RegisterFileType(own.ext, own.identifier, editorIcon(programFolder), FileTypeNames::EditWithQuorbel,
                         ownCommand);

    // Joined again with ";" because AddExplorerVerbs splits its list itself.
    const QString extList = ExplorerExtensions(mostFilesFilter).join(QLatin1Char(';'));
    // The Quorbel pass runs first, so a type it creates for an extension that had none carries the
    // Quorbel verb as its default action; the other passes never set a default.
    AddExplorerVerbs(extList, FileTypeNames::EditWithQuorbel, launcher, programFolder);
    AddExplorerVerbs(extList, FileTypeNames::EditWithZelquin,
                     Paths::join({programFolder, FileTypeNames::SiblingEditor}), programFolder);
    AddExplorerVerbs(extList, FileTypeNames::EditWithBinary, Paths::join({programFolder, FileTypeNames::BinaryEditor}),
                     programFolder);
    // Also reached after a termination request made the passes return early, so what was written
    // up to then is saved.
    batch.commit();
}

} // namespace

void RegisterFileTypes(const FileFilters &filters, const QString &programFolder)
{
    // Lets queued events run before the long registration; the guard keeps the function callable
    // when no application object exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    registerInHive(filters.MostFiles, programFolder);
    PublishFileTypesToDesktop(programFolder);
}

void RegisterFileTypesInBackground(const FileFilters &filters, const QString &programFolder,
                                   std::function<void(bool)> done)
{
    // The hive part still runs on the caller's thread; only the publication, with done, goes to
    // the worker.
    registerInHive(filters.MostFiles, programFolder);
    PublishFileTypesInBackground(programFolder, std::move(done));
}

} // namespace Dalvex
