/*
 * A tree of folders, and optionally files, under one root item, built over a QStandardItemModel
 * and filled lazily. A folder item with visible entries starts with one placeholder child so that
 * it shows an expander; fill() swaps the placeholder for the real entries the first time the
 * folder is expanded or a lookup walks through it. Each item stores its key (a clean absolute
 * path), a folder flag, a creation number and a loaded flag in custom roles. itemOf() walks down
 * from the root and fills folders on the way, so lookups can read the disk and create items;
 * RefreshTree and NewFolder rebuild and then restore open folders and the selection. Mouse and key
 * events become signals with twips and bit codes, and the context menu event is swallowed.
 */
#include "platform/explorer/FolderFileTree.h"

#include "platform/Twips.h"

#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// These roles start above Qt::UserRole so they cannot clash with Qt's own roles. IndexRole holds
// the item's creation number; LoadedRole records whether fill has run.
enum Role {
    KeyRole = Qt::UserRole + 1,
    FolderRole,
    IndexRole,
    LoadedRole,
    PlaceholderRole,
};

const QFileIconProvider &iconProvider()
{
    // One icon provider for the process, created on first use.
    static const QFileIconProvider provider;
    return provider;
}

// The bits combine, so holding left and right gives LeftButton | RightButton.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= FolderFileTree::LeftButton;
    if (buttons & Qt::RightButton)
        code |= FolderFileTree::RightButton;
    if (buttons & Qt::MiddleButton)
        code |= FolderFileTree::MiddleButton;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= FolderFileTree::ShiftKey;
    if (modifiers & Qt::ControlModifier)
        code |= FolderFileTree::CtrlKey;
    if (modifiers & Qt::AltModifier)
        code |= FolderFileTree::AltKey;
    return code;
}

// This handles null, which itemFromIndex gives for an invalid index.
bool isPlaceholder(const QStandardItem *item)
{
    return item && item->data(PlaceholderRole).toBool();
}

} // namespace

FolderFileTree::FolderFileTree(QWidget *parent) : QTreeView(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setMouseTracking(true);
    // Expanding a folder fills it; fill returns at once for an item that is already loaded.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (QStandardItem *item = m_model->itemFromIndex(index))
            fill(item);
    });
    // Only folders emit FolderChange; moving the current item onto a file is silent.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        const QStandardItem *item = m_model->itemFromIndex(current);
        if (item && item->data(FolderRole).toBool())
            emit FolderChange(item->data(KeyRole).toString());
    });
}

FolderFileTree::~FolderFileTree() = default;

