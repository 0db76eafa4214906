/*
 * Wraps a QScintilla control as a source view with a capitalised, script-style API over byte
 * positions in UTF-8 text, while lines and columns are counted in characters. An edit made through
 * a member or an input event runs inside a BulkEdit and ends with flushPendingChange. That call
 * emits linesChanged when the count moved and Change unless loading, once per edit. The
 * SCN_MODIFIED handler bumps the text revision, tells the accessibility object and followEdit of
 * the coming change, and starts a zero-delay timer as the fallback flush. Colouring comes from a
 * SourceLexer whose definition is looked up again whenever the language registry's generation
 * moves.
 */
#include "platform/sourceview/SourceView.h"
#include "platform/sourceview/LargeBlockHeap.h"

#include "platform/sourceview/SourceLexer.h"
#include "platform/sourceview/SourceViewHotkeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMetaMethod>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Margin 0 shows line numbers and margin 1 shows symbols; markers 1 and 2 are the bookmark and the
// line highlight.
constexpr int kLineNumberMargin = 0;
constexpr int kSymbolMargin = 1;
constexpr int kBookmarkMarker = 1;
constexpr int kHighlightMarker = 2;

// Buttons other than left, right and middle give 0.
int codeOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return SourceView::LeftButton;
    case Qt::RightButton: return SourceView::RightButton;
    case Qt::MiddleButton: return SourceView::MiddleButton;
    default: return 0;
    }
}

// Only Shift, Ctrl and Alt are kept, as bits; Shift with Ctrl gives ShiftKey | CtrlKey.
int codeOf(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= SourceView::ShiftKey;
    if (modifiers & Qt::ControlModifier)
        code |= SourceView::CtrlKey;
    if (modifiers & Qt::AltModifier)
        code |= SourceView::AltKey;
    return code;
}

// Every view gets its own accessible object (see SourceViewAccessible.cpp),
// also one made before an assistive technology started. The component's own
// reports of a change, which count the characters from the start of the
// document, are never asked for: it is told of a change before it happens,
// the view notes it then and reports it once the edit is done.
void keepAccessibilityCheap(SourceView *view)
{
    // The factory goes in before the query, so an interface built from here on is the view's own.
    SourceViewAccessibility::installFactory();
    // An interface made earlier without a text interface is deleted, so the next query builds one
    // through the factory.
    if (QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(view);
        existing && !existing->textInterface())
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    // Inserts and deletes are reported only before they happen; the after-the-fact notifications
    // are not asked for.
    view->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                        long(QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE
                             | QsciScintillaBase::SC_MOD_CHANGEMARKER | QsciScintillaBase::SC_MOD_CHANGEFOLD
                             | QsciScintillaBase::SC_MOD_CHANGEMARGIN | QsciScintillaBase::SC_MOD_CHANGEANNOTATION));
}

} // namespace

