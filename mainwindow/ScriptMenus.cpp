/*
 * Fills two menus from the scripts folder and runs the file behind a chosen item: the ".vbs" files
 * become numbered Scripts items and the ".evbs" files become plain Edit-menu items. Both lists
 * share one load routine. It keeps element 0, unloads every later element, and then gives each
 * matching file an element whose Tag is the file name. When no file matches, element 0 shows the
 * list's empty caption and stays disabled. A click reads the tagged file from the scripts folder
 * and passes its text, with the item's name, to DoScript. Refresh reloads both lists in turn.
 */
#include "mainwindow/ScriptMenus.h"

#include "automation/frmScript.h"
#include "core/AppState.h"
#include "core/TextFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/FolderListing.h"

#include <QAction>
#include <QFileInfo>

namespace Dalvex {

namespace ScriptMenus {

namespace {

// One of the two lists: its items, its file extension, its empty caption.
struct ScriptList {
    const char *item;
    const char *extension;
    const char *emptyCaption;
    // A numbered list writes captions as "&n <head> Script" and strips the "&n" part again before
    // running; a plain list uses the bare head for both.
    bool numbered;
};

constexpr ScriptList kScripts{"mnuScriptsSub", ".vbs", "No Scripts Found", true};
constexpr ScriptList kEditScripts{"mnuEditScript", ".evbs", "Edit Menu Scripts", false};

QString captionOf(const ScriptList &list, int i, const QString &fileName)
{
    // The head is GetPathHead of the file name at "."; for example, index 0 with head "Build"
    // gives "&1 Build Script" in the numbered list and "Build" in the plain one.
    const QString bare = GetPathHead(fileName, QStringLiteral("."));
    if (!list.numbered)
        return bare;
    return QStringLiteral("&") + QString::number(i + 1) + QLatin1Char(' ') + bare + QStringLiteral(" Script");
}

QVariant load(frmMain &main, const ScriptList &list)
{
    const QString item = QString::fromLatin1(list.item);
    QAction *first = main.menuElement(item, 0);
    if (!first)
        return QVariant();
    // Unloads stop at the first index with no element, so a gap in the indexes leaves the later
    // ones loaded.
    for (int i = 1; main.menuElement(item, i); ++i)
        main.unloadMenuItem(item, i);
    first->setEnabled(false);
    int i = 0;
    for (const QFileInfo &file : ListFolderFiles(main.appState().Folders.Scripts)) {
        // The pattern's extension compares in lower case.
        if (QLatin1Char('.') + file.suffix().toLower() != QLatin1String(list.extension))
            continue;
        const QString caption = captionOf(list, i, file.fileName());
        // i counts only the elements that were filled. If loadMenuItem fails, i stays the same and
        // the next matching file tries that index again.
        QAction *element = i == 0 ? first : main.loadMenuItem(item, i, caption);
        if (!element)
            continue;
        element->setText(caption);
        element->setProperty("Tag", file.fileName());
        element->setEnabled(true);
        element->setVisible(true);
        ++i;
    }
    if (i == 0) {
        first->setText(QString::fromLatin1(list.emptyCaption));
        first->setProperty("Tag", QString());
        first->setEnabled(false);
    }
    return QVariant();
}

void run(frmMain &main, const ScriptList &list, int index)
{
    QAction *element = main.menuElement(QString::fromLatin1(list.item), index);
    if (!element)
        return;
    const QString script = ReadTextFile(main.appState().Folders.Scripts + QLatin1Char('/')
                                        + element->property("Tag").toString());
    QString name = element->text();
    // "&11 K Script" runs as "K Script".
    if (list.numbered)
        name = name.section(QLatin1Char(' '), 1);
    DoScript(&main.automation(), name, script);
}

} // namespace

QVariant LoadScripts(frmMain &main)
{
    return load(main, kScripts);
}

QVariant LoadMenuScripts(frmMain &main)
{
    return load(main, kEditScripts);
}

void mnuScriptsSub_Click(frmMain &main, int Index)
{
    run(main, kScripts, Index);
}

void mnuEditScript_Click(frmMain &main, int Index)
{
    run(main, kEditScripts, Index);
}

void mnuRefreshScripts_Click(frmMain &main)
{
    LoadScripts(main);
    LoadMenuScripts(main);
}

} // namespace ScriptMenus

} // namespace Dalvex
