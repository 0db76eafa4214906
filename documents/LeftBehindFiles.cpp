#include "documents/LeftBehindFiles.h"

#include "core/TextFiles.h"
#include "documents/AutosaveCopyRemover.h"
#include "documents/AutosavePlaces.h"
#include "documents/DocumentOpen.h"
#include "documents/InterruptedSave.h"
#include "platform/DialogSeam.h"
#include "platform/NativeFileInfo.h"
#include "platform/NativeFileName.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Dalvex {

namespace LeftBehindFiles {

namespace {

const QString kCopyEnding = QStringLiteral(".auto");
const QString kWorkingFileEnding = QStringLiteral(".tmp");

// The list as read from its file, kept for the program folder it was read from.
struct NotedFiles {
    QString listPath;
    QStringList paths;
};

NotedFiles &cache()
{
    static NotedFiles files;
    return files;
}

QStringList &loaded()
{
    NotedFiles &files = cache();
    const QString path = listPath();
    if (files.listPath != path) {
        files.listPath = path;
        files.paths.clear();
        QFile list(path);
        if (list.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : list.readAll().split('\n')) {
                // Names keep their bytes, also those that are not UTF-8: the
                // files are removed by these names.
                const QString name = NativeFileName::decode(line).remove(QLatin1Char('\r'));
                if (!name.isEmpty() && !files.paths.contains(name))
                    files.paths << name;
            }
        }
    }
    return files.paths;
}

void store(const QStringList &paths)
{
    if (paths.isEmpty()) {
        QFile::remove(listPath());
        return;
    }
    // The program folder may have been deleted while the editor ran.
    ProgramFolder::remake(QStringLiteral("temp/autosave"));
    WriteFileAtomically(listPath(),
                        NativeFileName::encode(paths.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString listPath()
{
    return Paths::join({ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("autosave"),
                        QStringLiteral("beside-documents.lst")});
}

void noteWritten(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList &paths = loaded();
    const QString name = absolute(path);
    if (paths.contains(name))
        return;
    paths << name;
    store(paths);
}

void noteGone(const QString &path)
{
    if (path.isEmpty())
        return;
    QStringList &paths = loaded();
    if (paths.removeAll(absolute(path)) > 0)
        store(paths);
}

void noteRenamed(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return;
    QStringList &paths = loaded();
    const int at = paths.indexOf(absolute(from));
    if (at < 0)
        return;
    const QString name = absolute(to);
    if (paths.contains(name))
        paths.removeAt(at);
    else
        paths[at] = name;
    store(paths);
}

QStringList noted()
{
    return loaded();
}

bool isNoted(const QString &path)
{
    return !path.isEmpty() && loaded().contains(absolute(path));
}

int recover(DocumentHost *host)
{
    // Files whose save in place was cut short: the open tells of each.
    int opened = InterruptedSave::recover(host);
    for (const QString &path : noted()) {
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
            Dialogs::MsgBox(QStringLiteral("The autosave copy ") + path
                                + QStringLiteral(" could not be opened and was kept where it is.\r\n\r\nIts document ")
                                + document + QStringLiteral(" is no longer there."),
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
