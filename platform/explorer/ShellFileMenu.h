#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

// The desktop's context menu of one file or folder, as a program shows it in
// its own windows: the everyday file actions, around entries of the caller's
// own. The menu belongs to the owner window and runs its own modal loop, so
// timers and requests from other programs keep being served while it is open.
// It carries out the file action chosen; what was chosen is reported back.
//
//   caller's top entries
//   "&Open"                      the associated program (a folder: the file manager)
//   caller's verb entries
//   ---
//   "Open &Containing Folder"    files only
//   "Copy &Path"
//   ---
//   "Re&name..."                 inside its own folder; never replaces an item
//   "Move to &Trash"             recoverable, so nothing is asked first
class ShellFileMenu
{
public:
    static const QString kOpen;
    static const QString kOpenContainingFolder;
    static const QString kCopyPath;
    static const QString kRename;
    static const QString kMoveToTrash;

    enum class Placement {
        Top,  // above every file action
        Verb, // after "&Open", with the other ways of opening the item
    };

    enum class Action { None, Open, OpenContainingFolder, CopyPath, Rename, MoveToTrash };

    struct Choice {
        enum class Kind {
            NotShown,   // the path names nothing usable: no menu
            Dismissed,  // closed without a choice
            OwnEntry,   // one of the caller's entries: `entry` is its number
            FileAction, // a file action, carried out: `action`, `succeeded`
        };
        Kind kind = Kind::NotShown;
        int entry = -1;
        Action action = Action::None;
        // False when the action could not be carried out. The failures of
        // rename and trash have been reported already; the opening actions
        // leave that to the caller, who knows what to tell the user.
        bool succeeded = false;
        // "&Open" or "Open &Containing Folder".
        bool opens() const { return action == Action::Open || action == Action::OpenContainingFolder; }
    };

    // `path` is a full path of an existing file or folder (a folder may end
    // in "/"); anything else shows no menu.
    ShellFileMenu(QWidget *owner, const QString &path);

    // The item's full path without a trailing "/", or "" when it is empty,
    // relative or names nothing on disk.
    static QString usablePath(const QString &path);

    bool isFolder() const { return m_folder; }
    QString path() const { return m_path; }

    // Adds an entry of the caller's own; its number is its position among them.
    int addEntry(const QString &text, Placement placement, bool enabled = true);
    // The title of the boxes that report a failed rename or move to the trash
    // (empty: the program's title).
    void setMessageTitle(const QString &title) { m_title = title; }

    // Shows the menu with its top-left corner at the screen point, waits for
    // the choice and carries out a file action.
    Choice exec(const QPoint &screenPoint);

private:
    struct Entry {
        QString text;
        Placement placement;
        bool enabled;
    };

    bool carryOut(Action action);
    bool renameItem();
    bool moveToTrash();
    void report(const QString &text) const;

    QPointer<QWidget> m_owner;
    QString m_path;
    bool m_folder = false;
    QList<Entry> m_entries;
    QString m_title;
};
