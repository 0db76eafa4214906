/*
 * Fills the Plug-ins menu from the plug-ins folder and runs a plug-in when its item is clicked.
 * LoadPlugins turns each file name into a class id with ProgIdOf and creates the object. It asks
 * the object for a caption and whether a separator follows, adds items through AddMenu, and
 * releases the object again; only the file name stays, as the item's "Tag". Plugin_Click later
 * creates a fresh object from that tag and calls its PlugMain. Items are elements of the indexed
 * control "Plugin", and element 0 is taken over by the first plug-in added.
 */
#include "mainwindow/PluginMenu.h"

#include "automation/IConnect.h"
#include "automation/PluginMembers.h"
#include "core/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/DialogSeam.h"
#include "platform/FolderListing.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ObjectReference.h"

#include <QAction>
#include <QPointer>

#include <algorithm>

namespace Dalvex {

namespace PluginMenu {

namespace {

const QString kItem = QStringLiteral("Plugin");

// The number of elements: one more than the highest index.
int itemCount(const frmMain &frmMnu)
{
    QAction *first = frmMnu.menuElement(kItem, 0);
    if (!first)
        return 0;
    int highest = 0;
    for (const QAction *item : first->parent()->findChildren<QAction *>(kItem, Qt::FindDirectChildrenOnly))
        highest = std::max(highest, item->property("Index").toInt());
    return highest + 1;
}

void setCaption(QAction *item, const QString &caption)
{
    item->setText(caption);
    item->setSeparator(caption == QLatin1String("-"));
}

} // namespace

QString ProgIdOf(const QString &fileName)
{
    // The suffix test is case-sensitive. "abc.so" gives "abc.IConnect" and "abc.spl" gives "abc".
    // Any other name gives an empty id, which LoadPlugins skips.
    if (fileName.endsWith(QLatin1String(".so")))
        return fileName.chopped(3) + QStringLiteral(".IConnect");
    if (fileName.endsWith(QLatin1String(".spl")))
        return fileName.chopped(4);
    return QString();
}

QVariant LoadPlugins(frmMain &frmMnu)
{
    for (const QFileInfo &file : ListFolderFiles(frmMnu.appState().Folders.Plugins)) {
        QString fileName = file.fileName();
        const QString progId = ProgIdOf(fileName);
        if (progId.isEmpty())
            continue;
        const ClassRegistry::Creation plugin = ClassRegistry::create(progId);
        if (!plugin)
            continue;
        ObjectReference::track(plugin.object);
        const PluginMembers::Answer name = PluginMembers::call(plugin.object, QStringLiteral("PlugName"));
        if (name.ok) {
            const PluginMembers::Answer brk = PluginMembers::call(plugin.object, QStringLiteral("PlugBreak"));
            // A PlugBreak call that fails counts as no separator.
            const bool withBreak = brk.ok && brk.value.toBool();
            QString caption = name.value.toString();
            // A blank caption adds no item, but the plug-in's separator may still be added.
            if (!caption.trimmed().isEmpty())
                AddMenu(frmMnu, caption, fileName);
            if (withBreak) {
                QString separator = QStringLiteral("-");
                QString noTag;
                AddMenu(frmMnu, separator, noTag);
            }
        }
        plugin.object->deleteLater();
    }
    // The menu does not end in a plug-in's separator.
    if (QAction *last = frmMnu.menuElement(kItem, itemCount(frmMnu) - 1); last && last->text() == QLatin1String("-"))
        last->setVisible(false);
    return QVariant();
}

short AddMenu(frmMain &frmMnu, QString &PluginCaption, QString &PluginTag)
{
    QAction *first = frmMnu.menuElement(kItem, 0);
    if (!first)
        return 0;
    // Example: with only the disabled placeholder, the count is 1, n is 0 and element 0 is reused.
    // After that element is enabled, the next call gets n = 1 and loads element 1.
    int n = itemCount(frmMnu) - 1;
    // Element 0 is disabled only while it is the "No Plugins Found" placeholder.
    if (first->isEnabled())
        ++n;
    QAction *item = n == 0 ? first : frmMnu.loadMenuItem(kItem, n, PluginCaption);
    if (!item)
        return 0;
    setCaption(item, PluginCaption);
    item->setVisible(true);
    item->setEnabled(true);
    item->setProperty("Tag", PluginTag);
    return 0;
}

void Plugin_Click(frmMain &frmMnu, int Index)
{
    QAction *item = frmMnu.menuElement(kItem, Index);
    if (!item)
        return;
    const QString tag = item->property("Tag").toString();
    PluginMembers::Answer outcome;
    const ClassRegistry::Creation plugin = ClassRegistry::create(ProgIdOf(tag));
    if (!plugin) {
        outcome.error = plugin.error;
        outcome.description = plugin.description;
    } else {
        // The handler's own references; the plug-in keeps copies to stay active.
        QVariantList references{ObjectReference::share(new IConnect(&frmMnu.automation())),
                                ObjectReference::share(plugin.object)};
        outcome = PluginMembers::call(plugin.object, QStringLiteral("PlugMain"), references);
    }
    if (outcome.ok)
        return;
    // Shows two boxes: first the plug-in's tag, then the error description.
    Dialogs::MsgBox(QStringLiteral("Unable to initialize the plug-in ") + tag, vbCritical,
                    QStringLiteral("Plugin Error"));
    Dialogs::MsgBox(outcome.description);
}

} // namespace PluginMenu

} // namespace Dalvex
