#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>

class QFileSystemModel;
class QListView;

// The files of one folder that match a pattern, in a list. Patterns follow
// the wildcard rules of the system's file dialogs: several separated by ";",
// names compared without regard to letter case, "*.*" also matching names
// without a dot. An empty pattern keeps the one in force. Calls that cannot
// be carried out change nothing and report false.
class FolderFileList : public QWidget
{
    Q_OBJECT
public:
    explicit FolderFileList(QWidget *parent = nullptr);
    ~FolderFileList() override;

    // Shows the folder's files that match the pattern.
    Q_INVOKABLE bool ShowFolder(const QString &folder, const QString &pattern = QString(), bool unusedFlag = false);
    Q_INVOKABLE QString CurrentFolder() const { return m_folder; }
    Q_INVOKABLE QString Pattern() const { return m_pattern; }
    // The pattern for the next folder shown (empty: unchanged).
    void setPattern(const QString &pattern);
    // Reads the folder again from the disk.
    Q_INVOKABLE bool Refresh();
    // The list's own window.
    Q_INVOKABLE QListView *ListControl() const { return m_view; }

    // The names listed now, in their order (all of them once the folder is read).
    QStringList listedNames() const;
    // True once the folder shown has been read whole.
    bool loaded() const { return m_loaded; }

    // The name filters a pattern stands for.
    static QStringList nameFilters(const QString &pattern);

signals:
    void FileDblClick(const QString &path);
    // x and y in twips of the list's viewport; shift as the keyboard's state
    // (1 Shift, 2 Ctrl, 4 Alt).
    void FileRightClick(const QString &path, int x, int y, int shift);
    // The folder shown was read whole.
    void FolderLoaded(const QString &folder);

private:
    void makeModel();
    QString pathAt(const QPoint &point) const;

    QListView *m_view = nullptr;
    QFileSystemModel *m_model = nullptr;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
    bool m_loaded = false;
    // Folders the model has read whole; it does not report them again.
    QSet<QString> m_readFolders;
};
