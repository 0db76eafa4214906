#include "platform/explorer/ShellFileMenu.h"

#include "platform/DialogSeam.h"
#include "platform/ShellActions.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

const QString ShellFileMenu::kOpen = QStringLiteral("&Open");
const QString ShellFileMenu::kOpenContainingFolder = QStringLiteral("Open &Containing Folder");
const QString ShellFileMenu::kCopyPath = QStringLiteral("Copy &Path");
const QString ShellFileMenu::kRename = QStringLiteral("Re&name...");
const QString ShellFileMenu::kMoveToTrash = QStringLiteral("Move to &Trash");

namespace {

const char *kActionProperty = "shellFileAction";
const char *kEntryProperty = "shellFileEntry";

bool exists(const QFileInfo &info)
{
    // A link whose target is gone is still an item of its folder.
    return info.exists() || info.isSymLink();
}

// A name that stays inside the item's own folder.
bool isPlainName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// Renames without ever replacing what is there under the new name.
bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot promise that: look first.
    if (exists(QFileInfo(to)))
        return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

// The user's own trash folder.
QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// An item on the home file system goes to the home trash: when that cannot
// be made (a plain file in its place, say), the item stays where it is.
bool homeTrashUnusable(const QString &path)
{
    if (QStorageInfo(path) != QStorageInfo(QDir::homePath()))
        return false;
    const QString trash = homeTrash();
    return !QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info"));
}

// Whether a folder is the "files" folder of a trash: the home trash, a
// volume's ".Trash-<uid>" or its ".Trash/<uid>".
bool isTrashFilesFolder(const QDir &files)
{
    if (files.dirName() != QLatin1String("files"))
        return false;
    QDir trash = files;
    trash.cdUp();
    if (QDir::cleanPath(trash.absolutePath()) == QDir::cleanPath(homeTrash())
        || trash.dirName().startsWith(QLatin1String(".Trash-")))
        return true;
    QDir volumeTrash = trash;
    return volumeTrash.cdUp() && volumeTrash.dirName() == QLatin1String(".Trash");
}

// Moves the item into a trash. When no trash could be made, some Qt versions
// fall back to "files" and "info" folders below the current folder: such a
// move is undone and counts as failed.
bool moveIntoATrash(const QString &path)
{
    const bool hadFiles = QFileInfo::exists(QStringLiteral("files"));
    const bool hadInfo = QFileInfo::exists(QStringLiteral("info"));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    const QFileInfo moved(inTrash);
    if (isTrashFilesFolder(moved.dir()))
        return true;
    renameWithoutReplacing(inTrash, path);
    QDir place = moved.dir();
    place.cdUp();
    QFile::remove(place.filePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    if (!hadFiles)
        place.rmdir(QStringLiteral("files"));
    if (!hadInfo)
        place.rmdir(QStringLiteral("info"));
    return false;
}

} // namespace

ShellFileMenu::ShellFileMenu(QWidget *owner, const QString &path) : m_owner(owner), m_path(usablePath(path))
{
    m_folder = !m_path.isEmpty() && QFileInfo(m_path).isDir();
}

QString ShellFileMenu::usablePath(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    const QString clean = QDir::cleanPath(path);
    return exists(QFileInfo(clean)) ? clean : QString();
}

int ShellFileMenu::addEntry(const QString &text, Placement placement, bool enabled)
{
    m_entries.append({text, placement, enabled});
    return int(m_entries.size()) - 1;
}

ShellFileMenu::Choice ShellFileMenu::exec(const QPoint &screenPoint)
{
    Choice choice;
    if (m_path.isEmpty())
        return choice;

    QPointer<QMenu> menu = new QMenu(m_owner);
    auto addOwn = [&](Placement placement) {
        for (int i = 0; i < int(m_entries.size()); ++i) {
            if (m_entries[i].placement != placement)
                continue;
            QAction *item = menu->addAction(m_entries[i].text);
            item->setEnabled(m_entries[i].enabled);
            item->setProperty(kEntryProperty, i);
        }
    };
    auto addFileAction = [&](const QString &text, Action action) {
        menu->addAction(text)->setProperty(kActionProperty, int(action));
    };
    addOwn(Placement::Top);
    addFileAction(kOpen, Action::Open);
    addOwn(Placement::Verb);
    menu->addSeparator();
    if (!m_folder)
        addFileAction(kOpenContainingFolder, Action::OpenContainingFolder);
    addFileAction(kCopyPath, Action::CopyPath);
    menu->addSeparator();
    addFileAction(kRename, Action::Rename);
    addFileAction(kMoveToTrash, Action::MoveToTrash);

    // An entry triggered without the mouse or keys (by a script, say) counts
    // as chosen too, and closes the menu.
    QPointer<QAction> chosen;
    QObject::connect(menu, &QMenu::triggered, menu, [&chosen, menu](QAction *item) {
        chosen = item;
        menu->close();
    });
    QAction *answer = menu->exec(screenPoint);
    if (!chosen)
        chosen = answer;
    choice.kind = Choice::Kind::Dismissed;
    if (chosen) {
        const QVariant entry = chosen->property(kEntryProperty);
        const QVariant action = chosen->property(kActionProperty);
        if (entry.isValid()) {
            choice.kind = Choice::Kind::OwnEntry;
            choice.entry = entry.toInt();
        } else if (action.isValid()) {
            choice.kind = Choice::Kind::FileAction;
            choice.action = Action(action.toInt());
        }
    }
    if (menu)
        menu->deleteLater();
    if (choice.kind == Choice::Kind::FileAction)
        choice.succeeded = carryOut(choice.action);
    return choice;
}

bool ShellFileMenu::carryOut(Action action)
{
    switch (action) {
    case Action::Open: return ShellActions::openWithAssociatedProgram(m_path) > 32;
    case Action::OpenContainingFolder:
        return ShellActions::openWithAssociatedProgram(QFileInfo(m_path).absolutePath()) > 32;
    case Action::CopyPath:
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(m_path);
            return true;
        }
        return false;
    case Action::Rename: return renameItem();
    case Action::MoveToTrash: return moveToTrash();
    case Action::None: break;
    }
    return false;
}

bool ShellFileMenu::renameItem()
{
    const QFileInfo item(m_path);
    const QString oldName = item.fileName();
    const std::optional<QString> answer = Dialogs::InputBox(QStringLiteral("Enter the new name"),
                                                            QStringLiteral("Rename"), oldName);
    // Nothing to do is no failure.
    if (!answer || answer->trimmed().isEmpty() || *answer == oldName)
        return true;
    const QString newName = *answer;
    if (isPlainName(newName) && renameWithoutReplacing(m_path, item.absolutePath() + QLatin1Char('/') + newName))
        return true;
    report(QStringLiteral("Unable to rename ") + oldName + QStringLiteral(" to ") + newName + QLatin1Char('.'));
    return false;
}

bool ShellFileMenu::moveToTrash()
{
    if (homeTrashUnusable(m_path) || !moveIntoATrash(m_path)) {
        report(QStringLiteral("Unable to move ") + m_path + QStringLiteral(" to the Trash."));
        return false;
    }
    return true;
}

void ShellFileMenu::report(const QString &text) const
{
    Dialogs::MsgBox(text, vbInformation | vbOKOnly, m_title);
}
