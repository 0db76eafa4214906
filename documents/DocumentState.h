#pragma once

#include <QObject>

namespace Dalvex {

// What the documents tell the commands that follow them. A document window
// publishes each change as it happens (also when the value stays the same:
// the commands' own state may have moved meanwhile); the main window's
// command owners set their actions' enabled, checked and shown state from
// the signals.
class DocumentState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether a document is active, and the view it shows: 0 the source
    // view, 1 the design view, -1 that of the main window's active child.
    void publishActiveDocument(bool documentActive, int viewMode);
    // The source view's selection: whether there is one, and whether it can
    // be commented (the document has a language).
    void publishSelection(bool present, bool commentable);
    // Whether the selection and the whole text hold something other than
    // blanks.
    void publishContent(bool selectionHoldsText, bool documentHoldsText);

    bool documentActive() const { return m_documentActive; }
    int viewMode() const { return m_viewMode; }
    bool selectionPresent() const { return m_selectionPresent; }
    bool selectionCommentable() const { return m_selectionCommentable; }
    bool selectionHoldsText() const { return m_selectionHoldsText; }
    bool documentHoldsText() const { return m_documentHoldsText; }

signals:
    void activeDocumentChanged(bool documentActive, int viewMode);
    void selectionChanged(bool present, bool commentable);
    void contentChanged(bool selectionHoldsText, bool documentHoldsText);

private:
    bool m_documentActive = false;
    int m_viewMode = 0;
    bool m_selectionPresent = false;
    bool m_selectionCommentable = false;
    bool m_selectionHoldsText = false;
    bool m_documentHoldsText = false;
};

} // namespace Dalvex
