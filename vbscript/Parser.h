#pragma once

#include "vbscript/Ast.h"
#include "vbscript/Lexer.h"

#include <functional>

namespace vbs {

// Turns tokens into a Program; throws a ScriptError holding the compile
// error number and the line where it was found.
class Parser
{
public:
    Parser(std::vector<Token> tokens, Program &program);

    void parseProgram();
    // A single expression (Eval); the whole text must be one expression.
    ExprPtr parseSingleExpression();

private:
    // -- tokens
    const Token &peek(int ahead = 0) const;
    const Token &next();
    bool at(Tok kind) const { return peek().kind == kind; }
    bool atWord(const char *word, int ahead = 0) const;
    bool acceptWord(const char *word);
    void expectWord(const char *word, int errorNumber);
    void expect(Tok kind, int errorNumber);
    bool atStatementEnd() const;
    void endStatement();
    void skipSeparators();
    [[noreturn]] void fail(int number) const;
    [[noreturn]] void failAt(int number, const Token &token) const;
    // Before each level of nesting: error 28 when the stack has no room left.
    void checkNesting() const;
    QString identifier();

    // -- statements
    void parseBlock(Block &block, const std::function<bool()> &atEnd);
    void parseStatementInto(Block &block, bool singleLine = false);
    void parseSimpleStatements(Block &block); // the rest of a single-line If
    StmtPtr parseStatement(bool singleLine);
    StmtPtr parseAssignOrCall();
    StmtPtr parseSet();
    StmtPtr parseIf();
    StmtPtr parseFor();
    StmtPtr parseDo();
    StmtPtr parseWhile();
    StmtPtr parseSelect();
    StmtPtr parseWith();
    StmtPtr parseExit();
    StmtPtr parseOnError();
    StmtPtr parseDim(bool redim, bool isField, bool isPublic);
    StmtPtr parseConst();
    StmtPtr parseErase();
    StmtPtr parseRandomize();
    void parseProcedure(bool isPublic, bool isDefault);
    void parseClass();
    void parseParams(ProcInfo &proc);
    void declareVariable(const QString &lower);

    // -- expressions
    ExprPtr parseExpression();
    ExprPtr parseImp();
    ExprPtr parseEqv();
    ExprPtr parseXor();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseCompare();
    ExprPtr parseConcat();
    ExprPtr parseAdditive();
    ExprPtr parseMod();
    ExprPtr parseIntDiv();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePower();
    ExprPtr parsePostfix();
    ExprPtr parsePrimary();
    ExprPtr parseChain(ExprPtr base);
    void parseArgs(ArgList &args);     // "(" list ")"
    void parseBareArgs(ArgList &args); // list up to the end of the statement
    ExprPtr makeName(const Token &token);
    ExprPtr makeBinary(BinOp op, ExprPtr left, ExprPtr right, const Token &at);
    bool startsExpression() const;

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    Program &m_program;
    ProcInfo *m_proc = nullptr;
    ClassInfo *m_class = nullptr;
    int m_withDepth = 0;
    int m_forDepth = 0;
    int m_doDepth = 0;
    ExprPtr m_pendingPrimary;
    // The compile error of each open block when a wrong "End ..." shows up
    // (positive: reported at the word after "End"; negative: at "End").
    std::vector<int> m_openBlocks;
    struct BlockGuard {
        std::vector<int> &stack;
        BlockGuard(std::vector<int> &s, int error) : stack(s) { stack.push_back(error); }
        ~BlockGuard() { stack.pop_back(); }
    };
};

bool isReservedWord(const QString &lower);

} // namespace vbs
