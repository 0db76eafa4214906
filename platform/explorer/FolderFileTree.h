#pragma once

#include "platform/explorer/SystemImageList.h"

#include <QStringList>
#include <QTreeView>

#include <optional>

class QStandardItem;
class QStandardItemModel;

// A tree of folders (and, when asked, files) below one root folder, or below
// the top of the file system for "ROOT". The root is a node of its own (index
// 1) whose text is the caption given to SetRoot. Every node's key is the full
// path of its folder or file, cleaned and without a trailing "/" (the top of
// the file system is "/"), so two trees give equal keys to the same folder.
// Folders are read when they are first opened, listed folders first, each
// group by name ignoring case; names starting with "." are not shown. Calls
// that cannot be carried out change nothing and report false.
class FolderFileTree : public QTreeView
{
    Q_OBJECT
public:
    // One node of the tree as callers see it.
    struct Node {
        QString key;   // full path
        int index = 0; // 1 for the root, larger for the others
        QString text;  // the text shown
        bool folder = false;
        bool isRoot() const { return index == 1; }
    };

    // Mouse codes of MouseClick and MouseMove (as the source view's).
    enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum ShiftState { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

    explicit FolderFileTree(QWidget *parent = nullptr);
    ~FolderFileTree() override;

    // Roots the tree at `path` ("ROOT": the top of the file system), the
    // root's text `caption` (empty: the folder's own name, or "File System"),
    // files listed only when `showFiles` is true, and selects the root. The
    // last two arguments are accepted and not used. False (tree unchanged)
    // when the path names no folder.
    Q_INVOKABLE bool SetRoot(const QString &path, const QString &caption = QString(), bool showFiles = true,
                             const QString &unusedText = QString(), bool unusedFlag = false);
    // The selected folder, or the folder of the selected file, as a full path
    // ending in "/", so a file name can be appended directly; "" when the
    // tree shows nothing or nothing is selected.
    Q_INVOKABLE QString CurrentFolder() const;
    // Reads the tree again, keeping the open folders and the selection where
    // they still exist. With a pattern (such as "*.htm;*.html", ";" between
    // the patterns, letter case ignored) only matching files are listed;
    // without one, every file.
    Q_INVOKABLE bool RefreshTree(const QString &pattern = QString());
    // Makes "New Folder" ("New Folder (2)", ...) inside the current folder and selects it.
    Q_INVOKABLE bool NewFolder();
    // The inner tree: this view itself.
    Q_INVOKABLE QTreeView *TreeControl() { return this; }

    // The desktop's file icons, for lists that show files of this tree.
    const ImageList &Images() const { return m_icons.imageList(); }
    Q_INVOKABLE bool AddFileIcon(const QString &path);
    Q_INVOKABLE QString FileIconKey(const QString &fileName) const;

    // Nodes by key. Finding a node reads the folders on its way.
    std::optional<Node> node(const QString &key);
    std::optional<Node> rootNode() const;
    std::optional<Node> selectedNode() const;
    std::optional<Node> parentNode(const QString &key);
    // The node under a point of the inner tree given in twips.
    std::optional<Node> hitTest(int xTwips, int yTwips) const;
    bool selectNode(const QString &key);
    bool isSelected(const QString &key) const;
    bool isExpanded(const QString &key) const;
    bool setExpanded(const QString &key, bool expanded);
    // Opens every folder below the root (reading them all).
    bool expandEveryNode();
    // The keys of the children of a node, in their order.
    QStringList childKeys(const QString &key);

    // How many nodes the tree holds (0 when it shows nothing).
    int nodeCount() const;
    // Empties the tree: it shows nothing until the next SetRoot.
    void clearNodes();
    // The folder at the root ("" when none).
    QString rootFolder() const { return m_rootKey; }
    QString filePattern() const { return m_pattern; }

    // The key of a path: cleaned, absolute, without a trailing "/".
    static QString keyOf(const QString &path);

signals:
    void FileDblClick(const QString &path);
    // Button and shift as the codes above; x and y in twips of the inner tree.
    void MouseClick(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    // The selection moved to a folder.
    void FolderChange(const QString &path);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QStandardItem *rootItem() const;
    QStandardItem *itemOf(const QString &key);
    QStandardItem *loadedItemOf(const QString &key) const;
    QStandardItem *makeItem(const QString &path, bool folder, const QString &text);
    void fill(QStandardItem *item);
    bool listsFile(const QString &name) const;
    bool hasVisibleEntries(const QString &folder) const;
    Node nodeOf(const QStandardItem *item) const;
    void collectOpenKeys(QStandardItem *item, QStringList &keys) const;
    void rebuild();

    QStandardItemModel *m_model;
    SystemImageList m_icons;
    QString m_rootKey;
    QString m_caption;
    bool m_wholeSystem = false;
    bool m_showFiles = true;
    QString m_pattern;
    QStringList m_patterns;
    int m_nextIndex = 1;
};
