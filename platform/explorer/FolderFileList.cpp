/*
 * A list widget that shows one folder's files through a QFileSystemModel. ShowFolder sets the
 * model's root path, and the model reads the folder asynchronously; its directoryLoaded report
 * sets m_loaded and emits FolderLoaded when the folder is the one shown. m_readFolders records
 * what the current model has already read, because a second visit is not reported, so a zero-time
 * timer reports it instead. Refresh replaces the model to force a fresh read from disk. Double
 * clicks and right clicks on items become signals carrying the path, with twips and a shift code
 * for right clicks.
 */
#include "platform/explorer/FolderFileList.h"

#include "platform/Twips.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Packs the modifiers into bits: 1 Shift, 2 Ctrl, 4 Alt. For example, Shift+Alt gives 5.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

// The list's right clicks, with the point in the viewport.
class RightClickView : public QListView
{
public:
    std::function<void(const QPoint &, Qt::KeyboardModifiers)> onRightClick;

protected:
    // The base handler is not called, so the view shows no menu of its own. With no callback set,
    // the click is dropped.
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (onRightClick)
            onRightClick(event->pos(), event->modifiers());
    }
};

} // namespace

FolderFileList::FolderFileList(QWidget *parent) : QWidget(parent)
{
    // The object is kept as a RightClickView so onRightClick can be set below; m_view holds it as
    // a plain QListView, and the layout takes ownership of it.
    auto *view = new RightClickView;
    m_view = view;
    m_view->setObjectName(QStringLiteral("lstFiles"));
    m_view->setUniformItemSizes(true);
    // With uniform item sizes, a large folder is laid out in batches of 500 items, with events
    // processed between batches.
    m_view->setLayoutMode(QListView::Batched);
    m_view->setBatchSize(500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // This must come after m_view is set, because makeModel installs the model in the view.
    makeModel();
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit FileDblClick(m_model->filePath(index));
    });
    // A click on empty space, where no item lies, sends no signal.
    view->onRightClick = [this](const QPoint &point, Qt::KeyboardModifiers modifiers) {
        const QString path = pathAt(point);
        if (path.isEmpty())
            return;
        emit FileRightClick(path, Twips::fromPixels(point.x(), m_view->viewport()->logicalDpiX()),
                            Twips::fromPixels(point.y(), m_view->viewport()->logicalDpiY()), shiftState(modifiers));
    };
}

FolderFileList::~FolderFileList() = default;

void FolderFileList::makeModel()
{
    // The old model is deleted only after the view holds the new one, so the view never points at
    // a freed model.
    QFileSystemModel *old = m_model;
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // With this set to false, files that do not match are hidden rather than shown greyed out.
    m_model->setNameFilterDisables(false);
    m_model->setNameFilters(nameFilters(m_pattern));
    // The new model has read nothing yet, so the record of read folders starts empty.
    m_readFolders.clear();
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &folder) {
        // Every folder the model finishes is recorded, even one no longer shown; only the folder
        // currently shown sets m_loaded and emits FolderLoaded.
        m_readFolders.insert(QDir::cleanPath(folder));
        if (QDir::cleanPath(folder) != QDir::cleanPath(m_folder))
            return;
        m_loaded = true;
        emit FolderLoaded(m_folder);
    });
    m_view->setModel(m_model);
    delete old;
}

QStringList FolderFileList::nameFilters(const QString &pattern)
{
    QStringList filters;
    // Example: " *.htm ; *.*;" gives "*.htm" and "*". SkipEmptyParts drops the empty tail, and the
    // check below drops parts that are only spaces.
    for (QString part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        // "*.*" stands for every name, also one without a dot.
        filters << (part == QLatin1String("*.*") ? QStringLiteral("*") : part);
    }
    return filters;
}

bool FolderFileList::ShowFolder(const QString &folder, const QString &pattern, bool)
{
    const QFileInfo info(folder);
    // The unnamed bool is ignored. absoluteFilePath resolves relative paths against the working
    // directory, and cleanPath makes equal folders compare equal in m_readFolders.
    if (folder.isEmpty() || !info.isDir())
        return false;
    if (!pattern.isEmpty())
        m_pattern = pattern;
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    m_loaded = false;
    // The filters are applied again here, since setPattern may have changed m_pattern without
    // touching the model.
    m_model->setNameFilters(nameFilters(m_pattern));
    m_view->setRootIndex(m_model->setRootPath(m_folder));
    // A folder read before is not reported again: it is whole once the model
    // has applied the patterns, which it does from the event loop.
    if (m_readFolders.contains(m_folder)) {
        // The folder is captured by value. If another ShowFolder ran in the meantime, or the model
        // reported the folder after all, this does nothing.
        QTimer::singleShot(0, this, [this, folder = m_folder] {
            if (folder != m_folder || m_loaded)
                return;
            m_loaded = true;
            emit FolderLoaded(folder);
        });
    }
    return true;
}

void FolderFileList::setPattern(const QString &pattern)
{
    if (!pattern.isEmpty())
        m_pattern = pattern;
}

bool FolderFileList::Refresh()
{
    if (m_folder.isEmpty())
        return false;
    // makeModel swaps in a fresh model and clears m_readFolders, so the folder is read from disk
    // again and its completion is reported again.
    makeModel();
    m_loaded = false;
    m_view->setRootIndex(m_model->setRootPath(m_folder));
    return true;
}

QStringList FolderFileList::listedNames() const
{
    QStringList names;
    // This reads under the view's root index, so it lists the folder last set by ShowFolder or
    // Refresh, with as many rows as the model has loaded so far.
    const QModelIndex root = m_view->rootIndex();
    const int rows = m_model->rowCount(root);
    names.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0, root);
        names << m_model->fileName(index);
    }
    return names;
}

QString FolderFileList::pathAt(const QPoint &point) const
{
    const QModelIndex index = m_view->indexAt(point);
    return index.isValid() ? m_model->filePath(index) : QString();
}
