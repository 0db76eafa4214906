#pragma once

#include "platform/sourceview/LanguageRegistry.h"

#include <Qsci/qscilexercustom.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Colours any registered language from its definition. Works on the raw
// UTF-8 bytes of the document and only on the range the view asks for, so
// the cost of a keystroke does not grow with the size of the file.
class SourceLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    // The lexer's styles; each number equals the font-style class of its token kind.
    enum Style {
        Text = 0,
        Number = 1,
        Keyword = 2,
        Operator = 3,
        ScopeKeyword = 4,
        Comment = 5,
        String = 6,
        TagText = 7,
        TagEntity = 8,
        TagElement = 9,
        TagAttribute = 10,
        // Blanks of plain text: looks exactly like Text. Text then comes in
        // short runs, which the view measures once and remembers; one long
        // run (a long line of plain text) would be measured piece by piece.
        PlainBlank = 11,
        // The part of a very long line away from the shown stretch: not
        // drawn and of no width, so the view never measures it.
        Hidden = 12,
    };
    static constexpr int kStyleCount = 13;

    explicit SourceLexer(QObject *parent = nullptr);
    ~SourceLexer() override;

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Null: plain text.
    void setDefinition(std::shared_ptr<const LanguageDefinition> definition);
    std::shared_ptr<const LanguageDefinition> definition() const { return m_definition; }
    // Off: every character takes the plain-text style.
    void setColouring(bool on);
    bool colouring() const { return m_colouring; }
    // On: the text is plain whatever the language and the colouring option
    // (a document with a very long line).
    void setPlainOnly(bool on) { m_plainOnly = on; }
    bool plainOnly() const { return m_plainOnly; }
    // In the plain-only mode a line longer than `kShownStretch` bytes shows
    // only a stretch of that many: the one starting where given on the line
    // holding that place (-1: none), its first bytes on other lines; the rest
    // takes the hidden style.
    static constexpr long kShownStretch = 256L << 10;
    void setShownStretch(long start);
    long shownStretch() const { return m_shownStart; }

    // Scope keywords that open minus those that close in a line of text.
    int scopeBalance(std::string_view line) const;
    // True when the line's first word closes a scope.
    bool startsWithScopeEnd(std::string_view line) const;
    // The keyword's spelling in the definition when the language ignores
    // letter case and the word is a keyword in another spelling; else empty.
    std::string keywordSpelling(std::string_view word) const;

    // The style of every byte of [0, length) of a text, starting from plain
    // text; for tests and tools that colour text without a view.
    std::vector<char> styleBytes(std::string_view text) const;

private:
    struct Compiled;
    struct ScanResult;
    // Styles one line from `state`; returns the state at its end.
    int styleLine(const char *text, int length, int state, char *styles) const;
    int styleProceduralLine(const char *text, int length, int state, char *styles) const;
    int styleTagLine(const char *text, int length, int state, char *styles) const;
    // Shared by both styles: comments and strings starting at i; returns the
    // new position or -1 when nothing starts there.
    int tryCommentOrString(const char *text, int length, int i, int &state, char *styles) const;
    int continueState(const char *text, int length, int i, int &state, char *styles) const;
    void compile();
    // The plain styling (blanks apart; in the plain-only mode long lines
    // hidden beyond their shown stretch) of the whole lines [start, start + length).
    void stylePlain(int start, int length, const char *text);

    std::shared_ptr<const LanguageDefinition> m_definition;
    std::unique_ptr<Compiled> m_compiled;
    bool m_colouring = true;
    bool m_plainOnly = false;
    long m_shownStart = -1;
};