SourceView::SourceView(QWidget *parent)
    : QsciScintilla(parent), m_accessibility(std::make_unique<SourceViewAccessibility>(*this))
{
    // Colours start at -1 and font styles at Normal until applyStyles reads them at the end of the
    // constructor.
    m_colors.fill(-1);
    m_fontStyles.fill(Normal);
    setUtf8(true);
    setTabWidth(4);
    // Lines of the page keep their layout while another line is edited.
    SendScintilla(SCI_SETLAYOUTCACHE, long(SC_CACHE_PAGE));
    // The scroll width starts at one pixel and, with tracking, grows to the widest line drawn.
    SendScintilla(SCI_SETSCROLLWIDTH, 1L);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    setEolMode(EolUnix);
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginType(kSymbolMargin, SymbolMarginColor);
    // The number margin shows no markers and the symbol margin only bookmarks, so the highlight
    // marker shows only as a line background.
    setMarginMarkerMask(kLineNumberMargin, 0);
    setMarginMarkerMask(kSymbolMargin, 1 << kBookmarkMarker);
    // Clicks in the symbol margin select lines instead of being reported.
    setMarginSensitivity(kSymbolMargin, false);
    markerDefine(Bookmark, kBookmarkMarker);
    markerDefine(Background, kHighlightMarker);

    m_lexer = new SourceLexer(this);
    setLexer(m_lexer);
    SourceViewHotkeys::attach(this);

    keepAccessibilityCheap(this);
    // A zero-interval single-shot timer flushes from the event loop when no member or event has
    // flushed first.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(0);
    connect(&m_changeTimer, &QTimer::timeout, this, &SourceView::flushPendingChange);
    // The component reports a change as it starts; the change event follows
    // when the edit is done: at the end of the member or input event that
    // made it, or else from the event loop.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                // followEdit gets a signed length: inserting 3 bytes at 10 passes (10, 3),
                // deleting them passes (10, -3).
                if (type & SC_MOD_BEFOREINSERT) {
                    ++m_textRevision;
                    m_accessibility->noteBeforeInsert(position, length);
                    followEdit(position, length);
                } else if (type & SC_MOD_BEFOREDELETE) {
                    ++m_textRevision;
                    m_accessibility->noteBeforeDelete(position, length);
                    followEdit(position, -length);
                }
                const int textChange = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREINSERT
                                       | SC_MOD_BEFOREDELETE;
                // Only the first change since the last flush starts the timer, so a burst of edits
                // gives one Change.
                if (!(type & textChange) || m_changePending)
                    return;
                m_changePending = true;
                m_changeTimer.start();
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        // Typing, undo, redo and paste move the caret without the component
        // calling it a change of selection: a change of the text counts too.
        if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)) {
            followCaretWithStretch();
            m_accessibility->noteSelectionMoved();
            emit SelChange();
        }
        // When the numbers are margin texts rather than drawn by the control, they are filled in
        // after each update.
        if (m_numbering && marginType(kLineNumberMargin) != NumberMargin)
            fillLineNumberTexts();
    });
    connect(this, &QsciScintilla::linesChanged, this, [this] {
        // A new line count drops the range of filled number texts, so every text is filled again.
        m_filledNumberFirst = m_filledNumberLast = -1;
        updateLineNumberMargin();
    });
    // A selection change also ends a pending change without waiting for the timer.
    connect(this, &QsciScintilla::selectionChanged, this, &SourceView::flushPendingChange);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &SourceView::onCharAdded);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int) {
        if (m_lineToolTips) {
            // With the first visible line at 40 and numbering starting at 1, the tip shows the
            // label of 41.
            const long long first = firstVisibleLine() + m_numberingStart;
            QToolTip::showText(QCursor::pos(), tr("Line: %1").arg(numberLabel(first, m_numberingStyle)), this);
        }
    });

    // Styles and margins are applied only once the lexer is set, since they style its classes.
    applyStyles();
    applyMargins();
    SetSelBounds(m_selBounds);
}

SourceView::~SourceView()
{
    // The large blocks held for the long-line mode are let go first.
    if (m_longLineMode)
        holdLargeBlocks(false);
    // A large text may lie inside the heap (see LargeBlockHeap): its room
    // goes back to the system once the control has freed it.
    if (SendScintilla(SCI_GETLENGTH) >= LargeBlockHeap::kRoomFromBytes)
        LargeBlockHeap::releaseFreedSoon();
}

void SourceView::flushPendingChange()
{
    // Accessibility notes are sent even when no change is pending.
    m_accessibility->flush();
    if (!m_changePending)
        return;
    m_changePending = false;
    // Stopped so the timer does not flush a second time.
    m_changeTimer.stop();
    const int count = lines();
    // linesChanged is emitted only when the count differs from the last one reported.
    if (count != m_lineCount) {
        m_lineCount = count;
        emit linesChanged();
    }
    if (!m_loading)
        emit Change();
}

// ---- Text -------------------------------------------------------------------

