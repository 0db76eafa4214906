// Colours, font styles and options of the source view.
#include "platform/sourceview/SourceView.h"

#include "platform/sourceview/SourceLexer.h"

#include <QFontDatabase>

namespace {

// Indexes of the control's margins and markers used below. The symbol margin is 16 pixels wide
// when shown and 0 when hidden.
constexpr int kLineNumberMargin = 0;
constexpr int kSymbolMargin = 1;
constexpr int kBookmarkMarker = 1;
constexpr int kHighlightMarker = 2;
constexpr int kSymbolMarginWidth = 16;

// A colour number keeps red in the low byte, green in the next and blue in the third. For example,
// 0x0080FF gives red 0xFF, green 0x80 and blue 0x00.
QColor fromColorNumber(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

// Hexadecimal is upper case. For 255, hexadecimal gives "FF", binary gives "11111111" and octal
// gives "377". Any other style, including Decimal and 0, prints decimal.
QString SourceView::numberLabel(long long number, int style)
{
    switch (style) {
    case SourceView::Hexadecimal: return QString::number(number, 16).toUpper();
    case SourceView::Binary: return QString::number(number, 2);
    case SourceView::Octal: return QString::number(number, 8);
    default: return QString::number(number);
    }
}

// A stored value of -1 means the class uses its default, and any value of 0 or more is used as it
// stands. There is no bounds check, so colorClass must be below kColorClassCount.
QColor SourceView::resolvedColor(int colorClass) const
{
    const int color = m_colors[size_t(colorClass)];
    if (color >= 0)
        return fromColorNumber(color);
    switch (colorClass) {
    case 0: return Qt::white;
    case 1: return QColor(0xE4, 0xE4, 0xE4);
    case 2: return QColor(0x00, 0x00, 0x80);
    case 3: return QColor(0x80, 0xC0, 0xFF);
    case 4: return Qt::black;
    case 26: return QColor(0x50, 0x50, 0x50);
    case 27: return QColor(0xF0, 0xF0, 0xF0);
    case 28:
    case 29: return QColor(0xC0, 0xC0, 0xC0);
    case 30: return QColor(0xFF, 0xFF, 0xC0);
    default:
        // Token colours default to the plain text's, their backgrounds to the window's.
        return resolvedColor(colorClass % 2 == 0 ? 4 : 0);
    }
}

// Every style class starts from the system fixed-pitch font, takes the chosen family only when one
// is set, and always takes m_fontSize. Underline is never combined with bold or italic. styleClass
// must be below kFontStyleClassCount.
QFont SourceView::styleFont(int styleClass) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!m_fontFamily.isEmpty())
        font.setFamily(m_fontFamily);
    font.setPointSizeF(m_fontSize);
    const int style = m_fontStyles[size_t(styleClass)];
    font.setBold(style == Bold || style == BoldItalic);
    font.setItalic(style == Italic || style == BoldItalic);
    font.setUnderline(style == Underline);
    return font;
}

