#pragma once

#include <QTreeView>

class QFileSystemModel;

// A tree of folders and files below a root folder (or of the whole file
// system for "ROOT"), over QFileSystemModel. Calls that cannot be carried
// out change nothing and report false.
class FolderFileTree : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderFileTree(QWidget *parent = nullptr);

    // Shows `root` ("ROOT": the top of the file system) as the tree's root;
    // the second and third arguments are accepted and not used. Without a
    // root the tree shows the top of the file system too.
    Q_INVOKABLE bool ShowFolder(const QString &root = QStringLiteral("ROOT"),
                                const QString &filter = QString(), bool showFiles = true);
    // The folder selected in the tree, else the folder it shows; "" when none.
    Q_INVOKABLE QString SelectedPath() const;
    // Makes a new folder in the selected folder and selects it.
    Q_INVOKABLE bool NewFolder();
    Q_INVOKABLE bool RefreshTree();

    int nodeCount() const;
    void clearNodes();

    QString rootFolder() const { return m_root; }

signals:
    void pathActivated(const QString &path);

private:
    QString folderForNewItems() const;

    QFileSystemModel *m_model;
    QString m_root;
    bool m_cleared = true;
};