QString SourceView::Text() const
{
    // The whole text: the control's own call ends at the first zero byte.
    // An empty text is an empty string, never a null one, as it always was.
    const QByteArray bytes = documentBytes();
    return bytes.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(bytes);
}

void SourceView::SetText(const QString &text)
{
    // The new text is one change, and Change is emitted before the call returns.
    const BulkEdit bulk(*this);
    setText(text);
    flushPendingChange();
}

QString SourceView::SelText() const
{
    return selectedText();
}

void SourceView::SetSelText(const QString &text)
{
    // Anchor and caret may lie either way round; the replaced range runs from the lower to the
    // higher.
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long start = std::min(anchor, caret);
    const QByteArray bytes = text.toUtf8();
    const BulkEdit bulk(*this);
    // The undo group makes the replacement a single undo step.
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, start, std::max(anchor, caret));
    SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    // The new text ends selected: selecting bytes 5 to 9 and setting "ab" leaves 5 to 7 selected,
    // counted in UTF-8 bytes.
    SendScintilla(SCI_SETSEL, start, start + bytes.size());
    flushPendingChange();
}

void SourceView::replaceBytes(long start, long end, const QByteArray &bytes)
{
    const BulkEdit bulk(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    // The caret ends after the new bytes: replacing [4, 10) with 3 bytes puts it at 7.
    SendScintilla(SCI_GOTOPOS, start + long(bytes.size()));
    flushPendingChange();
}

int SourceView::LineCount() const
{
    return lines();
}

QByteArray SourceView::documentBytes() const
{
    // Copied around the control's editing gap, which stays where it is.
    const long length = SendScintilla(SCI_GETLENGTH);
    // The control ends what it copies with a zero byte of its own: an empty
    // text gets no buffer to write it into (the shared empty one is not
    // writable).
    if (length <= 0)
        return QByteArray();
    // A QByteArray keeps a zero byte after its data, so `length` bytes hold the `length + 1` the
    // control writes.
    QByteArray bytes(length, Qt::Uninitialized);
    SendScintilla(SCI_GETTEXT, length + 1, bytes.data());
    return bytes;
}

QByteArray SourceView::fileBytes() const
{
    const QByteArray bytes = documentBytes();
    switch (m_encoding) {
    // UTF-8 with BOM gets the three mark bytes in front, Windows-1252 is converted through a
    // QString, and plain UTF-8 goes out as stored.
    case TextCodec::Encoding::Utf8WithBom: return QByteArrayLiteral("\xEF\xBB\xBF") + bytes;
    case TextCodec::Encoding::Windows1252: return TextCodec::toWindows1252(QString::fromUtf8(bytes));
    case TextCodec::Encoding::Utf8: break;
    }
    return bytes;
}

// ---- Language ---------------------------------------------------------------

bool SourceView::SetLanguage(const QString &name)
{
    // The same name in any letter case costs nothing and succeeds.
    if (name.compare(m_languageName, Qt::CaseInsensitive) == 0)
        return true;
    std::shared_ptr<const LanguageDefinition> definition;
    QString registered;
    // An empty name means plain text with a null definition; an unknown name fails and changes
    // nothing.
    if (!name.isEmpty()) {
        definition = LanguageRegistry::find(name);
        if (!definition)
            return false;
        // The name is kept in the registry's spelling, not the caller's.
        registered = LanguageRegistry::registeredName(name);
    }
    m_languageName = registered;
    // The generation is recorded so refreshDefinitionIfChanged does not look the definition up
    // again.
    m_registryGeneration = LanguageRegistry::generation();
    m_lexer->setDefinition(definition);
    restyleAll();
    emit LanguageChanged(m_languageName);
    return true;
}

std::shared_ptr<const LanguageDefinition> SourceView::languageDefinition() const
{
    return m_lexer->definition();
}

void SourceView::refreshDefinitionIfChanged()
{
    // Only a view with a language, and only after the registry changed, looks again.
    if (m_languageName.isEmpty() || m_registryGeneration == LanguageRegistry::generation())
        return;
    // The generation is taken even when the lookup fails, so a missing language is not looked up
    // again until the next change.
    m_registryGeneration = LanguageRegistry::generation();
    const auto definition = LanguageRegistry::find(m_languageName);
    if (definition && definition != m_lexer->definition()) {
        m_lexer->setDefinition(definition);
        restyleAll();
    }
}

void SourceView::restyleAll()
{
    // Everything counts as unstyled again; what is shown is styled when drawn.
    SendScintilla(SCI_COLOURISE, 0L, 0L);
    // The repaint styles the shown lines as they are drawn.
    viewport()->update();
}

int SourceView::styleAt(int position) const
{
    // The query is const for callers, but styling on demand moves the control's styled end.
    auto *self = const_cast<SourceView *>(this);
    self->refreshDefinitionIfChanged();
    const long styled = SendScintilla(SCI_GETENDSTYLED);
    // Bytes before the styled end already have their style; with the end at 100 and position 120,
    // [100, 121) is styled.
    if (styled <= position)
        self->SendScintilla(SCI_COLOURISE, styled, long(position) + 1);
    return int(SendScintilla(SCI_GETSTYLEAT, position));
}

// ---- Selection and caret ----------------------------------------------------

int SourceView::positionOf(int line, int column) const
{
    // The line is clamped into the document and the column counts characters, a multi-byte
    // character as one.
    const int last = std::max(0, lines() - 1);
    line = std::clamp(line, 0, last);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    if (column <= 0)
        return int(lineStart);
    const long position = SendScintilla(SCI_POSITIONRELATIVE, lineStart, long(column));
    // A column past the line's end, or a count the control could not move, gives the line's end:
    // column 10 on a four-character line gives its end.
    if (position <= lineStart || position > lineEnd)
        return int(lineEnd);
    return int(position);
}

void SourceView::columnOf(int position, int &line, int &column) const
{
    line = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    // The column counts characters, not bytes, from the start of the line.
    column = int(charactersFromLineStart(lineStart, position));
}

long SourceView::charactersFromLineStart(long lineStart, long position) const
{
    // Short spans are counted directly; a longer one starts from the last count on the same line
    // when that position is closer than the line's start.
    constexpr long kLongCount = 1L << 16;
    if (position - lineStart < kLongCount)
        return SendScintilla(SCI_COUNTCHARACTERS, lineStart, position);
    const ColumnCount last = m_lastColumn;
    long characters;
    // With a cached count of 150000 at position 200000, asking for 200010 counts only the last 10
    // bytes.
    if (last.lineStart == lineStart && last.position <= position && position - last.position < position - lineStart)
        characters = last.characters + SendScintilla(SCI_COUNTCHARACTERS, last.position, position);
    else if (last.lineStart == lineStart && last.position > position && last.position - position < position - lineStart)
        characters = last.characters - SendScintilla(SCI_COUNTCHARACTERS, position, last.position);
    else
        characters = SendScintilla(SCI_COUNTCHARACTERS, lineStart, position);
    // The cache holds one line and one position.
    m_lastColumn = {lineStart, position, characters};
    return characters;
}

SourceRange SourceView::GetSel(bool normalised) const
{
    long start = SendScintilla(SCI_GETANCHOR);
    long end = SendScintilla(SCI_GETCURRENTPOS);
    SourceRange range;
    // Emptiness is judged before any swap; unnormalised, start is the anchor and end the caret.
    range.isEmpty = start == end;
    if (normalised && start > end)
        std::swap(start, end);
    columnOf(int(start), range.startLine, range.startColumn);
    columnOf(int(end), range.endLine, range.endColumn);
    return range;
}

bool SourceView::SetSel(const SourceRange &range)
{
    // Any negative part fails without moving the selection; values too large are clamped to the
    // document by positionOf.
    if (range.startLine < 0 || range.startColumn < 0 || range.endLine < 0 || range.endColumn < 0)
        return false;
    const int anchor = positionOf(range.startLine, range.startColumn);
    const int caret = positionOf(range.endLine, range.endColumn);
    SendScintilla(SCI_SETSEL, anchor, caret);
    return true;
}

QVariantMap SourceView::GetSelection(bool normalised) const
{
    const SourceRange range = GetSel(normalised);
    // The keys are the names that script callers read.
    return {{QStringLiteral("StartLineNo"), range.startLine},
            {QStringLiteral("StartColNo"), range.startColumn},
            {QStringLiteral("EndLineNo"), range.endLine},
            {QStringLiteral("EndColNo"), range.endColumn},
            {QStringLiteral("IsEmpty"), range.isEmpty}};
}

bool SourceView::SetSelection(int startLine, int startColumn, int endLine, int endColumn)
{
    return SetSel({startLine, startColumn, endLine, endColumn, false});
}

bool SourceView::SetCaretPos(int line, int column)
{
    return SetSel({line, column, line, column, true});
}

void SourceView::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

// ---- Editing ----------------------------------------------------------------

void SourceView::Undo()
{
    const BulkEdit bulk(*this);
    undo();
    flushPendingChange();
}

void SourceView::Redo()
{
    const BulkEdit bulk(*this);
    redo();
    flushPendingChange();
}

void SourceView::Cut()
{
    const BulkEdit bulk(*this);
    cut();
    flushPendingChange();
}

void SourceView::Copy()
{
    copy();
}

void SourceView::Paste()
{
    const BulkEdit bulk(*this);
    paste();
    flushPendingChange();
}

bool SourceView::CanUndo() const
{
    return isUndoAvailable();
}

bool SourceView::CanRedo() const
{
    return isRedoAvailable();
}

bool SourceView::IsModified() const
{
    return isModified();
}

void SourceView::onCharAdded(int character)
{
    // A new line is an LF, or a CR when lines end in CR alone; with CR LF the LF that follows the
    // CR triggers it.
    const bool newline = character == '\n' || (character == '\r' && eolMode() == EolMac);
    if (newline) {
        if (m_indentMode != IndentOff)
            indentNewLine(int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))));
        return;
    }
    // Bytes from 0x80 count as word bytes, so a multi-byte character never ends a word.
    const bool wordByte = (character >= '0' && character <= '9') || (character >= 'a' && character <= 'z')
                          || (character >= 'A' && character <= 'Z') || character == '_' || character >= 0x80;
    if (!wordByte && m_normalizeCase && character != '\r') {
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        // The word ends at the character just typed, one position before the caret.
        normaliseKeywordBefore(int(SendScintilla(SCI_POSITIONBEFORE, caret)));
    }
}

