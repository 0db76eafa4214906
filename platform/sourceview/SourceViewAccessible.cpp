// The accessible object of every source view: text, editable text and value
// over the control's byte positions, converted by the view's
// SourceViewAccessibility so that no query counts from the start of the file.
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/SourceViewAccessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace {

using Base = QsciScintillaBase;

// Every query and edit arrives in UTF-16 offsets and goes through tracker() to byte positions.
// m_view is a QPointer, so each method first checks that the widget still exists and answers with
// empty or -1 values once it is gone.
class SourceViewAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public QAccessibleValueInterface
{
public:
    explicit SourceViewAccessible(SourceView *view) : QAccessibleWidget(view, QAccessible::EditableText), m_view(view)
    {
    }

    // The static_cast adjusts this to the matching base subobject, which is what Qt expects for
    // each interface type; any other type is left to QAccessibleWidget.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface *>(this);
        case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface *>(this);
        default: return QAccessibleWidget::interface_cast(type);
        }
    }

    QAccessible::State state() const override
    {
        // When the view is gone, editable and readOnly are both false; otherwise exactly one of
        // them holds.
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        s.editable = m_view && !m_view->isReadOnly();
        s.readOnly = m_view && m_view->isReadOnly();
        return s;
    }

    // ---- Text ---------------------------------------------------------------

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Only selection 0 exists. An empty selection (anchor equal to caret) reports offsets 0
        // and 0, matching selectionCount() returning 0.
        if (!m_view || selectionIndex != 0)
            return;
        const long anchor = send(Base::SCI_GETANCHOR);
        const long caret = send(Base::SCI_GETCURRENTPOS);
        if (anchor == caret)
            return;
        *startOffset = tracker().offsetOf(std::min(anchor, caret));
        *endOffset = tracker().offsetOf(std::max(anchor, caret));
    }

    int selectionCount() const override
    {
        // && binds tighter than ?:, so this yields 1 only when the view exists and anchor and
        // caret differ.
        return m_view && send(Base::SCI_GETANCHOR) != send(Base::SCI_GETCURRENTPOS) ? 1 : 0;
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        // Collapses the selection onto the caret, so the caret stays where it was.
        if (m_view && selectionIndex == 0)
            send(Base::SCI_SETEMPTYSELECTION, send(Base::SCI_GETCURRENTPOS));
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (!m_view || selectionIndex != 0)
            return;
        // SCI_SETSEL takes the anchor first, so startOffset becomes the anchor and the caret ends
        // at endOffset.
        send(Base::SCI_SETSEL, tracker().positionOf(startOffset), tracker().positionOf(endOffset));
    }

    // Reports the caret even when a selection is active, converted from its byte position.
    int cursorPosition() const override { return m_view ? tracker().offsetOf(send(Base::SCI_GETCURRENTPOS)) : 0; }

    void setCursorPosition(int position) override
    {
        if (m_view)
            send(Base::SCI_GOTOPOS, tracker().positionOf(position));
    }

    QString text(QAccessible::Text which) const override
    {
        // The whole text is for the text interface to give by range.
        return which == QAccessible::Value ? QString() : QAccessibleWidget::text(which);
    }

    QString text(int startOffset, int endOffset) const override
    {
        // An empty or reversed range returns nothing without converting either offset.
        if (!m_view || endOffset <= startOffset)
            return {};
        return tracker().textBetween(tracker().positionOf(startOffset), tracker().positionOf(endOffset));
    }

    int characterCount() const override { return m_view ? tracker().characterCount() : 0; }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        *startOffset = *endOffset = -1;
        if (!m_view)
            return {};
        // offset == count is accepted as the end of the text. NoBoundary skips the range check and
        // always returns the whole text.
        const int count = characterCount();
        if (boundary == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = count;
            return text(0, count);
        }
        if (offset < 0 || offset > count)
            return {};
        // Every unit lies within a line: only that line is looked at.
        const long position = tracker().positionOf(offset);
        const long line = send(Base::SCI_LINEFROMPOSITION, position);
        const long lineStart = send(Base::SCI_POSITIONFROMLINE, line);
        const long lineEnd = send(Base::SCI_POSITIONFROMLINE, line + 1);
        const int lineOffset = tracker().offsetOf(lineStart);
        const QString lineText = tracker().textBetween(lineStart, lineEnd);
        // The line text runs to the next line's start, so line and paragraph units include the
        // line ending.
        if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
            *startOffset = lineOffset;
            *endOffset = lineOffset + int(lineText.size());
            return lineText;
        }
        // CharBoundary maps to graphemes, WordBoundary to words, and every other boundary type to
        // sentences.
        const QTextBoundaryFinder::BoundaryType type = boundary == QAccessible::CharBoundary
                                                           ? QTextBoundaryFinder::Grapheme
                                                       : boundary == QAccessible::WordBoundary
                                                           ? QTextBoundaryFinder::Word
                                                           : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(type, lineText);
        // Clamped so that an offset at the end of the text, or past the end of the line, still
        // falls within lineText.
        const int inLine = std::min(offset - lineOffset, int(lineText.size()));
        finder.setPosition(inLine);
        // For lineText "foo bar\n" and inLine 5, 5 is not a boundary, so start is 4 and end is 7,
        // giving "bar". A failed search returns -1, and the checks below then widen the unit to
        // the line's start or end.
        int start = finder.isAtBoundary() ? inLine : finder.toPreviousBoundary();
        finder.setPosition(inLine);
        int end = finder.toNextBoundary();
        if (start < 0)
            start = 0;
        if (end < 0)
            end = int(lineText.size());
        *startOffset = lineOffset + start;
        *endOffset = lineOffset + end;
        return lineText.mid(start, end - start);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        // The result is discarded; only the unit's start is needed. A start of 0, or -1 for an
        // offset out of range, means no unit comes before it.
        textAtOffset(offset, boundary, &start, &end);
        if (start <= 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // The character just before the unit's start lies in the previous unit.
        return textAtOffset(start - 1, boundary, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        // end is -1 for an out-of-range offset, and equals the count when the unit is the last
        // one; either way there is no unit after it.
        textAtOffset(offset, boundary, &start, &end);
        if (end < 0 || end >= characterCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // The unit that follows begins exactly where this one ends.
        return textAtOffset(end, boundary, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        if (!m_view)
            return {};
        const long position = tracker().positionOf(offset);
        // Scintilla points are relative to the viewport, hence the mapping to global coordinates
        // below.
        const int x = int(send(Base::SCI_POINTXFROMPOSITION, 0, position));
        const int y = int(send(Base::SCI_POINTYFROMPOSITION, 0, position));
        const long line = send(Base::SCI_LINEFROMPOSITION, position);
        const int height = int(send(Base::SCI_TEXTHEIGHT, line));
        const long next = send(Base::SCI_POSITIONAFTER, position);
        // The width is the distance to the next character's x. It never falls below 1 pixel, for
        // example at a line end where the next position lies on another line.
        const int width = std::max(1, int(send(Base::SCI_POINTXFROMPOSITION, 0, next)) - x);
        const QPoint topLeft = m_view->viewport()->mapToGlobal(QPoint(x, y));
        return QRect(topLeft, QSize(width, height));
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        if (!m_view)
            return -1;
        const QPoint local = m_view->viewport()->mapFromGlobal(point);
        // SCI_POSITIONFROMPOINTCLOSE gives -1 when the point is not near any text, which is passed
        // on as -1.
        const long position = send(Base::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
        return position < 0 ? -1 : tracker().offsetOf(position);
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // SCI_SCROLLRANGE takes the secondary position first, so the start, passed last, is the
        // one Scintilla favours keeping in view.
        if (m_view)
            send(Base::SCI_SCROLLRANGE, tracker().positionOf(endIndex), tracker().positionOf(startIndex));
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // Plain text: one run of no attributes over the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(offset);
        return {};
    }

    // ---- Editable text ------------------------------------------------------

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }

    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }

    // Deletion and insertion both come here. Offsets may arrive in either order and are converted
    // to bytes, and the new text goes in as UTF-8; a read-only view ignores the request.
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (!m_view || m_view->isReadOnly())
            return;
        const long start = tracker().positionOf(std::min(startOffset, endOffset));
        const long end = tracker().positionOf(std::max(startOffset, endOffset));
        m_view->replaceBytes(start, end, text.toUtf8());
    }

    // ---- Value --------------------------------------------------------------

    QVariant currentValue() const override { return m_view ? QVariant(m_view->Text()) : QVariant(); }

    // Replaces the whole text; a read-only view keeps its text.
    void setCurrentValue(const QVariant &value) override
    {
        if (m_view && !m_view->isReadOnly())
            m_view->SetText(value.toString());
    }

    // The value is text, so it has no bounds or step size.
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

private:
    // Every caller checks m_view first, so the pointer is never null here.
    long send(unsigned message, unsigned long wParam = 0, long lParam = 0) const
    {
        return m_view->SendScintilla(message, wParam, lParam);
    }
    // Its conversions are non-const because they lay out checkpoints and remember answers, which
    // is why it is reached through a reference even from const methods.
    SourceViewAccessibility &tracker() const { return m_view->accessibility(); }

    // Becomes null when the widget is destroyed, which every method checks.
    QPointer<SourceView> m_view;
};

// Only an object whose class name is exactly "SourceView" and that casts to SourceView gets this
// interface. Returning nullptr leaves every other object to other factories or to Qt's default.
QAccessibleInterface *sourceViewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("SourceView"))
        if (auto *view = qobject_cast<SourceView *>(object))
            return new SourceViewAccessible(view);
    return nullptr;
}

} // namespace

void SourceViewAccessibility::installFactory()
{
    // A function-local static is initialised once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(sourceViewAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
