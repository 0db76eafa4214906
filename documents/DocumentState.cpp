/*
 * Each publish call stores both values before it emits its signal, so a slot connected to it that
 * reads the getters sees the new values, not the ones before.
 */
#include "documents/DocumentState.h"

namespace Dalvex {

void DocumentState::publishActiveDocument(bool documentActive, int viewMode)
{
    m_documentActive = documentActive;
    m_viewMode = viewMode;
    emit activeDocumentChanged(documentActive, viewMode);
}

void DocumentState::publishSelection(bool present, bool commentable)
{
    m_selectionPresent = present;
    m_selectionCommentable = commentable;
    emit selectionChanged(present, commentable);
}

void DocumentState::publishContent(bool selectionHoldsText, bool documentHoldsText)
{
    m_selectionHoldsText = selectionHoldsText;
    m_documentHoldsText = documentHoldsText;
    emit contentChanged(selectionHoldsText, documentHoldsText);
}

} // namespace Dalvex