void SourceView::indentNewLine(int line)
{
    if (line <= 0)
        return;
    auto lineText = [this](int which) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, which);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, which);
        const auto *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
        // An unreadable range gives an empty line.
        return std::string(text ? text : "", size_t(text ? end - start : 0));
    };
    const int previous = line - 1;
    int previousIndent = int(SendScintilla(SCI_GETLINEINDENTATION, previous));
    int step = 0;
    if (m_indentMode == IndentLanguage && m_lexer->definition()) {
        // The indent width falls back to the tab width when none is set.
        const int width = int(SendScintilla(SCI_GETINDENT)) > 0 ? int(SendScintilla(SCI_GETINDENT)) : tabWidth();
        const std::string text = lineText(previous);
        int balance = m_lexer->scopeBalance(text);
        // A previous line opening with a scope end does not lower the next line's level, so its
        // closer is added back.
        if (m_lexer->startsWithScopeEnd(text)) {
            ++balance;
            if (previous > 0) {
                const std::string before = lineText(previous - 1);
                const int beforeIndent = int(SendScintilla(SCI_GETLINEINDENTATION, previous - 1));
                // The closing line moves to the indentation of the line before it when that line
                // opens a scope, else one width less; it only ever moves left.
                const int target = m_lexer->scopeBalance(before) > 0 ? beforeIndent : std::max(0, beforeIndent - width);
                // After "if x then" at 4 and "end" typed at 8, Enter moves "end" to 4 and starts
                // the new line at 4.
                if (target < previousIndent) {
                    SendScintilla(SCI_SETLINEINDENTATION, previous, target);
                    previousIndent = target;
                }
            }
        }
        if (balance > 0)
            step = width;
    }
    SendScintilla(SCI_SETLINEINDENTATION, line, previousIndent + step);
    // The caret goes past the new indentation.
    SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETLINEINDENTPOSITION, line));
}

