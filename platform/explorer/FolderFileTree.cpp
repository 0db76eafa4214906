#include "platform/explorer/FolderFileTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

FolderFileTree::FolderFileTree(QWidget *parent) : QTreeView(parent), m_model(new QFileSystemModel(this))
{
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    m_model->setReadOnly(false);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QTreeView::activated, this, [this](const QModelIndex &index) {
        emit pathActivated(m_model->filePath(index));
    });
}

bool FolderFileTree::ShowFolder(const QString &root, const QString &, bool showFiles)
{
    const bool wholeSystem = root.isEmpty() || root.compare(QLatin1String("ROOT"), Qt::CaseInsensitive) == 0;
    const QString folder = wholeSystem ? QDir::rootPath() : QDir::cleanPath(root);
    if (!QFileInfo(folder).isDir())
        return false;
    m_model->setFilter(showFiles ? QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot
                                 : QDir::AllDirs | QDir::NoDotAndDotDot);
    const QModelIndex index = m_model->setRootPath(folder);
    if (!model())
        setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);
    setRootIndex(index);
    m_root = folder;
    m_cleared = false;
    return true;
}

QString FolderFileTree::SelectedPath() const
{
    if (m_cleared)
        return QString();
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const QString path = m_model->filePath(current);
        if (QFileInfo(path).isDir())
            return path;
        return QFileInfo(path).absolutePath();
    }
    return m_root;
}

QString FolderFileTree::folderForNewItems() const
{
    return SelectedPath();
}

bool FolderFileTree::NewFolder()
{
    const QString parentFolder = folderForNewItems();
    if (parentFolder.isEmpty())
        return false;
    const QString base = tr("New Folder");
    QString name = base;
    for (int n = 2; QFileInfo::exists(QDir(parentFolder).filePath(name)); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    const QModelIndex made = m_model->mkdir(m_model->index(parentFolder), name);
    if (!made.isValid())
        return false;
    setCurrentIndex(made);
    return true;
}

bool FolderFileTree::RefreshTree()
{
    if (m_cleared)
        return false;
    // QFileSystemModel watches the folders it shows; a fresh root path re-reads them.
    const QString current = SelectedPath();
    m_model->setRootPath(QString());
    setRootIndex(m_model->setRootPath(m_root));
    if (!current.isEmpty())
        setCurrentIndex(m_model->index(current));
    return true;
}

int FolderFileTree::nodeCount() const
{
    if (m_cleared || !model())
        return 0;
    return m_model->rowCount(rootIndex());
}

void FolderFileTree::clearNodes()
{
    setModel(nullptr);
    m_root.clear();
    m_cleared = true;
}