void SourceView::applyStyles()
{
    // While a batch is open this only records that a restyle is owed, so a run of setter calls
    // does not restyle the control each time.
    if (m_styleBatchDepth > 0) {
        m_stylesPending = true;
        return;
    }
    m_stylesPending = false;
    const QColor window = resolvedColor(0);
    m_lexer->setDefaultPaper(window);
    m_lexer->setDefaultColor(resolvedColor(4));
    m_lexer->setDefaultFont(styleFont(0));
    // Lexer style k takes font class k and colour classes 4+2k (foreground) and 5+2k (background).
    // For example, style 1 uses classes 6 and 7. PlainBlank and Hidden borrow the Text class
    // instead of their own.
    for (int style = 0; style < SourceLexer::kStyleCount; ++style) {
        const bool plain = style == SourceLexer::PlainBlank || style == SourceLexer::Hidden;
        const int fontClass = plain ? SourceLexer::Text : style;
        const int foreground = 4 + 2 * fontClass;
        m_lexer->setColor(resolvedColor(foreground), style);
        m_lexer->setPaper(resolvedColor(foreground + 1), style);
        m_lexer->setFont(styleFont(fontClass), style);
        // EOL fill carries each style's background to the right edge of the line, not just to its
        // last character.
        m_lexer->setEolFill(true, style);
    }
    SendScintilla(SCI_STYLESETVISIBLE, SourceLexer::Hidden, 0L);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, window);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, resolvedColor(4));
    // Margins use classes 26 and 27 and font class 11. The symbol margin uses class 1, the
    // bookmark marker 2 and 3, the highlight marker 30, and the edge 29.
    setMarginsForegroundColor(resolvedColor(26));
    setMarginsBackgroundColor(resolvedColor(27));
    setMarginsFont(styleFont(11));
    setMarginBackgroundColor(kSymbolMargin, resolvedColor(1));
    setMarkerForegroundColor(resolvedColor(2), kBookmarkMarker);
    setMarkerBackgroundColor(resolvedColor(3), kBookmarkMarker);
    setMarkerBackgroundColor(resolvedColor(30), kHighlightMarker);
    setEdgeColor(resolvedColor(29));
    setWhitespaceForegroundColor(QColor(0xA0, 0xA0, 0xA0));
    // This runs last because a new font size changes how wide the number labels are.
    updateLineNumberMargin();
}

// color may be -1 (default) or a colour number up to 0xFFFFFF. Out-of-range input returns false
// and changes nothing.
bool SourceView::SetColor(int colorClass, int color)
{
    if (colorClass < 0 || colorClass >= kColorClassCount || color < -1 || color > 0xFFFFFF)
        return false;
    m_colors[size_t(colorClass)] = color;
    applyStyles();
    return true;
}

int SourceView::GetColor(int colorClass) const
{
    if (colorClass < 0 || colorClass >= kColorClassCount)
        return -1;
    return m_colors[size_t(colorClass)];
}

bool SourceView::SetFontStyle(int styleClass, int style)
{
    if (styleClass < 0 || styleClass >= kFontStyleClassCount || style < Normal || style > Underline)
        return false;
    m_fontStyles[size_t(styleClass)] = style;
    applyStyles();
    return true;
}

int SourceView::GetFontStyle(int styleClass) const
{
    if (styleClass < 0 || styleClass >= kFontStyleClassCount)
        return Normal;
    return m_fontStyles[size_t(styleClass)];
}

// Written as a negated range test, so NaN is rejected as well. The range matches the dialog's font
// size box.
bool SourceView::SetFontSize(double points)
{
    if (!(points >= 1 && points <= 1638))
        return false;
    m_fontSize = points;
    applyStyles();
    return true;
}

bool SourceView::SetFontName(const QString &family)
{
    // An empty or blank family makes styleFont keep the system fixed font's family.
    m_fontFamily = family.trimmed();
    applyStyles();
    return true;
}

QString SourceView::FontName() const
{
    // Reports the family actually in use, so it gives the system family when none was set.
    return styleFont(0).family();
}

void SourceView::applyMargins()
{
    setMarginWidth(kSymbolMargin, m_leftMargin ? kSymbolMarginWidth : 0);
    updateLineNumberMargin();
}

void SourceView::updateLineNumberMargin()
{
    if (!m_numbering) {
        setMarginWidth(kLineNumberMargin, 0);
        return;
    }
    // Decimal numbering from 1 uses the control's own number margin. Any other style or start
    // needs a right-justified text margin whose labels this code writes itself.
    const bool plain = (m_numberingStyle == Decimal || m_numberingStyle == 0) && m_numberingStart == 1;
    const MarginType wanted = plain ? NumberMargin : TextMarginRightJustified;
    if (marginType(kLineNumberMargin) != wanted) {
        setMarginType(kLineNumberMargin, wanted);
        // On a change of margin type, old labels are cleared and the filled range is reset, so the
        // next fill rewrites every visible line.
        clearMarginText();
        m_filledNumberFirst = m_filledNumberLast = -1;
    }
    // The widest label is the last line's number. For example, 120 lines from 1 gives "120", so
    // the margin is as wide as "9999", with one spare digit. The max(1, ...) keeps an empty text
    // at one line.
    const long long widest = (long long)std::max(1, lines()) - 1 + m_numberingStart;
    const QString label = numberLabel(std::max(widest, (long long)m_numberingStart), m_numberingStyle);
    setMarginWidth(kLineNumberMargin, QString(label.size() + 1, QLatin1Char('9')));
    if (!plain)
        fillLineNumberTexts();
}