void SourceView::normaliseKeywordBefore(int position)
{
    long start = position;
    auto isWord = [](int c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    // The scan back covers ASCII letters, digits and underscore only.
    while (start > 0 && isWord(int(SendScintilla(SCI_GETCHARAT, start - 1))))
        --start;
    // The word must start with the keyword style, styled on demand if needed.
    if (start >= position || styleAt(int(start)) != SourceLexer::Keyword)
        return;
    const auto *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, position - start));
    if (!text)
        return;
    const std::string spelling = m_lexer->keywordSpelling(std::string_view(text, size_t(position - start)));
    // Only a spelling of the same length is put in, so the caret and the character just typed stay
    // where they are.
    if (spelling.empty() || long(spelling.size()) != position - start)
        return;
    SendScintilla(SCI_SETTARGETRANGE, start, long(position));
    SendScintilla(SCI_REPLACETARGET, long(spelling.size()), spelling.c_str());
}

// ---- Events -----------------------------------------------------------------

void SourceView::paintEvent(QPaintEvent *event)
{
    // A changed registry is picked up before painting, so the shown text uses the current
    // definition.
    refreshDefinitionIfChanged();
    QsciScintilla::paintEvent(event);
}

void SourceView::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    emit GotFocus();
}

// What one key, input or drop does (a paste, an undo, a new line and its
// indentation, a selection typed over) is one change.
void SourceView::keyPressEvent(QKeyEvent *event)
{
    const BulkEdit bulk(*this);
    QsciScintilla::keyPressEvent(event);
    flushPendingChange();
}

