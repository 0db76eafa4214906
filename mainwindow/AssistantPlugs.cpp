/*
 * Reads the assistant list files in the program folder's "Assistants" subfolder and turns each
 * entry into a control on the output pane, with a tab of its own. An entry's name is the tab
 * caption; its value is a class id, optionally followed by a comma and an icon file. entryLines
 * gathers the entry lines, tabIcon picks each tab's picture, and createControl makes the control
 * through the class registry. LoadAssistantPlugs then hands each control a new IConnect connector
 * through its PlugMain member. The connectors that PlugMain accepted are kept alive by a
 * ConnectorReferences child of the pane, while the pane's arrays hold them only weakly.
 */
#include "mainwindow/AssistantPlugs.h"

#include "automation/IConnect.h"
#include "automation/PluginMembers.h"
#include "core/TextFiles.h"
#include "documents/DocumentTable.h"
#include "panes/frmOutput.h"
#include "platform/FolderListing.h"
#include "platform/ProgramFolder.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ObjectReference.h"

#include <QDebug>
#include <algorithm>
#include <QPixmap>
#include <QWidget>

namespace Dalvex {

namespace AssistantPlugs {

namespace {

QString assistantsFolder()
{
    return ProgramFolder::path() + QStringLiteral("/Assistants");
}

// The lines of every list file, in order, each cut at its NUL and trimmed.
QStringList entryLines(frmOutput &pane)
{
    QStringList lines;
    for (const QFileInfo &file : ListFolderFiles(assistantsFolder())) {
        // The suffix is compared in lower case, so "LIST.INI" is read as well.
        if (file.suffix().toLower() != QLatin1String("ini"))
            continue;
        const auto text = ReadDecodedFile(file.absoluteFilePath());
        // A file that cannot be read or decoded is skipped; the other files still load.
        if (!text)
            continue;
        for (QString line : SplitTextLines(*text)) {
            line = TrimBlanks(pane.StripCrap(line).toString());
            // Blank lines and lines starting with ";" are dropped as comments.
            if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')))
                lines << line;
        }
    }
    return lines;
}

// The pane's strong references to the connectors it handed out; the arrays
// of the pane hold them weakly.
class ConnectorReferences : public QObject
{
public:
    using QObject::QObject;
    QVariantList references;
};

bool nameTaken(frmOutput &pane, const QString &name)
{
    // Names are compared without case, against the pane and every object below it, since
    // findChildren searches recursively.
    if (pane.objectName().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const QList<QObject *> controls = pane.findChildren<QObject *>();
    return std::any_of(controls.begin(), controls.end(), [&](const QObject *control) {
        return control->objectName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Step 9: the control of the class, named for its caption, on the pane.
QWidget *createControl(frmOutput &pane, const QString &progId, const QString &name)
{
    if (nameTaken(pane, name))
        return nullptr;
    const ClassRegistry::Creation made = ClassRegistry::create(progId, &pane);
    if (!made)
        return nullptr;
    auto *control = qobject_cast<QWidget *>(made.object);
    // An object that is not a widget is deleted here, so the pane is left without it.
    if (!control) {
        qDebug().noquote() << progId << "is not a control";
        delete made.object;
        return nullptr;
    }
    // The parent is set again, so the control is a child of the pane whatever create did with its
    // parent; nameTaken's search depends on that.
    control->setParent(&pane);
    control->setObjectName(name);
    ObjectReference::track(control);
    return control;
}

QIcon tabIcon(frmOutput &pane, const QString &icon)
{
    if (!icon.isEmpty()) {
        const QPixmap picture(assistantsFolder() + QLatin1Char('/') + icon);
        if (!picture.isNull()) {
            // The new picture becomes the last entry of the image list and is fetched back by the
            // list's count.
            pane.imgMain().add(QString(), QIcon(picture));
            return *pane.imgMain().icon(pane.imgMain().count());
        }
    }
    // An empty icon name, or a picture that fails to load, falls back to the image list's entry 5.
    return *pane.imgMain().icon(5);
}

} // namespace

QVariant LoadAssistantPlugs(frmOutput &pane, AutomationHost *automation)
{
    const QStringList lines = entryLines(pane);
    const size_t count = size_t(lines.size());
    // Both arrays get one more slot than there are lines, so every index i fits; with 3 lines
    // there are 4 slots. An index whose entry made no control keeps nullptr.
    pane.AssistantControls.assign(count + 1, nullptr);
    pane.AssistantConnectors.assign(count + 1, nullptr);
    auto *held = new ConnectorReferences(&pane);
    int i = 0;
    for (const QString &line : lines) {
        QString caption;
        QString value;
        SplitNameValue(line, caption, value);
        QString progId = value;
        QString icon;
        // Only the first two comma parts are used: a value "a, b, c" gives class id "a" and icon
        // "b", and "c" is dropped.
        if (value.contains(QLatin1Char(','))) {
            const QStringList parts = value.split(QLatin1Char(','));
            progId = TrimBlanks(parts.at(0));
            icon = TrimBlanks(parts.at(1));
        }
        caption = TrimBlanks(caption);
        // An entry without a caption or a class id is skipped without advancing i.
        if (caption.isEmpty() || progId.isEmpty())
            continue;
        const QIcon image = tabIcon(pane, icon);
        QString name = caption;
        // The control's name is the caption without blanks, so "My Tool" becomes "MyTool". A later
        // entry that yields the same name gets no control.
        name.remove(QLatin1Char(' '));
        if (QWidget *control = createControl(pane, progId, name)) {
            pane.addAssistantTab(i, caption, image, control);
            const QVariant connector = ObjectReference::share(new IConnect(automation));
            QVariantList args{connector};
            // The connector is stored before PlugMain runs. If the call fails, the slot is cleared
            // and the connector is not held.
            pane.AssistantConnectors[size_t(i)] = ObjectReference::object(connector);
            if (PluginMembers::call(control, QStringLiteral("PlugMain"), args).ok)
                held->references << connector;
            else
                pane.AssistantConnectors[size_t(i)] = nullptr;
            control->hide();
        }
        // Index i advances even when no control was made, so that index's slots stay null.
        pane.LastAssistantIndex = i;
        ++i;
    }
    return QVariant();
}

} // namespace AssistantPlugs

} // namespace Dalvex
