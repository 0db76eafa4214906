#include "documents/Autosave.h"

#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/sourceview/SourceView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>

#include <optional>

#include <utility>
#include <vector>

namespace Dalvex {

namespace {

// While the start-up restores copies, no window writes one, so no copy that
// is still to be restored can be replaced before it was read.
bool g_recovering = false;

const QString kRecoverQuestion = QStringLiteral(
    "The changes you made to this document was not saved properly last time. Would you like the Autosave "
    "Assistant to retreive your latest changes?");

// The copy holds the document's text; nobody else needs to read it.
void keepPrivate(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

namespace Autosave {

QString folder()
{
    return Paths::join({ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("autosave")});
}

QString GetAutosaveFile(const frmDoc &window)
{
    if (IsUntitledDocument(&window)) {
        QString name = window.Caption();
        name.remove(QLatin1Char('>'));
        // The caption names one file in the folder, never another folder.
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        return folder() + QLatin1Char('/') + name + QStringLiteral(".auto");
    }
    if (window.Filename.isEmpty())
        return QString();
    return window.Filename + QStringLiteral(".auto");
}

bool AutoSave(frmDoc &window)
{
    if (g_recovering || !(window.Changed || window.DChanged))
        return false;
    // A window that has left the document table (it is closing) writes no
    // copy: its close has already dealt with its changes.
    const int slot = window.slot();
    if (slot < 1 || slot > kMaxDocumentWindows || SlotFree[slot] || DocumentWindows[slot] != &window)
        return false;
    const QString path = GetAutosaveFile(window);
    if (path.isEmpty())
        return false;
    // The design view's text comes over first; the same text again leaves
    // the source view's revision as it was.
    if (window.ViewMode == 1)
        window.UpdateText();
    // A copy of this very text is still there: writing a big file again on
    // every tick would hold up typing for nothing.
    SourceView &view = *window.rt();
    const quint64 revision = view.textRevision();
    const frmDoc::AutosaveCopy &last = window.lastAutosaveCopy();
    if (last.path == path && last.revision == revision && QFileInfo(path).isFile())
        return true;
    QDir().mkpath(Paths::join({ProgramFolder::path(), QStringLiteral("temp")}));
    QDir().mkpath(folder());
    // The source view writes through a temporary file and renames it, so a
    // failed write leaves the previous copy whole.
    if (!view.SaveFile(path, false))
        return false;
    keepPrivate(path);
    window.setLastAutosaveCopy({path, revision});
    return true;
}

bool CheckAutoSave(frmDoc &window)
{
    const QString path = GetAutosaveFile(window);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const int answer = Dialogs::MsgBox(kRecoverQuestion, vbQuestion | vbYesNo, QStringLiteral("Autosave Feature"));
    if (answer == vbYes) {
        // A copy that cannot be read is kept for another try.
        if (!window.rt()->OpenFile(path))
            return false;
        window.Changed = true;
        window.SetCaption(true);
    }
    DelAutosaveFile(window);
    return true;
}

bool DelAutosaveFile(frmDoc &window)
{
    const QString path = GetAutosaveFile(window);
    return !path.isEmpty() && QFile::remove(path);
}

int RecoverAutosaveFiles()
{
    const QDir dir(folder());
    const QStringList names = dir.entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    // Every copy is read before the first window is made.
    std::vector<std::pair<QString, QByteArray>> copies;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (std::optional<QByteArray> bytes = RegularFile::read(path, RegularFile::kDocumentBytes))
            copies.emplace_back(path, std::move(*bytes));
    }

    std::vector<QPointer<frmDoc>> restored;
    g_recovering = true;
    for (const auto &[path, bytes] : copies) {
        QTemporaryFile text(
            Paths::join({ProgramFolder::path(), QStringLiteral("temp"), QStringLiteral("recover-XXXXXX")}));
        if (!text.open() || text.write(bytes) != bytes.size() || !text.flush())
            continue;
        frmDoc *window = CreateNewDocument(QStringLiteral("Txt"), text.fileName());
        if (!window)
            continue;
        // Restored text is not in any file yet: it counts as a change.
        window->Changed = true;
        window->SetCaption(true);
        restored.push_back(window);
        QFile::remove(path);
    }
    g_recovering = false;
    // Each restored document gets its copy under its new name at once.
    for (const QPointer<frmDoc> &window : restored) {
        if (window)
            AutoSave(*window);
    }
    return int(restored.size());
}

} // namespace Autosave

} // namespace Dalvex
