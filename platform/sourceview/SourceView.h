#pragma once

#include "platform/InPlaceSaveMarks.h"
#include "platform/TextCodec.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceViewAccessibility.h"
#include "platform/sourceview/SourceViewFindDialog.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QIODevice;
class SourceLexer;

// A range of the text: lines and columns count from 0, columns in characters.
struct SourceRange {
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    bool isEmpty = true;
};

// The source view: the editing control of every document window and of the
// program's other code boxes. Text, selection, languages and their colouring,
// colours, font styles and options, commands by number, printing, and loading
// and saving files. Members that commands and scripts reach by name are
// invokable or properties.
//
// Colours are numbers with red in the lowest byte, -1 for the view's own
// default. Colour classes:
//   0 window background      1 left margin          2 bookmark       3 bookmark background
//   4 plain text             5 its background       6 numbers        7 their background
//   8 keywords               9 their background    10 operators     11 their background
//  12 scope keywords        13 their background    14 comments      15 their background
//  16 strings               17 their background    18 text of tags  19 its background
//  20 tag entities          21 their background    22 tag elements  23 their background
//  24 tag attributes        25 their background    26 line numbers  27 their background
//  28 horizontal dividers   29 vertical dividers   30 highlighted line
// Font-style classes: 0 plain text, 1 numbers, 2 keywords, 3 operators,
// 4 scope keywords, 5 comments, 6 strings, 7 text of tags, 8 tag entities,
// 9 tag element names, 10 tag attribute names, 11 line numbers. Font styles:
// 0 normal, 1 bold, 2 italic, 3 bold italic, 4 underline.
class SourceView : public QsciScintilla
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
    Q_PROPERTY(int LineCount READ LineCount)
    Q_PROPERTY(QString Language READ Language WRITE SetLanguage)
    Q_PROPERTY(bool DisplayWhitespace READ DisplayWhitespace WRITE SetDisplayWhitespace)
    Q_PROPERTY(int AutoIndentMode READ AutoIndentMode WRITE SetAutoIndentMode)
    Q_PROPERTY(int HighlightedLine READ HighlightedLine WRITE SetHighlightedLine)