// Example: "/home/u/docs/" gives "/home/u/docs", while "/" stays "/" because the loop stops at one
// character. Relative paths are resolved against the working directory.
QString FolderFileTree::keyOf(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

bool FolderFileTree::SetRoot(const QString &path, const QString &caption, bool showFiles, const QString &, bool)
{
    // "ROOT" in any letter case means the whole file system, rooted at QDir::rootPath(). The last
    // two parameters are ignored, and a failed check changes nothing.
    const bool wholeSystem = path.compare(QLatin1String("ROOT"), Qt::CaseInsensitive) == 0;
    const QString key = wholeSystem ? QDir::rootPath() : keyOf(path);
    if (key.isEmpty() || !QFileInfo(key).isDir())
        return false;
    m_rootKey = key;
    m_wholeSystem = wholeSystem;
    m_caption = caption;
    m_showFiles = showFiles;
    // A new root drops any file pattern, so with showFiles on every file is listed until
    // RefreshTree sets a pattern.
    m_pattern.clear();
    m_patterns.clear();
    rebuild();
    return true;
}

void FolderFileTree::rebuild()
{
    m_model->clear();
    // Creation numbers restart at 1 on each rebuild: the root gets 1, and later numbers follow the
    // order in which items are made, which depends on the folders opened.
    m_nextIndex = 1;
    QString text = m_caption;
    // Without a caption, the text is "File System" for the whole system, "/" for the root folder
    // (whose fileName is empty), and otherwise the folder's last name.
    if (text.isEmpty())
        text = m_wholeSystem ? tr("File System")
                             : (m_rootKey == QLatin1String("/") ? m_rootKey : QFileInfo(m_rootKey).fileName());
    QStandardItem *root = makeItem(m_rootKey, true, text);
    m_model->appendRow(root);
    // The root is filled before it is expanded, so the fill that the expanded signal triggers
    // finds it loaded and does nothing.
    fill(root);
    expand(root->index());
    // Making the root current emits currentChanged, which reports FolderChange for the root.
    setCurrentIndex(root->index());
}

QStandardItem *FolderFileTree::makeItem(const QString &path, bool folder, const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(path, KeyRole);
    item->setData(folder, FolderRole);
    // This is the creation number read back by nodeOf as Node::index.
    item->setData(m_nextIndex++, IndexRole);
    item->setData(false, LoadedRole);
    item->setIcon(folder ? iconProvider().icon(QFileIconProvider::Folder) : iconProvider().icon(QFileInfo(path)));
    item->setToolTip(QString());
    // This scans the folder on disk once for each folder item made. An empty or fully filtered
    // folder gets no placeholder and so shows no expander.
    if (folder && hasVisibleEntries(path)) {
        auto *placeholder = new QStandardItem;
        placeholder->setData(true, PlaceholderRole);
        placeholder->setEditable(false);
        item->appendRow(placeholder);
    }
    return item;
}

bool FolderFileTree::listsFile(const QString &name) const
{
    // When files are shown but no pattern is set, every file is listed.
    if (!m_showFiles)
        return false;
    if (m_patterns.isEmpty())
        return true;
    for (const QString &pattern : m_patterns) {
        // Each pattern is compiled for each name. The wildcard is anchored to the whole name and
        // case is ignored, so "*.htm" matches "INDEX.HTM" but not "index.html".
        const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(name).hasMatch())
            return true;
    }
    return false;
}

