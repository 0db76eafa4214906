#pragma once

#include "platform/TextCodec.h"

#include <QString>

class DesignViewControl;

namespace Dalvex {

// What the switch between the source and the design view needs of a document
// window: its state, its two views and the few window steps the switch runs.
// The document window implements it; tests use a small fake.
class DesignDocument
{
public:
    virtual ~DesignDocument() = default;

    virtual QString filename() const = 0;
    virtual bool isUntitled() const = 0;
    // The source view's whole text; setting it raises the source view's change.
    virtual QString sourceText() const = 0;
    virtual void setSourceText(const QString &text) = 0;
    // The source view's selection; writing it replaces the selection and
    // leaves the new text selected.
    virtual QString selectedText() const = 0;
    virtual void setSelectedText(const QString &text) = 0;
    // The encoding the document was read in and is written back in.
    virtual TextCodec::Encoding encoding() const = 0;

    virtual bool changed() const = 0;
    virtual void setChanged(bool changed) = 0;
    virtual bool dChanged() const = 0;
    virtual void setDChanged(bool changed) = 0;
    virtual int viewMode() const = 0;
    virtual void setViewMode(int mode) = 0;
    virtual bool designInitialized() const = 0;
    virtual void setDesignInitialized(bool initialized) = 0;
    // Adds (true) or removes (false) the change mark on the document's tab.
    virtual void setCaptionMark(bool changed) = 0;

    virtual DesignViewControl *designView() const = 0;
    virtual void showViews(bool source, bool design) = 0;
    virtual void focusSourceView() = 0;
    // Gives the design view the keyboard's focus, unless the focus is outside
    // this document (another document, a pane).
    virtual void focusDesignView() = 0;
    // Selects a view tab (1 "Edit", 2 "Design") without running the switch.
    virtual void selectViewTab(int tab) = 0;
    // The window's own steps that the switch runs.
    virtual void lockWindowUpdate(bool locked) = 0;
    virtual void updateViewModeMenus() = 0;
    virtual void sourceChanged() = 0; // Changed true and the tab's mark
    virtual void formResize() = 0;
    virtual void formActivate() = 0;
    virtual void enableAllHtmlButtons() = 0;
    // Runs a command of the main window by name; its error text or "".
    virtual QString execCommand(const QString &name) = 0;
    // Writes the design view's working copy of the document's text (readable
    // only by its owner): the path written, or "" when it could not be
    // written. Here beside the document, as "<file>.tmp"; the window keeps
    // it there only where that name is free or its own copy, and deletes it
    // again when it closes.
    virtual QString writeDesignCopy(const QByteArray &bytes);
    // The folder the page's relative links resolve from: the document's own.
    QString pageFolder() const;
    // Shows a note on the main window's status bar.
    virtual void showStatus(const QString &) {}
    // The document holds its saved text again: its autosave copy goes, so
    // that no start after a crash brings back the changes taken back.
    virtual void dropAutosaveCopy() {}
};

} // namespace Dalvex
