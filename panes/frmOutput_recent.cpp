// The assistant pane's Recent page: the files the user opened or saved, the
// latest first, each with its folder, the time of its latest use and the
// icon of its type from the workdesk's project tree.
#include "panes/frmOutput.h"

#include "core/FileNames.h"
#include "core/Forms.h"
#include "core/ListTimeStamp.h"
#include "core/TextFiles.h"
#include "panes/frmWork.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/NativeFileName.h"
#include "platform/explorer/FolderFileTree.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

namespace Dalvex {

namespace {

const QString kSeparator = QStringLiteral("/");

// Whether the files of a list exist: a folder that holds many of them is read
// once, the few files of other folders are looked up one by one.
class ExistingFiles
{
public:
    static constexpr int kFolderListingFrom = 16;

    explicit ExistingFiles(const QHash<QString, int> &filesPerFolder) : m_filesPerFolder(filesPerFolder) {}

    bool exists(const QString &folder, const QString &name)
    {
        if (m_filesPerFolder.value(folder) < kFolderListingFrom)
            return !GetLongFileName(folder + kSeparator + name).value_or(QString()).isEmpty();
        auto listed = m_folders.find(folder);
        if (listed == m_folders.end()) {
            const QStringList names = QDir(folder.isEmpty() ? kSeparator : folder)
                                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
            listed = m_folders.insert(folder, QSet<QString>(names.begin(), names.end()));
        }
        return listed->contains(name);
    }

private:
    QHash<QString, int> m_filesPerFolder;
    QHash<QString, QSet<QString>> m_folders;
};

// Whether the texts of a list row keep the name as it is: the list file
// writes a carriage return as its mark of a line break ("%/%/"), drops its
// field separator (character 4), and a control character would show as no
// character at all.
bool listTextsKeep(const QString &path)
{
    if (path.contains(QStringLiteral("%/%/")))
        return false;
    return std::none_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool hasIcon(const QTreeWidgetItem *entry)
{
    const QVariant icon = ListView::itemSmallIcon(entry);
    return icon.isValid() && icon.toString() != QLatin1String("0") && !icon.toString().isEmpty();
}

} // namespace

FolderFileTree *frmOutput::projectTree() const
{
    return m_host.projectTree();
}

QString frmOutput::recentPath(const QTreeWidgetItem *entry)
{
    if (const QString file = ListView::itemFileName(entry); !file.isEmpty())
        return file;
    return entry->text(1) + kSeparator + entry->text(0);
}

void frmOutput::AddRecentFile(const QString &mFilename)
{
    loadLists();
    // One entry per file: its absolute, cleaned path when it exists, compared exactly.
    QString path = mFilename;
    if (const std::optional<QString> longName = GetLongFileName(mFilename))
        path = *longName;
    // A name that is not UTF-8 is shown as Qt shows it, and one that the
    // list's texts cannot keep (a line break, a control character) as a
    // message shows it; the entry then keeps the name's own bytes beside its
    // texts: two names that differ only in such a byte stay two entries,
    // each leading to its own file.
    const bool spelledByBytes = NativeFileName::holdsEscapes(path) || !listTextsKeep(path);
    const QString shown = listTextsKeep(path) ? NativeFileName::shown(path)
                                              : NativeFileName::displayed(NativeFileName::shown(path));
    const QString name = GetPathTail(shown, kSeparator);
    const QString folder = GetPathHead(shown, kSeparator);
    for (int row = m_lstRec->topLevelItemCount() - 1; row >= 0; --row) {
        const QTreeWidgetItem *entry = m_lstRec->topLevelItem(row);
        const bool sameTexts = entry->text(0) == name && entry->text(1) == folder;
        if ((sameTexts || !ListView::itemFileName(entry).isEmpty()) && standsFor(entry, path))
            delete entry;
    }
    QTreeWidgetItem *entry = m_lstRec->insertItem(0, name);
    entry->setText(1, folder);
    entry->setText(2, ListTimeStamp::now());
    if (spelledByBytes)
        m_lstRec->setItemFileName(entry, path);
    SetIcons(1);
}

bool frmOutput::standsFor(const QTreeWidgetItem *entry, const QString &path)
{
    const QString file = ListView::itemFileName(entry);
    if (!file.isEmpty())
        return file == path;
    // The texts (which the caller compared) spell the path, where they can.
    if (!NativeFileName::holdsEscapes(path))
        return listTextsKeep(path);
    // An entry written before names kept their bytes holds the name as Qt
    // shows it: it stands for the one file that is shown so.
    return NativeFileName::resolved(recentPath(entry)) == path;
}

void frmOutput::SetIcons(int Index)
{
    loadLists();
    FolderFileTree *tree = projectTree();
    m_lstRec->setSmallIcons(tree ? &tree->Images() : nullptr);
    if (Index != 0) {
        setRecentIcon(m_lstRec->topLevelItem(Index - 1), tree);
        return;
    }
    QHash<QString, int> filesPerFolder;
    for (int row = 0; row < m_lstRec->topLevelItemCount(); ++row)
        ++filesPerFolder[m_lstRec->topLevelItem(row)->text(1)];
    ExistingFiles files(filesPerFolder);
    for (int row = m_lstRec->topLevelItemCount() - 1; row >= 0; --row) {
        const QTreeWidgetItem *entry = m_lstRec->topLevelItem(row);
        const QString file = ListView::itemFileName(entry);
        const bool exists = file.isEmpty() ? files.exists(entry->text(1), entry->text(0))
                                           : !GetLongFileName(file).value_or(QString()).isEmpty();
        if (!exists)
            delete entry;
    }
    // Each file type's icon is asked for once; the list is drawn again once
    // at the end rather than for every row.
    QSet<QString> typesKnown;
    const QSignalBlocker quiet(m_lstRec->model());
    for (int row = 0; row < m_lstRec->topLevelItemCount() && tree; ++row) {
        QTreeWidgetItem *entry = m_lstRec->topLevelItem(row);
        if (hasIcon(entry))
            continue;
        const QString key = tree->FileIconKey(entry->text(0));
        if (!typesKnown.contains(key)) {
            tree->AddFileIcon(recentPath(entry));
            typesKnown.insert(key);
        }
        m_lstRec->setItemSmallIcon(entry, key);
    }
    m_lstRec->viewport()->update();
}

void frmOutput::setRecentIcon(QTreeWidgetItem *entry, FolderFileTree *tree)
{
    if (!entry || !tree)
        return;
    tree->AddFileIcon(recentPath(entry));
    m_lstRec->setItemSmallIcon(entry, tree->FileIconKey(entry->text(0)));
}

void frmOutput::lstRec_DblClick()
{
    loadLists();
    openRecentEntry();
}

void frmOutput::openRecentEntry()
{
    if (m_lstRec->topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem *entry = m_lstRec->selectedItem();
    if (!entry || TrimBlanks(entry->text(0)).isEmpty())
        return;
    if (m_host.openLocalFile(recentPath(entry)))
        return;
    // The open routine told the user why; the entry goes.
    delete m_lstRec->selectedItem();
}

void frmOutput::tbRec_ButtonClick(const QString &key)
{
    loadLists();
    if (key == QLatin1String("open")) {
        openRecentEntry();
    } else if (key == QLatin1String("rem")) {
        delete m_lstRec->selectedItem();
    } else if (key == QLatin1String("remall") && m_lstRec->topLevelItemCount() > 0) {
        if (Dialogs::MsgBox(QStringLiteral("Are you sure that you want to delete the entire shortcuts in "
                                           "'Recent'list?"),
                            vbYesNo | vbQuestion, QStringLiteral("Confirm Clearence"))
            == vbYes)
            m_lstRec->clear();
    }
}

} // namespace Dalvex