bool FolderFileTree::hasVisibleEntries(const QString &folder) const
{
    QDirIterator entries(folder, m_showFiles ? QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot
                                             : QDir::AllDirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        // Names that start with a dot are skipped, as fill skips them, so the expander agrees with
        // what fill will show. The loop stops at the first visible entry.
        if (info.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (info.isDir() || listsFile(info.fileName()))
            return true;
    }
    return false;
}

void FolderFileTree::fill(QStandardItem *item)
{
    // A folder is read once; it is read again only after LoadedRole is cleared, as NewFolder does.
    if (!item || !item->data(FolderRole).toBool() || item->data(LoadedRole).toBool())
        return;
    // This removes the placeholder, or the old rows when the folder is read again.
    item->removeRows(0, item->rowCount());
    item->setData(true, LoadedRole);
    const QString folder = item->data(KeyRole).toString();
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(m_showFiles ? QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot
                                                                : QDir::AllDirs | QDir::NoDotAndDotDot,
                                                    QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    QList<QStandardItem *> rows;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (!entry.isDir() && !listsFile(name))
            continue;
        // The parts are joined without doubling the root's slash: "/" plus "etc" gives "/etc".
        const QString path = folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
        rows << makeItem(path, entry.isDir(), name);
    }
    for (QStandardItem *row : rows)
        item->appendRow(row);
}

QStandardItem *FolderFileTree::rootItem() const
{
    // The model holds at most one top-level row. There is none before SetRoot or after clearNodes.
    return m_model->rowCount() > 0 ? m_model->item(0) : nullptr;
}

// Returns null for a key outside the root, or for a part that is not listed (hidden, filtered out
// or gone). Example: with root "/data", the key "/data/a/b" splits into "a" and "b"; "/data" is
// filled to find "/data/a", then "/data/a" is filled to find "/data/a/b".
QStandardItem *FolderFileTree::itemOf(const QString &key)
{
    QStandardItem *item = rootItem();
    const QString wanted = keyOf(key);
    if (!item || wanted.isEmpty())
        return nullptr;
    if (wanted == m_rootKey)
        return item;
    // A trailing slash is added to the prefix so that "/data2" does not count as lying under
    // "/data".
    const QString prefix = m_rootKey == QLatin1String("/") ? m_rootKey : m_rootKey + QLatin1Char('/');
    if (!wanted.startsWith(prefix))
        return nullptr;
    const QStringList parts = wanted.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = m_rootKey;
    for (const QString &part : parts) {
        fill(item);
        path = path == QLatin1String("/") ? path + part : path + QLatin1Char('/') + part;
        QStandardItem *next = nullptr;
        for (int row = 0; row < item->rowCount() && !next; ++row) {
            QStandardItem *child = item->child(row);
            // The placeholder is skipped because it has no key to compare.
            if (!isPlaceholder(child) && child->data(KeyRole).toString() == path)
                next = child;
        }
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

QStandardItem *FolderFileTree::loadedItemOf(const QString &key) const
{
    // Despite being const, this calls itemOf and so may fill folders along the path.
    return const_cast<FolderFileTree *>(this)->itemOf(key);
}

FolderFileTree::Node FolderFileTree::nodeOf(const QStandardItem *item) const
{
    Node node;
    node.key = item->data(KeyRole).toString();
    node.index = item->data(IndexRole).toInt();
    node.text = item->text();
    node.folder = item->data(FolderRole).toBool();
    return node;
}

QString FolderFileTree::CurrentFolder() const
{
    const std::optional<Node> selected = selectedNode();
    if (!selected)
        return QString();
    // For a file, this is the folder that holds it. The result always ends in a slash, for example
    // "/data/a/", and "/" already ends in one.
    QString folder = selected->folder ? selected->key : QFileInfo(selected->key).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void FolderFileTree::collectOpenKeys(QStandardItem *item, QStringList &keys) const
{
    // Only loaded items are visited: an unloaded item holds only its placeholder, so no open
    // folder can lie under it.
    if (!item || !item->data(LoadedRole).toBool())
        return;
    if (QTreeView::isExpanded(item->index()))
        keys << item->data(KeyRole).toString();
    for (int row = 0; row < item->rowCount(); ++row)
        collectOpenKeys(item->child(row), keys);
}

bool FolderFileTree::RefreshTree(const QString &pattern)
{
    if (!rootItem())
        return false;
    // The open folders and the selection are captured now, because rebuild discards every item.
    QStringList open;
    collectOpenKeys(rootItem(), open);
    const std::optional<Node> selected = selectedNode();
    // Parts are trimmed and blank ones dropped, so "*.htm; ;*.css" gives two patterns. An empty
    // pattern clears them all, and then every file is listed.
    m_pattern = pattern;
    m_patterns.clear();
    for (const QString &part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            m_patterns << part.trimmed();
    }
    rebuild();
    // Parents before children: a folder opens once its parent is read.
    std::sort(open.begin(), open.end(), [](const QString &a, const QString &b) { return a.size() < b.size(); });
    for (const QString &key : open) {
        // Folders that are gone or now filtered out have no item and are skipped.
        if (QStandardItem *item = itemOf(key))
            expand(item->index());
    }
    if (selected) {
        QString key = selected->key;
        // If the selected item is gone, this climbs to the nearest ancestor still present, ending
        // at the root. For example, a deleted "/data/a/b.htm" selects "/data/a".
        while (!key.isEmpty() && !itemOf(key) && key != m_rootKey)
            key = keyOf(QFileInfo(key).absolutePath());
        selectNode(key);
    }
    return true;
}

bool FolderFileTree::NewFolder()
{
    // The target is the selected folder, or the folder of the selected file. With nothing
    // selected, this returns false and makes no folder.
    const QString parentFolder = keyOf(CurrentFolder());
    QStandardItem *parent = parentFolder.isEmpty() ? nullptr : itemOf(parentFolder);
    if (!parent)
        return false;
    const QString base = tr("New Folder");
    QString name = base;
    // Takes the first free name: "New Folder", then "New Folder (2)", then "(3)", and so on.
    for (int n = 2; QFileInfo::exists(QDir(parentFolder).filePath(name)); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    if (!QDir(parentFolder).mkdir(name))
        return false;
    // The parent is read again; its open subfolders stay open.
    QStringList open;
    collectOpenKeys(parent, open);
    // Clearing LoadedRole lets fill read the folder again. fill removes every child, so their open
    // state is lost, which is why it was collected above and is restored below.
    parent->setData(false, LoadedRole);
    fill(parent);
    std::sort(open.begin(), open.end(), [](const QString &a, const QString &b) { return a.size() < b.size(); });
    for (const QString &key : open) {
        if (QStandardItem *item = itemOf(key))
            expand(item->index());
    }
    expand(parent->index());
    // Making the new folder current emits FolderChange through currentChanged.
    return selectNode(QDir(parentFolder).filePath(name));
}

bool FolderFileTree::AddFileIcon(const QString &path)
{
    // Both icon calls hand over to m_icons; the tree's items are not involved.
    return m_icons.addFileIcon(path);
}

QString FolderFileTree::FileIconKey(const QString &fileName) const
{
    return m_icons.iconKey(fileName);
}

// This goes through itemOf, so it may fill folders along the path.
std::optional<FolderFileTree::Node> FolderFileTree::node(const QString &key)
{
    const QStandardItem *item = itemOf(key);
    return item ? std::optional<Node>(nodeOf(item)) : std::nullopt;
}

std::optional<FolderFileTree::Node> FolderFileTree::rootNode() const
{
    const QStandardItem *item = rootItem();
    return item ? std::optional<Node>(nodeOf(item)) : std::nullopt;
}

std::optional<FolderFileTree::Node> FolderFileTree::selectedNode() const
{
    // A placeholder row counts as no selection.
    const QStandardItem *item = m_model->itemFromIndex(currentIndex());
    if (!item || isPlaceholder(item))
        return std::nullopt;
    return nodeOf(item);
}

std::optional<FolderFileTree::Node> FolderFileTree::parentNode(const QString &key)
{
    const QStandardItem *item = itemOf(key);
    const QStandardItem *parent = item ? item->parent() : nullptr;
    // The root has no parent item, so its parent is nullopt.
    return parent ? std::optional<Node>(nodeOf(parent)) : std::nullopt;
}

std::optional<FolderFileTree::Node> FolderFileTree::hitTest(int xTwips, int yTwips) const
{
    // Twips are turned into viewport pixels at the viewport's logical DPI, which is the frame
    // indexAt expects.
    const QPoint point(Twips::toPixels(xTwips, viewport()->logicalDpiX()),
                       Twips::toPixels(yTwips, viewport()->logicalDpiY()));
    const QStandardItem *item = m_model->itemFromIndex(indexAt(point));
    if (!item || isPlaceholder(item))
        return std::nullopt;
    return nodeOf(item);
}

bool FolderFileTree::selectNode(const QString &key)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    // Every ancestor is expanded so that the item is visible and scrollTo can reach it.
    for (QStandardItem *parent = item->parent(); parent; parent = parent->parent())
        expand(parent->index());
    setCurrentIndex(item->index());
    scrollTo(item->index());
    return true;
}

bool FolderFileTree::isSelected(const QString &key) const
{
    const std::optional<Node> selected = selectedNode();
    return selected && selected->key == keyOf(key);
}

bool FolderFileTree::isExpanded(const QString &key) const
{
    const QStandardItem *item = loadedItemOf(key);
    return item && QTreeView::isExpanded(item->index());
}

bool FolderFileTree::setExpanded(const QString &key, bool expanded)
{
    QStandardItem *item = itemOf(key);
    if (!item || !item->data(FolderRole).toBool())
        return false;
    // Expanding emits expanded, which fills the folder.
    QTreeView::setExpanded(item->index(), expanded);
    return true;
}

bool FolderFileTree::expandEveryNode()
{
    if (!rootItem())
        return false;
    // Breadth-first over the whole tree, reading every folder under the root from disk.
    QList<QStandardItem *> pending{rootItem()};
    while (!pending.isEmpty()) {
        QStandardItem *item = pending.takeFirst();
        if (!item->data(FolderRole).toBool())
            continue;
        fill(item);
        QTreeView::setExpanded(item->index(), true);
        for (int row = 0; row < item->rowCount(); ++row)
            pending << item->child(row);
    }
    return true;
}

QStringList FolderFileTree::childKeys(const QString &key)
{
    QStringList keys;
    QStandardItem *item = itemOf(key);
    if (!item)
        return keys;
    // The item is filled first so the keys returned are real entries, not the placeholder's empty
    // key.
    fill(item);
    for (int row = 0; row < item->rowCount(); ++row)
        keys << item->child(row)->data(KeyRole).toString();
    return keys;
}

// Counts only items made so far; folders never filled add nothing beyond themselves, and
// placeholders are not counted.
int FolderFileTree::nodeCount() const
{
    int count = 0;
    QList<const QStandardItem *> pending;
    if (const QStandardItem *root = rootItem())
        pending << root;
    while (!pending.isEmpty()) {
        const QStandardItem *item = pending.takeFirst();
        if (isPlaceholder(item))
            continue;
        ++count;
        for (int row = 0; row < item->rowCount(); ++row)
            pending << item->child(row);
    }
    return count;
}

void FolderFileTree::clearNodes()
{
    // m_showFiles and m_wholeSystem are kept. With no root item, most calls return false or
    // nullopt until SetRoot runs again.
    m_model->clear();
    m_rootKey.clear();
    m_caption.clear();
    m_pattern.clear();
    m_patterns.clear();
}

void FolderFileTree::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects by itself; the others are for the owner.
    if (event->button() == Qt::LeftButton)
        QTreeView::mousePressEvent(event);
    // MouseClick is emitted for every button, after the left button's default handling has moved
    // the selection.
    const QPointF point = event->position();
    emit MouseClick(buttonCode(event->button()), shiftCode(event->modifiers()),
                    Twips::fromPixels(point.x(), viewport()->logicalDpiX()),
                    Twips::fromPixels(point.y(), viewport()->logicalDpiY()));
}

void FolderFileTree::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    // This uses buttons(), the buttons held now, so a move with none held gives 0.
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()),
                   Twips::fromPixels(point.x(), viewport()->logicalDpiX()),
                   Twips::fromPixels(point.y(), viewport()->logicalDpiY()));
    QTreeView::mouseMoveEvent(event);
}

void FolderFileTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base runs first, so a folder toggles open or closed; only a file emits FileDblClick.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QStandardItem *item = m_model->itemFromIndex(indexAt(event->position().toPoint()));
    if (item && !isPlaceholder(item) && !item->data(FolderRole).toBool())
        emit FileDblClick(item->data(KeyRole).toString());
}

void FolderFileTree::keyPressEvent(QKeyEvent *event)
{
    // Return on a file acts as a double click and is not passed on; on a folder, the base view
    // handles it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const std::optional<Node> selected = selectedNode();
        if (selected && !selected->folder) {
            emit FileDblClick(selected->key);
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void FolderFileTree::contextMenuEvent(QContextMenuEvent *event)
{
    // The owner shows menus from MouseClick: no window around the tree shows its own.
    event->accept();
}
