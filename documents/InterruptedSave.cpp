#include "documents/InterruptedSave.h"

#include "core/AppState.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/sourceview/SourceView.h"

namespace Dalvex {

namespace InterruptedSave {

void check(frmDoc &window)
{
    if (window.Filename.isEmpty() || window.Ftp)
        return;
    const InPlaceSaveMarks::Found found = SourceView::savingMarks().find(window.Filename);
    if (!found.any())
        return;
    const QString text = QStringLiteral("The last save of this file was interrupted, so it may hold part of the new "
                                        "text and part of the old:\r\n")
                         + window.Filename + QStringLiteral("\r\n\r\n");
    if (found.keptCopy.isEmpty()) {
        Dialogs::MsgBox(text + QStringLiteral("No copy of its text before the save is there."),
                        vbExclamation | vbOKOnly, AppTitle);
        return;
    }
    const int answer = Dialogs::MsgBox(text + QStringLiteral("Its text before the save was kept:\r\n") + found.keptCopy
                                           + QStringLiteral("\r\n\r\nDo you want to load the text before the "
                                                            "save instead?"),
                                       vbExclamation | vbYesNo, AppTitle);
    if (answer != vbYes)
        return;
    if (!window.rt()->OpenFile(found.keptCopy)) {
        Dialogs::MsgBox(QStringLiteral("The text before the save could not be loaded; it stays in ") + found.keptCopy
                            + QStringLiteral(".\r\n\r\n") + window.rt()->LastError(),
                        vbExclamation | vbOKOnly, AppTitle);
        // The document shows its file as it is.
        window.rt()->OpenFile(window.Filename);
        return;
    }
    // The text is not in the file: it counts as a change until it is saved.
    window.setSavePointHoldsFileText(false);
    window.Changed = true;
    window.SetCaption(true);
}

int recover(DocumentHost *host)
{
    int opened = 0;
    const InPlaceSaveMarks marks = SourceView::savingMarks();
    // A run ended while it wrote a mark or a copy of old bytes: the save
    // had not begun to write its file.
    marks.removeHalfWritten();
    for (QString path : marks.markedFiles()) {
        if (OpenDocumentFile(host, path))
            ++opened;
    }
    // A run ended between removing a save's mark and its copy.
    marks.removeCopiesWithoutMark();
    return opened;
}

} // namespace InterruptedSave

} // namespace Dalvex