void SourceView::fillLineNumberTexts()
{
    const int first = firstVisibleLine();
    const int last = std::min(lines() - 1, first + int(SendScintilla(SCI_LINESONSCREEN)) + 1);
    // Nothing is rewritten while the visible lines lie inside the range already filled. Setting
    // the range to -1 forces a refill.
    if (m_filledNumberFirst >= 0 && first >= m_filledNumberFirst && last <= m_filledNumberLast)
        return;
    for (int line = first; line <= last; ++line)
        setMarginText(line, numberLabel((long long)line + m_numberingStart, m_numberingStyle), STYLE_LINENUMBER);
    m_filledNumberFirst = first;
    m_filledNumberLast = last;
}

bool SourceView::SetDisplayLeftMargin(bool shown)
{
    m_leftMargin = shown;
    applyMargins();
    return true;
}

bool SourceView::SetSelBounds(bool bounded)
{
    m_selBounds = bounded;
    // Bounded, virtual space is allowed only in rectangular selections. Unbounded, the caret can
    // also move past the end of a line.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  bounded ? long(SCVS_RECTANGULARSELECTION) : long(SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE));
    return true;
}

bool SourceView::SetLineToolTips(bool on)
{
    m_lineToolTips = on;
    return true;
}

bool SourceView::SetLineNumberStyle(int style)
{
    if (style < 0 || style > Octal)
        return false;
    m_numberingStyle = style;
    // A new style changes every label even when the margin type stays the same, so all labels are
    // cleared and refilled.
    clearMarginText();
    m_filledNumberFirst = m_filledNumberLast = -1;
    updateLineNumberMargin();
    return true;
}

bool SourceView::SetLineNumberStart(int first)
{
    if (first < 0)
        return false;
    m_numberingStart = first;
    clearMarginText();
    m_filledNumberFirst = m_filledNumberLast = -1;
    updateLineNumberMargin();
    return true;
}

bool SourceView::SetLineNumbering(bool shown)
{
    m_numbering = shown;
    updateLineNumberMargin();
    return true;
}

bool SourceView::SetAutoIndentMode(int mode)
{
    if (mode < IndentOff || mode > IndentPreviousLine)
        return false;
    m_indentMode = mode;
    return true;
}

bool SourceView::SetColorSyntax(bool on)
{
    // Restyling the whole text only happens when the setting actually changes.
    if (m_lexer->colouring() != on) {
        m_lexer->setColouring(on);
        restyleAll();
    }
    return true;
}

bool SourceView::ColorSyntax() const
{
    return m_lexer->colouring();
}

bool SourceView::SetDisplayWhitespace(bool shown)
{
    m_whitespace = shown;
    setWhitespaceVisibility(shown ? WsVisible : WsInvisible);
    return true;
}

bool SourceView::SetCrLf(bool on)
{
    m_crlf = on;
    // This sets the line end used for new lines; text already in the control keeps its line ends.
    setEolMode(on ? EolWindows : EolUnix);
    return true;
}

bool SourceView::SetExpandTabs(bool on)
{
    m_expandTabs = on;
    // Expanding tabs is the inverse of the control's tab indentation flag.
    setIndentationsUseTabs(!on);
    return true;
}

bool SourceView::SetNormalizeCase(bool on)
{
    m_normalizeCase = on;
    return true;
}

bool SourceView::SetHighlightedLine(int line)
{
    if (line < -1 || line >= std::max(1, lines()))
        return false;
    if (line == m_highlightedLine)
        return true;
    // Deleting every highlight marker first keeps at most one line highlighted.
    markerDeleteAll(kHighlightMarker);
    if (line >= 0)
        markerAdd(line, kHighlightMarker);
    m_highlightedLine = line;
    return true;
}