void SourceView::inputMethodEvent(QInputMethodEvent *event)
{
    const BulkEdit bulk(*this);
    QsciScintilla::inputMethodEvent(event);
    flushPendingChange();
}

void SourceView::dropEvent(QDropEvent *event)
{
    const BulkEdit bulk(*this);
    QsciScintilla::dropEvent(event);
    flushPendingChange();
}

void SourceView::mousePressEvent(QMouseEvent *event)
{
    bool handled = false;
    const QPoint at = event->position().toPoint();
    // A listener that sets `handled` keeps the press from the control.
    emit MouseDown(codeOf(event->button()), codeOf(event->modifiers()), at.x(), at.y(), &handled);
    if (handled)
        return;
    // The middle button pastes.
    const BulkEdit bulk(*this);
    QsciScintilla::mousePressEvent(event);
}

void SourceView::mouseReleaseEvent(QMouseEvent *event)
{
    bool handled = false;
    const QPoint at = event->position().toPoint();
    emit MouseUp(codeOf(event->button()), codeOf(event->modifiers()), at.x(), at.y(), &handled);
    if (!handled)
        QsciScintilla::mouseReleaseEvent(event);
    // A release can end an edit, such as a drag, so the pending change is flushed whether or not
    // the listener handled it.
    flushPendingChange();
}

void SourceView::contextMenuEvent(QContextMenuEvent *event)
{
    // A window that listens for the mouse shows its own menus.
    if (isSignalConnected(QMetaMethod::fromSignal(&SourceView::MouseUp))) {
        event->accept();
        return;
    }
    // The menu's own undo, paste and the like.
    const BulkEdit bulk(*this);
    QsciScintilla::contextMenuEvent(event);
    flushPendingChange();
}
