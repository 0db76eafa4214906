/*
 * Thin helpers between the editor and the desktop: opening documents and web addresses with their
 * associated program, taking away a window's close button, running the single-file open dialog and
 * picking a combo item by its text. OpenWebAddress builds on ShellOpenDocument's result, and
 * RemoveSystemMenuItem pairs new window flags with the close-blocking event filter.
 */
#include "core/ShellHelpers.h"

#include "core/TextFiles.h"
#include "platform/ShellActions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QWidget>

namespace Dalvex {

namespace {

// Swallows the close requests that come from outside the program (the window
// manager's close button or keys); close() from code still works.
class ExternalCloseBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only spontaneous close events, the ones the window manager sends, are swallowed. A
        // close() from code arrives as a non-spontaneous event and passes through.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int ShellOpenDocument(const QString &target, QWidget *owner)
{
    Q_UNUSED(owner);
    if (target.isEmpty())
        return 0;
    const int result = ShellActions::openWithAssociatedProgram(target);
    // The result is clamped to 0..32767, so callers can test success as "above 32".
    return qBound(0, result, 32767);
}

void ShowNoProgramAssociated()
{
    Dialogs::MsgBox(QStringLiteral("Unable to execute the file. Kindly set an association for this file type, "
                                   "from your desktop's default applications and then try again."),
                    vbInformation | vbOKOnly, QStringLiteral("No Program Associated"));
}

bool OpenWebAddress(const QString &address, QWidget *owner)
{
    if (ShellOpenDocument(address, owner) > 32)
        return true;
    Dialogs::MsgBox(QStringLiteral("No program could open the address ") + address
                        + QStringLiteral(". Kindly set a web browser in your desktop's default applications "
                                         "and then try again."),
                    vbInformation | vbOKOnly, QStringLiteral("No Program Associated"));
    return false;
}

void RemoveSystemMenuItem(QWidget *window)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags();
    // Changing the flags of a shown window hides it in Qt, so its earlier visibility is restored
    // afterwards.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags &= ~Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    // The blocker is a child of the window, so it is deleted with it. One is installed only when
    // the search of the direct children finds none.
    if (!window->findChild<ExternalCloseBlocker *>(QString(), Qt::FindDirectChildrenOnly))
        window->installEventFilter(new ExternalCloseBlocker(window));
    if (wasVisible)
        window->show();
}

QString ShowOpenDialog(Dialogs::FileDialogRequest &dialog, const QString &title, const QString &filter)
{
    dialog.title = title;
    dialog.filter = filter;
    dialog.multiSelect = false;
    const std::optional<QStringList> chosen = Dialogs::provider().openFile(dialog);
    if (!chosen || chosen->isEmpty())
        return QString();
    const QString fileName = chosen->constFirst();
    // The chosen name is kept in the dialog state even when it is blank, though "" is then
    // returned.
    dialog.fileName = fileName;
    if (TrimBlanks(fileName).isEmpty())
        return QString();
    return fileName;
}

void SelectComboText(QComboBox *combo, QString &text)
{
    // The caller's text is lower-cased even for a null or empty combo. For example, "HTML" becomes
    // "html" and selects an item "Html".
    text = text.toLower();
    if (!combo || combo->count() == 0)
        return;
    for (int index = 0; index < combo->count(); ++index) {
        if (combo->itemText(index).toLower() == text) {
            combo->setCurrentIndex(index);
            return;
        }
    }
    combo->setCurrentIndex(0);
}

} // namespace Dalvex