public:
    static constexpr int kColorClassCount = 31;
    static constexpr int kFontStyleClassCount = 12;
    enum FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3, Underline = 4 };
    enum IndentMode { IndentOff = 0, IndentLanguage = 1, IndentPreviousLine = 2 };
    // Line-number styles.
    enum NumberingStyle { Decimal = 1, Hexadecimal = 2, Binary = 3, Octal = 4 };
    // Print flags, added together.
    enum PrintFlag { PrintDefaultPrinter = 1, PrintRichFonts = 4, PrintColor = 8 };
    // Commands by number (ExecuteCmd). Go to line takes the line from 0 as
    // its data, or asks for it (counted from 1) when the data is left out or
    // -1. Find next and previous repeat the last search of any view (the find
    // dialog opens when there was none) and go round the end of the text, as
    // do next and previous bookmark.
    enum Command {
        CmdSelectLine = 136,
        CmdSelectAll = 137,
        CmdGotoLine = 168,
        CmdFindReplace = 169,
        CmdFindPrevious = 174,
        CmdFindNext = 176,
        CmdFind = 178,
        CmdToggleBookmark = 204,
        CmdPreviousBookmark = 205,
        CmdNextBookmark = 206,
        CmdClearBookmarks = 207,
        CmdProperties = 224,
    };
    // Mouse codes of the mouse events.
    enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum ShiftState { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

    explicit SourceView(QWidget *parent = nullptr);
    ~SourceView() override;

    // While one lives, colour and font changes are gathered and the styles
    // are applied once, when it goes (loading many settings at once).
    class StyleBatch
    {
    public:
        explicit StyleBatch(SourceView &view) : m_view(view) { ++m_view.m_styleBatchDepth; }
        ~StyleBatch()
        {
            if (--m_view.m_styleBatchDepth == 0 && m_view.m_stylesPending)
                m_view.applyStyles();
        }
        StyleBatch(const StyleBatch &) = delete;
        StyleBatch &operator=(const StyleBatch &) = delete;

    private:
        SourceView &m_view;
    };

    // While one lives, the edits made are one change for assistive
    // technologies, reported when the outermost one goes (replace all, a
    // paste, the whole text set at once).
    class BulkEdit
    {
    public:
        explicit BulkEdit(SourceView &view) : m_view(view) { m_view.m_accessibility->beginBulk(); }
        ~BulkEdit() { m_view.m_accessibility->endBulk(); }
        BulkEdit(const BulkEdit &) = delete;
        BulkEdit &operator=(const BulkEdit &) = delete;

    private:
        SourceView &m_view;
    };

    // Text.
    QString Text() const;
    void SetText(const QString &text);
    // Setting it replaces the selection and leaves the new text selected.
    QString SelText() const;
    void SetSelText(const QString &text);
    int LineCount() const;
    // The text as the control holds it: UTF-8.
    QByteArray documentBytes() const;
    // The whole text in the file's encoding, as a save writes it (zero bytes
    // included).
    QByteArray fileBytes() const;
    // Replaces bytes [start, end) as one undo step; the caret goes after them.
    void replaceBytes(long start, long end, const QByteArray &bytes);
    // What assistive technologies are told of this view.
    SourceViewAccessibility &accessibility() const { return *m_accessibility; }

    // "" is plain text; a name no language is registered under fails.
    QString Language() const { return m_languageName; }
    Q_INVOKABLE bool SetLanguage(const QString &name);
    // The definition the view colours by (null for plain text).
    std::shared_ptr<const LanguageDefinition> languageDefinition() const;

    // Selection and caret.
    SourceRange GetSel(bool normalised) const;
    bool SetSel(const SourceRange &range);
    Q_INVOKABLE QVariantMap GetSelection(bool normalised) const;
    Q_INVOKABLE bool SetSelection(int startLine, int startColumn, int endLine, int endColumn);
    // A column past the line's end stops at the end; a line past the last at the last.
    Q_INVOKABLE bool SetCaretPos(int line, int column);
    Q_INVOKABLE void SetFocus();

    // Editing.
    Q_INVOKABLE void Undo();
    Q_INVOKABLE void Redo();
    Q_INVOKABLE void Cut();
    Q_INVOKABLE void Copy();
    Q_INVOKABLE void Paste();
    Q_INVOKABLE bool CanUndo() const;
    Q_INVOKABLE bool CanRedo() const;

    // Runs a numbered command; `data` left out is an invalid QVariant. False
    // for an unknown number or data the command cannot take.
    Q_INVOKABLE bool ExecuteCmd(int command, const QVariant &data = QVariant());

    // Colours, font styles and options. Each setter refuses a value outside
    // its range and then returns false, leaving the view unchanged.
    bool SetColor(int colorClass, int color);
    int GetColor(int colorClass) const;
    bool SetFontStyle(int styleClass, int style);
    int GetFontStyle(int styleClass) const;
    bool SetFontSize(double points);
    double FontSize() const { return m_fontSize; }
    // The font family of every style; empty: the desktop's fixed-width font.
    bool SetFontName(const QString &family);
    QString FontName() const;
    bool SetDisplayLeftMargin(bool shown);
    bool DisplayLeftMargin() const { return m_leftMargin; }
    bool SetSelBounds(bool bounded);
    bool SelBounds() const { return m_selBounds; }
    bool SetLineToolTips(bool on);
    bool LineToolTips() const { return m_lineToolTips; }
    bool SetLineNumberStyle(int style);
    int LineNumberStyle() const { return m_numberingStyle; }
    bool SetLineNumberStart(int first);
    int LineNumberStart() const { return m_numberingStart; }
    bool SetLineNumbering(bool shown);
    bool LineNumbering() const { return m_numbering; }
    bool SetAutoIndentMode(int mode);
    int AutoIndentMode() const { return m_indentMode; }
    bool SetColorSyntax(bool on);
    bool ColorSyntax() const;
    bool SetDisplayWhitespace(bool shown);
    bool DisplayWhitespace() const { return m_whitespace; }
    // New lines end with CR LF (a loaded file keeps its own line ends).
    bool SetCrLf(bool on);
    bool CrLf() const { return m_crlf; }
    // The Tab key inserts spaces.
    bool SetExpandTabs(bool on);
    bool ExpandTabs() const { return m_expandTabs; }
    // Keywords of a language that ignores letter case take their defined spelling as typed.
    bool SetNormalizeCase(bool on);
    bool NormalizeCase() const { return m_normalizeCase; }
    // The highlighted line, from 0; -1 highlights none.
    bool SetHighlightedLine(int line);
    int HighlightedLine() const { return m_highlightedLine; }

    // Files. Failures give false and leave their reason in LastError().
    Q_INVOKABLE bool OpenFile(const QString &path);
    // Loads an autosave copy: as OpenFile, but a copy that records its
    // document's encoding gives the text that encoding.
    bool OpenCopy(const QString &path);
    // Whether the text is the text of the file at `path` read in the
    // document's encoding (a leading byte-order mark of UTF-8 passed over);
    // read a block at a time, up to the first difference. Only a regular file
    // is read, and never waited for; `path` is the file's real name (as
    // LinkChain::fileReached gives it): a symbolic link anywhere on its way
    // is not followed (false).
    bool holdsTextOfFile(const QString &path);
    // The same for an autosave copy (read as OpenCopy reads it), which is
    // never a symbolic link itself.
    bool holdsTextOfCopy(const QString &path);
    // Why the file at path cannot be loaded, found before reading any of it
    // (too large, no permission); "" when nothing stands in the way.
    static QString fileLoadProblem(const QString &path);
    // The largest file the view loads. The control holds about two bytes of
    // memory per byte of file (the text and its colouring), so this keeps a
    // load near 1 GB, well under the control's own limit of 2 GB.
    static constexpr qint64 kLargestFile = qint64(512) << 20;
    // Files pass between disk and control in blocks of this size, so that no
    // whole-file copy stands beside the control's own text.
    static constexpr qint64 kFileBlock = qint64(1) << 20;
    // A file holding a line of this many bytes or more opens in the long-line
    // mode: no colouring and no wrapping, so that drawing and editing the
    // line costs no more than the control's own layout of it; the text stays
    // editable and is saved as it is.
    static constexpr qint64 kLongLineBytes = qint64(1) << 20;
    bool longLineMode() const { return m_longLineMode; }
    // Each load chooses the mode; tools that compare both switch it.
    void setLongLineMode(bool on);
    // The length in bytes of the longest line of the text (line ends not counted).
    static qint64 longestLine(const char *text, qint64 length);
    // The number of LF and of CR bytes in a stretch of text.
    struct LineEndCount {
        qint64 feeds = 0;
        qint64 returns = 0;
    };
    static LineEndCount countLineEnds(const char *text, qint64 length);
    // `explicitSave` is true for Save and Save As, false for autosave copies.
    // The text goes to a temporary file renamed over the old file, so a
    // failed write leaves the old file whole, and the new file takes the old
    // one's owner, group, mode and extended attributes (its ACL among them).
    // Only a regular file is replaced or written: a name that leads to a
    // device, a named pipe, a socket or a folder is refused, with the reason
    // in LastError. Save and Save As write the file in place
    // instead where a new file would lose any of them, or its other names
    // (hard links), or where its folder takes no new file: room for the text
    // is taken first, and the old bytes are kept under a mark (savingMarks)
    // until the new ones are whole. A copy is readable by its owner alone
    // from the moment it is made.
    Q_INVOKABLE bool SaveFile(const QString &path, bool explicitSave);
    // What is asked once a copy's text is whole in its new file and before
    // that file takes the copy's name: false (with the reason) leaves the
    // last copy as it was.
    using BeforeCopyTakesName = std::function<bool(const QString &newFile, QString *why)>;
    // An autosave copy, as SaveFile(path, false) writes it.
    bool SaveCopy(const QString &path, const BeforeCopyTakesName &beforeItTakesTheName);
    // The marks of the editor's saves in place; one left behind names a save
    // that was cut short and where its file's old bytes are.
    static InPlaceSaveMarks savingMarks();
    // The file a save of `path` writes (a link's target), or nothing when it
    // cannot be written (no name, a folder, a read-only file) with the
    // reason in `error`.
    static std::optional<QString> saveTarget(const QString &path, QString *error);
    // Gives the cached pages of the file at `path` back to the system (see
    // the save); the file itself stays as it is.
    static void releaseCachedPages(const QString &path);
    QString LastError() const { return m_lastError; }
    TextCodec::Encoding fileEncoding() const { return m_encoding; }
    // Whether the file the view last opened starts with a UTF-16 byte-order
    // mark: its text is then shown byte for byte (see TextCodec).
    bool fileMarkedUtf16() const { return m_fileMarkedUtf16; }
    // The encoding the next Save writes (and an upload encodes) the text in.
    void setFileEncoding(TextCodec::Encoding encoding) { m_encoding = encoding; }
    // The first character of the text that the file's encoding cannot hold
    // (a Windows-1252 file's text gaining a character outside that code
    // page), or nothing when the encoding holds all of it. Read a block at a
    // time from the control's buffer.
    std::optional<QString> firstCharacterOutsideEncoding();
    Q_INVOKABLE bool IsModified() const;
    // Goes up with every insertion and deletion of text (typing, undo, a
    // file loaded, the whole text set), never down: two equal readings mean
    // the text was not touched in between.
    quint64 textRevision() const { return m_textRevision; }

    // Prints the text; deviceContext is unused. False when nothing was printed.
    // Without PrintDefaultPrinter, or with no printer set up, the print dialog
    // asks first.
    Q_INVOKABLE bool PrintContents(int deviceContext, int flags);
    // The last PrintContents failed because the user cancelled its dialog.
    bool printWasCancelled() const { return m_printCancelled; }

    // Prints into this PDF file instead of on a printer (previews, tests); empty: the printer.
    void setPrintOutputFile(const QString &path) { m_printOutputFile = path; }

    // Bookmarks: lines from 0.
    QList<int> bookmarkedLines() const;
    // The find and replace dialog, while open.
    SourceViewFindDialog *findDialog() const { return m_findDialog; }
    // Searches as the find dialog last did: true when found and selected.
    bool findAgain(bool forward);
    // Replaces every match of the last search (of the given one) as one undo
    // step and one change; returns how many were replaced. A long one works
    // in slices: between them the window paints, its status bar shows the
    // progress, and Escape stops the work, keeping what was replaced.
    int replaceAll();
    int replaceAll(const SourceViewSearch &search);
    // The same for scripts: it leaves the find dialog's last search alone.
    Q_INVOKABLE int ReplaceAll(const QString &findText, const QString &replaceText, bool matchCase = false,
                               bool wholeWord = false, bool regularExpression = false);
    bool replaceCurrent();
    // How long Replace All works between looks at the window's events.
    static constexpr int kReplaceAllSliceMs = 80;
    void setReplaceAllSliceMs(int milliseconds) { m_replaceAllSliceMs = milliseconds; }
    bool isReplacingAll() const { return m_replacingAll; }

    // The lexer styles every byte of the document gets (for tests and tools).
    int styleAt(int position) const;

signals:
    // The text changed: raised once the edit is done, also for a file loaded.
    void Change();
    // The caret or the selection moved, or the text changed (the caret
    // position and the line count may be different).
    void SelChange();
    void GotFocus();
    // Mouse codes as above; setting *handled keeps the view from its own handling.
    void MouseDown(int button, int shift, int x, int y, bool *handled);
    void MouseUp(int button, int shift, int x, int y, bool *handled);
    void LanguageChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Reads the open file into the empty control block by block; the
    // encoding it was read with, or nothing on a read failure.
    bool openText(const QString &path, bool copy);
    std::optional<TextCodec::Encoding> appendFileText(QFile &file, qint64 start);
    // Compares the text with the file's bytes from the device's position,
    // read in `encoding`.
    bool holdsTextRead(QFile &file, TextCodec::Encoding encoding);
    bool holdsTextOf(const QString &path, bool copy);
    // SaveFile's autosave copy, written to its final target. With
    // `permissions`, the document itself (under a name Qt cannot spell),
    // given those permissions and taking the encoding it was written in.
    bool saveCopy(const QString &target, std::optional<QFile::Permissions> permissions = std::nullopt,
                  const BeforeCopyTakesName &beforeItTakesTheName = {});
    // Save and Save As over the file itself (see SaveFile).
    bool saveInPlace(const QString &target);
    // Makes room in the control's table of lines for `lines` more and leaves
    // a placeholder line end that the text goes in front of; false when the
    // file is too small to need it.
    bool reserveLines(qint64 lines);
    void appendText(const char *data, qint64 size);
    bool appendBlocks(QFile &file, QByteArray &block, const std::function<bool(const char *, qint64)> &append);
    // After a load: the long-line mode on when the text holds a long line, else off.
    void chooseLongLineMode();
    // In the long-line mode: moves the shown stretch of a long line to the
    // caret when the caret nears its ends or leaves it.
    void followCaretWithStretch();
    // Large blocks stay in the heap while any view is in the long-line mode.
    static void holdLargeBlocks(bool hold);
    // An edit of `delta` bytes at `position` moves a shown stretch after it
    // and forgets a column counted past it.
    void followEdit(long position, long delta);
    // Raises the change event for an edit that has been made.
    void flushPendingChange();
    void applyStyles();
    void applyMargins();
    void updateLineNumberMargin();
    void fillLineNumberTexts();
    static QString numberLabel(long long number, int style);
    QColor resolvedColor(int colorClass) const;
    QFont styleFont(int styleClass) const;
    void restyleAll();
    void refreshDefinitionIfChanged();
    void onCharAdded(int character);
    void indentNewLine(int line);
    void normaliseKeywordBefore(int position);
    bool gotoLine(const QVariant &data);
    void showReplaceAllProgress(int count, long position, long length);
    // When a Replace All looks at the window's events, and the look: given
    // the count so far and where it is, false when it is to stop.
    struct ReplaceAllPace {
        std::function<bool()> timeToLook;
        std::function<bool(int count, long position)> look;
    };
    int replaceEachMatch(const QByteArray &pattern, const QByteArray &replacement, const ReplaceAllPace &pace);
    int replaceMatchesInBlocks(const QByteArray &pattern, const QByteArray &replacement, const ReplaceAllPace &pace);
    int replaceExpressionMatchesInBlocks(const QByteArray &pattern, const QByteArray &replacement,
                                         const ReplaceAllPace &pace);
    void showFindDialog(bool replace);
    void showProperties();
    void selectLine();
    bool moveToBookmark(bool forward);
    int positionOf(int line, int column) const;
    void columnOf(int position, int &line, int &column) const;
    // Characters between the start of a line and a position on it. On a
    // long line the count goes on from the last one asked for when that is
    // nearer (the caret's column after each key).
    long charactersFromLineStart(long lineStart, long position) const;
    // The last long count: where its line starts, its position and its
    // characters; the line start is -1 while there is none. An edit before
    // the position forgets it.
    struct ColumnCount {
        long lineStart = -1;
        long position = 0;
        long characters = 0;
    };
    mutable ColumnCount m_lastColumn;

    SourceLexer *m_lexer = nullptr;
    QString m_languageName;
    quint64 m_registryGeneration = 0;
    std::array<int, kColorClassCount> m_colors;
    std::array<int, kFontStyleClassCount> m_fontStyles;
    double m_fontSize = 10;
    QString m_fontFamily;
    bool m_leftMargin = true;
    bool m_selBounds = true;
    bool m_lineToolTips = true;
    int m_numberingStyle = Decimal;
    int m_numberingStart = 1;
    bool m_numbering = true;
    int m_indentMode = IndentPreviousLine;
    bool m_whitespace = false;
    bool m_crlf = false;
    bool m_expandTabs = false;
    bool m_normalizeCase = false;
    int m_styleBatchDepth = 0;
    bool m_stylesPending = false;
    int m_highlightedLine = -1;
    bool m_loading = false;
    bool m_longLineMode = false;
    bool m_changePending = false;
    quint64 m_textRevision = 0;
    QTimer m_changeTimer;
    int m_lineCount = 1;
    int m_filledNumberFirst = -1;
    int m_filledNumberLast = -1;
    QString m_lastError;
    QString m_printOutputFile;
    bool m_printCancelled = false;
    TextCodec::Encoding m_encoding = TextCodec::Encoding::Utf8;
    bool m_fileMarkedUtf16 = false;
    QPointer<SourceViewFindDialog> m_findDialog;
    int m_replaceAllSliceMs = kReplaceAllSliceMs;
    bool m_replacingAll = false;
    std::unique_ptr<SourceViewAccessibility> m_accessibility;
};
