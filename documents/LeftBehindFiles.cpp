#include "documents/LeftBehindFiles.h"

#include "core/TextFiles.h"
#include "documents/AutosaveCopyRemover.h"
#include "documents/AutosavePlaces.h"
#include "documents/AutosaveState.h"
#include "documents/DocumentOpen.h"
#include "documents/InterruptedSave.h"
#include "platform/DialogSeam.h"
#include "platform/FolderEntries.h"
#include "platform/ListedFileName.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dalvex {

namespace LeftBehindFiles {

namespace {

const QString kCopyEnding = QStringLiteral(".auto");
const QString kWorkingFileEnding = QStringLiteral(".tmp");
// A line after a file's name that gives the identities the file may have
// (device, inode, birth time): the file written, or the new one about to
// take its name. Names are whole paths, so no name begins so.
const QByteArray kIdentitiesLead = QByteArrayLiteral("=");

// A file noted, with the identities of the files the editor wrote by its
// name (none known for a line of an older list).
struct Noted {
    QString path;
    QList<QByteArray> identities;
};

// The list as read from its file, kept for the program folder it was read from.
struct NotedFiles {
    QString listPath;
    QList<Noted> files;
};

NotedFiles &cache()
{
    static NotedFiles files;
    return files;
}

qsizetype indexOf(const QList<Noted> &files, const QString &path)
{
    for (qsizetype at = 0; at < files.size(); ++at) {
        if (files.at(at).path == path)
            return at;
    }
    return -1;
}

QList<Noted> &loaded()
{
    NotedFiles &files = cache();
    const QString path = listPath();
    if (files.listPath != path) {
        files.listPath = path;
        files.files.clear();
        QFile list(path);
        if (list.open(QIODevice::ReadOnly)) {
            qsizetype current = -1;
            for (QByteArray line : list.readAll().split('\n')) {
                line.replace('\r', QByteArray());
                // The identities belong to the name on the line before.
                if (line.startsWith(kIdentitiesLead)) {
                    if (current >= 0)
                        files.files[current].identities = line.mid(kIdentitiesLead.size()).split(',');
                    continue;
                }
                // Names keep their bytes, also those that are not UTF-8 and
                // line breaks: the files are removed by these names. A line
                // that names no whole path (of a list damaged, or one that a
                // line break split when names were written as they are)
                // names nothing.
                const std::optional<QString> name = ListedFileName::path(line);
                if (!name) {
                    current = -1;
                    continue;
                }
                current = indexOf(files.files, *name);
                if (current < 0) {
                    files.files.append({*name, {}});
                    current = files.files.size() - 1;
                }
            }
        }
    }
    return files.files;
}

// Writes the list; false (with the reason) when it could not be written.
bool store(const QList<Noted> &files, QString *why = nullptr)
{
    if (files.isEmpty()) {
        QFile::remove(listPath());
        return true;
    }
    QByteArray text;
    for (const Noted &file : files) {
        text += ListedFileName::line(file.path) + "\r\n";
        if (!file.identities.isEmpty())
            text += kIdentitiesLead + file.identities.join(',') + "\r\n";
    }
    // The program folder may have been deleted while the editor ran.
    return ProgramFolder::remake(QStringLiteral("temp/autosave"), why) && WriteFileAtomically(listPath(), text, why);
}

// Replaces the list with `files` where that can be written; the list stays
// as it was where not.
bool change(const QList<Noted> &files, QString *why)
{
    if (!store(files, why))
        return false;
    loaded() = files;
    return true;
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Whether the file at `path` is one the editor wrote by that name, by the
// identities the list gives it.
bool isTheFileWritten(const Noted &file)
{
    const QByteArray identity = AutosaveState::identityOf(file.path);
    return !identity.isEmpty() && file.identities.contains(identity);
}

// Removes the new files that were to take the noted file's name and never
// did: the run ended while it wrote one ("<name>.XXXXXX" beside it, the name
// shortened where the folder's limit asks it). The list names each new file
// by its identity before a byte is in it; only a regular file of this user
// with one of those identities goes, never a file the editor did not write.
// The number removed.
int removeHalfWritten(const Noted &file)
{
    if (file.identities.isEmpty())
        return 0;
    QByteArray prefix = FolderEntries::temporaryPattern(NativeFileName::encode(file.path));
    constexpr qsizetype kLetters = FolderEntries::kTemporarySuffixBytes - 1;
    prefix.chop(kLetters);
    const qsizetype slash = prefix.lastIndexOf('/');
    if (slash < 0)
        return 0;
    const QByteArray folder = slash == 0 ? QByteArray("/") : prefix.left(slash);
    const QByteArray namePrefix = prefix.mid(slash + 1);
    DIR *entries = ::opendir(folder.constData());
    if (!entries)
        return 0;
    QList<QByteArray> found;
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name.size() != namePrefix.size() + kLetters || !name.startsWith(namePrefix))
            continue;
        // The letters and digits mkstemp chose.
        const QByteArray letters = name.right(kLetters);
        const auto chosen = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        };
        if (std::all_of(letters.begin(), letters.end(), chosen))
            found << (slash == 0 ? QByteArray() : folder) + '/' + name;
    }
    ::closedir(entries);
    int removed = 0;
    for (const QByteArray &candidate : found) {
        struct stat status {};
        if (::lstat(candidate.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        const QByteArray identity = AutosaveState::identityOf(NativeFileName::decode(candidate));
        if (!identity.isEmpty() && file.identities.contains(identity) && ::unlink(candidate.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace

QString listPath()
{
    return Paths::join({ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("autosave"),
                        QStringLiteral("beside-documents.lst")});
}

bool noteWritten(const QString &path, const QString &madeAs, QString *why)
{
    if (path.isEmpty())
        return false;
    QList<Noted> files = loaded();
    const QString name = absolute(path);
    qsizetype at = indexOf(files, name);
    const bool added = at < 0;
    if (added) {
        files.append({name, {}});
        at = files.size() - 1;
    }
    QList<QByteArray> identities;
    const QByteArray now = AutosaveState::identityOf(name);
    if (madeAs.isEmpty()) {
        if (!now.isEmpty())
            identities << now;
    } else {
        // Until the new file has taken the name, the one there may still be
        // the last one written.
        if (!now.isEmpty() && files.at(at).identities.contains(now))
            identities << now;
        const QByteArray coming = AutosaveState::identityOf(madeAs);
        if (!coming.isEmpty())
            identities << coming;
    }
    if (!added && identities == files.at(at).identities)
        return true;
    files[at].identities = identities;
    QString reason;
    if (change(files, &reason))
        return true;
    if (why)
        *why = QStringLiteral("The list of the files written beside documents could not be written:\r\n")
               + QDir::toNativeSeparators(listPath()) + QStringLiteral("\r\n") + reason;
    return false;
}

void noteGone(const QString &path)
{
    if (path.isEmpty())
        return;
    QList<Noted> &files = loaded();
    const qsizetype at = indexOf(files, absolute(path));
    if (at < 0)
        return;
    files.removeAt(at);
    store(files);
}

void noteRenamed(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return;
    QList<Noted> &files = loaded();
    const qsizetype at = indexOf(files, absolute(from));
    if (at < 0)
        return;
    // The file keeps its identity under its new name.
    const QString name = absolute(to);
    if (indexOf(files, name) >= 0)
        files.removeAt(at);
    else
        files[at].path = name;
    store(files);
}

QStringList noted()
{
    QStringList paths;
    for (const Noted &file : loaded())
        paths << file.path;
    return paths;
}

bool isNoted(const QString &path)
{
    return !path.isEmpty() && indexOf(loaded(), absolute(path)) >= 0;
}

bool isWrittenThere(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QList<Noted> &files = loaded();
    const qsizetype at = indexOf(files, absolute(path));
    return at >= 0 && isTheFileWritten(files.at(at));
}

int recover(DocumentHost *host)
{
    // Files whose save in place was cut short: the open tells of each.
    int opened = InterruptedSave::recover(host);
    const QList<Noted> files = loaded();
    for (const Noted &file : files) {
        const QString &path = file.path;
        // What a write of the run left before it took the file's name.
        removeHalfWritten(file);
        // A file that is not the one the editor wrote by that name (a list
        // damaged, or of an older version that kept no identities) is not
        // the editor's to offer or remove: it stays as it is.
        const NativeFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !isTheFileWritten(file)) {
            noteGone(path);
            continue;
        }
        if (path.endsWith(kWorkingFileEnding) || AutosaveCopyRemover::isAsideName(QFileInfo(path).fileName())) {
            // A working file is only ever a copy of its document's text; a
            // copy set aside was on its way out.
            NativeFileName::remove(path);
            noteGone(path);
            continue;
        }
        if (!path.endsWith(kCopyEnding) || !NativeFileInfo(path).isFile()) {
            noteGone(path);
            continue;
        }
        // A copy in the program folder names its document in its own name.
        QString document = AutosavePlaces::documentOf(path).value_or(path.chopped(kCopyEnding.size()));
        if (!NativeFileInfo(document).isFile()) {
            Dialogs::MsgBox(QStringLiteral("The autosave copy ") + NativeFileName::displayed(path)
                                + QStringLiteral(" could not be opened and was kept where it is.\r\n\r\nIts document ")
                                + NativeFileName::displayed(document) + QStringLiteral(" is no longer there."),
                            vbExclamation | vbOKOnly, QStringLiteral("Autosave Feature"));
            noteGone(path);
            continue;
        }
        // Opening the document offers its copy; either answer removes it.
        if (OpenDocumentFile(host, document))
            ++opened;
        if (!NativeFileInfo(path).exists())
            noteGone(path);
    }
    return opened;
}

} // namespace LeftBehindFiles

} // namespace Dalvex
