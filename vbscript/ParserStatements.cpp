/*
 * Parses VBScript statements into the program tree by recursive descent: parseProgram and
 * parseBlock loop over separators, and parseStatement picks a sub-parser by the leading keyword.
 * Blocks stop on a caller-supplied predicate and leave the closing keyword for the caller to
 * expect. m_proc, m_class, the For, Do and With depth counters and the m_openBlocks stack describe
 * the current context, and each sub-parser saves or guards them around its body. Procedure, class
 * and field declarations are not emitted as statements; they register themselves in m_program or
 * m_class and return nullptr.
 */
#include "vbscript/Parser.h"

#include "vbscript/RunClock.h"
#include "vbscript/ScriptError.h"

namespace vbs {

namespace {

// Creates an empty node of type S stamped with the token's line and column, so later errors point
// at the statement's first token.
template <typename S>
std::unique_ptr<S> node(const Token &t)
{
    auto s = std::make_unique<S>();
    s->line = t.line;
    s->column = t.column;
    return s;
}

} // namespace

// Else counts as an end so a single-line If can split "a Else b" with no colon between them.
bool Parser::atStatementEnd() const
{
    return at(Tok::Newline) || at(Tok::Colon) || at(Tok::End) || atWord("else");
}

// Only checks and consumes nothing; the separator is left for skipSeparators or the caller's own
// check.
void Parser::endStatement()
{
    if (!atStatementEnd())
        fail(Err::ExpectedEndOfStatement);
}

void Parser::skipSeparators()
{
    while (at(Tok::Newline) || at(Tok::Colon))
        next();
}

void Parser::parseProgram()
{
    for (;;) {
        skipSeparators();
        if (at(Tok::End))
            return;
        // Option Explicit is recognised only here at top level; inside blocks "option" falls
        // through to the no-op case in parseStatement.
        if (atWord("option")) {
            next();
            expectWord("explicit", 1002);
            m_program.optionExplicit = true;
            endStatement();
            continue;
        }
        if (atWord("class")) {
            parseClass();
            continue;
        }
        parseStatementInto(m_program.top);
    }
}

// End of input also stops the loop, so an unterminated block is reported by the caller's
// expectWord for its closing keyword.
void Parser::parseBlock(Block &block, const std::function<bool()> &atEnd)
{
    for (;;) {
        skipSeparators();
        if (at(Tok::End) || atEnd())
            return;
        parseStatementInto(block);
    }
}

void Parser::parseStatementInto(Block &block, bool singleLine)
{
    RunClock::checkLimits(); // a long program gives way to the run's limits
    StmtPtr s = parseStatement(singleLine);
    // Declarations of procedures return null and are stored elsewhere, so nothing is appended for
    // them.
    if (s)
        block.stmts.push_back(std::move(s));
    // In single-line mode parseSimpleStatements does its own separator check instead.
    if (!singleLine)
        endStatement();
}

StmtPtr Parser::parseStatement(bool singleLine)
{
    checkNesting();
    const Token &t = peek();
    if (t.kind == Tok::Dot)
        return parseAssignOrCall();
    if (t.kind != Tok::Ident)
        fail(Err::ExpectedStatement);
    // A bracketed identifier skips the keyword checks below, so a bracketed name spelled like a
    // keyword still parses as an assignment or call target.
    if (t.bracketed)
        return parseAssignOrCall();
    const QString &w = t.lower;
    if (w == QLatin1String("dim"))
        return parseDim(false, false, false);
    if (w == QLatin1String("redim"))
        return parseDim(true, false, false);
    if (w == QLatin1String("const"))
        return parseConst();
    if (w == QLatin1String("set"))
        return parseSet();
    // Let is optional and only consumed; the statement then parses exactly like a bare assignment.
    if (w == QLatin1String("let")) {
        next();
        return parseAssignOrCall();
    }
    if (w == QLatin1String("if"))
        return parseIf();
    if (w == QLatin1String("for"))
        return parseFor();
    if (w == QLatin1String("do"))
        return parseDo();
    if (w == QLatin1String("while"))
        return parseWhile();
    if (w == QLatin1String("select"))
        return parseSelect();
    if (w == QLatin1String("with"))
        return parseWith();
    if (w == QLatin1String("exit"))
        return parseExit();
    if (w == QLatin1String("on"))
        return parseOnError();
    if (w == QLatin1String("erase"))
        return parseErase();
    if (w == QLatin1String("randomize"))
        return parseRandomize();
    // Call accepts only a name, member or index target, and errors are placed at the token after
    // Call. Its argument list is kept as parsed, without the ParenExpr wrapping done for bare
    // calls.
    if (w == QLatin1String("call")) {
        next();
        const Token name = peek();
        ExprPtr target = parsePostfix();
        if (!dynamic_cast<NameExpr *>(target.get()) && !dynamic_cast<MemberExpr *>(target.get())
            && !dynamic_cast<IndexExpr *>(target.get()))
            failAt(Err::ExpectedStatement, name);
        auto s = node<CallStmt>(name);
        s->call = std::move(target);
        return s;
    }
    const bool isPublic = w == QLatin1String("public");
    // Modifiers are refused inside a procedure and in single-line bodies. Default is allowed only
    // after Public.
    if (isPublic || w == QLatin1String("private")) {
        if (m_proc || singleLine)
            fail(Err::ExpectedStatement);
        next();
        bool isDefault = false;
        if (acceptWord("default")) {
            if (!isPublic)
                fail(Err::SyntaxError);
            isDefault = true;
        }
        if (atWord("sub") || atWord("function") || atWord("property")) {
            parseProcedure(isPublic, isDefault);
            return nullptr;
        }
        if (atWord("const"))
            return parseConst();
        // The keyword is already consumed, so parseDim stamps the node with the name token; inside
        // a class this declares a field, otherwise a variable.
        return parseDim(false, m_class != nullptr, isPublic);
    }
    // A procedure declared without a modifier is public.
    if (w == QLatin1String("sub") || w == QLatin1String("function")) {
        if (m_proc || singleLine)
            fail(Err::ExpectedStatement);
        parseProcedure(true, false);
        return nullptr;
    }
    // An End reaching here means the innermost block's end predicate did not match, e.g. "End Sub"
    // inside an If. The code that block pushed chooses the error: a positive code is reported at
    // the word after End, a negative one is negated and reported at the current token. An open If
    // (1012) gives 1012 at the word after End; an open For (-1020) gives 1020.
    if (w == QLatin1String("end") && !m_openBlocks.empty()) {
        const int expected = m_openBlocks.back();
        if (expected > 0)
            failAt(expected, peek(1));
        fail(-expected);
    }
    // The depth counters tell a stray Next or Loop outside any loop apart from one that closes a
    // loop.
    if (w == QLatin1String("next") && m_forDepth == 0)
        fail(1055);
    if (w == QLatin1String("loop") && m_doDepth == 0)
        fail(1038);
    // Only the keyword is consumed and the statement becomes a no-op.
    if (w == QLatin1String("stop") || w == QLatin1String("option")) {
        const Token stop = next();
        return node<NoopStmt>(stop);
    }
    // Any other reserved word cannot begin a statement; everything left is an assignment or a
    // call.
    if (isReservedWord(w))
        fail(Err::ExpectedStatement);
    return parseAssignOrCall();
}

StmtPtr Parser::parseAssignOrCall()
{
    const Token first = peek();
    ExprPtr target = parsePostfix();
    if (at(Tok::Eq)) {
        next();
        auto s = node<AssignStmt>(first);
        s->value = parseExpression();
        // The flags mark "x = x & ..." and "x = x + ..." where the target and the first operand
        // are the same unparenthesised name, compared in lower case. For example, s = s & "a" sets
        // appendInPlace and n = n + 1 sets addInPlace, but a(1) = a(1) & "b" sets neither.
        auto *name = dynamic_cast<NameExpr *>(target.get());
        auto *concat = dynamic_cast<ConcatExpr *>(s->value.get());
        if (name && !name->args.parens && concat) {
            auto *head = dynamic_cast<NameExpr *>(concat->parts.front().get());
            s->appendInPlace = head && !head->args.parens && head->lower == name->lower;
        }
        auto *sum = dynamic_cast<BinaryExpr *>(s->value.get());
        if (name && !name->args.parens && sum && sum->op == BinOp::Add) {
            auto *head = dynamic_cast<NameExpr *>(sum->left.get());
            s->addInPlace = head && !head->args.parens && head->lower == name->lower;
        }
        s->target = std::move(target);
        return s;
    }
    // A call. "Foo(a)" passes a by value; "Foo(a, b)" needs Call.
    ArgList *args = nullptr;
    // Only name and member targets carry an argument list; an index target is accepted as a call
    // with no further arguments, and anything else is not a statement.
    if (auto *name = dynamic_cast<NameExpr *>(target.get()))
        args = &name->args;
    else if (auto *member = dynamic_cast<MemberExpr *>(target.get()))
        args = &member->args;
    else if (!dynamic_cast<IndexExpr *>(target.get()))
        failAt(Err::ExpectedStatement, first);
    // The postfix parser took "(a)" as the call's argument list although more tokens follow. The
    // single item becomes a ParenExpr handed over through m_pendingPrimary, so parseBareArgs
    // begins its first argument with it and then continues with "+ 1, b".
    if (args && args->parens && !atStatementEnd()) {
        // "Foo (a) + 1, b": the parentheses belonged to the first argument.
        if (args->items.size() != 1)
            fail(Err::ExpectedEndOfStatement);
        auto paren = std::make_unique<ParenExpr>();
        paren->inner = std::move(args->items.front());
        args->items.clear();
        args->parens = false;
        m_pendingPrimary = std::move(paren);
        parseBareArgs(*args);
    } else if (args && args->parens) {
        if (args->items.size() > 1)
            failAt(1044, first);
        if (args->items.size() == 1 && !dynamic_cast<MissingExpr *>(args->items.front().get())) {
            auto paren = std::make_unique<ParenExpr>();
            paren->inner = std::move(args->items.front());
            args->items.front() = std::move(paren);
        }
    } else if (args && !atStatementEnd()) {
        parseBareArgs(*args);
    } else if (!args && !atStatementEnd()) {
        fail(Err::ExpectedEndOfStatement);
    }
    auto s = node<CallStmt>(first);
    s->call = std::move(target);
    return s;
}

// Set consumes its keyword, then requires "=". isSet marks an object assignment, and the in-place
// flags are never set on this path.
StmtPtr Parser::parseSet()
{
    next();
    const Token first = peek();
    ExprPtr target = parsePostfix();
    expect(Tok::Eq, 1011);
    auto s = node<AssignStmt>(first);
    s->target = std::move(target);
    s->value = parseExpression();
    s->isSet = true;
    return s;
}

// Parses the colon-separated statements of a single-line If body. It stops without consuming at
// newline, end of input or Else, and passes singleLine so declarations are refused inside.
void Parser::parseSimpleStatements(Block &block)
{
    for (;;) {
        if (at(Tok::Newline) || at(Tok::End) || atWord("else"))
            return;
        if (at(Tok::Colon)) {
            next();
            continue;
        }
        StmtPtr s = parseStatement(true);
        if (s)
            block.stmts.push_back(std::move(s));
        if (!at(Tok::Colon) && !at(Tok::Newline) && !at(Tok::End) && !atWord("else"))
            fail(Err::ExpectedEndOfStatement);
    }
}

StmtPtr Parser::parseIf()
{
    const Token start = next();
    auto s = node<IfStmt>(start);
    ExprPtr cond = parseExpression();
    expectWord("then", 1017);
    // Anything after Then on the same line selects the single-line form, which pushes no entry on
    // m_openBlocks.
    if (!at(Tok::Newline) && !at(Tok::Colon)) {
        // Single-line form: If c Then a : b Else d : e
        Block then;
        parseSimpleStatements(then);
        s->branches.emplace_back(std::move(cond), std::move(then));
        if (acceptWord("else")) {
            s->hasElse = true;
            parseSimpleStatements(s->elseBlock);
        }
        // A trailing "End If" after the single-line form is consumed if present.
        if (atWord("end") && atWord("if", 1)) {
            next();
            next();
        }
        return s;
    }
    // The block form pushes 1012, so a stray End inside it is reported at the word after End.
    BlockGuard guard(m_openBlocks, 1012);
    Block then;
    // The Then and ElseIf bodies both stop at ElseIf, Else or End If, while the Else body stops
    // only at End If.
    const auto atBranchEnd = [this] {
        return atWord("elseif") || atWord("else") || (atWord("end") && atWord("if", 1));
    };
    parseBlock(then, atBranchEnd);
    s->branches.emplace_back(std::move(cond), std::move(then));
    // Each ElseIf appends another condition and body in source order; an Else ends the chain.
    for (;;) {
        if (acceptWord("elseif")) {
            ExprPtr c = parseExpression();
            expectWord("then", 1017);
            Block b;
            parseBlock(b, atBranchEnd);
            s->branches.emplace_back(std::move(c), std::move(b));
            continue;
        }
        if (acceptWord("else")) {
            s->hasElse = true;
            parseBlock(s->elseBlock, [this] { return atWord("end") && atWord("if", 1); });
        }
        break;
    }
    expectWord("end", 1014);
    expectWord("if", 1012);
    return s;
}

StmtPtr Parser::parseFor()
{
    const Token start = next();
    // The For Each counter must be an identifier; unlike the counted form, reserved words are not
    // checked here.
    if (acceptWord("each")) {
        auto s = node<ForEachStmt>(start);
        if (!at(Tok::Ident))
            fail(1010);
        s->counter = makeName(next());
        expectWord("in", 1046);
        s->collection = parseExpression();
        // The negative code makes a stray End inside the loop report 1020 at the current token,
        // and m_forDepth lets Next and Exit For inside the body validate.
        BlockGuard guard(m_openBlocks, -1020);
        ++m_forDepth;
        parseBlock(s->body, [this] { return atWord("next"); });
        --m_forDepth;
        expectWord("next", 1020);
        // An optional counter name after Next is skipped without comparing it to the loop counter.
        if (at(Tok::Ident) && !isReservedWord(peek().lower))
            next();
        return s;
    }
    auto s = node<ForStmt>(start);
    if (!at(Tok::Ident) || isReservedWord(peek().lower))
        fail(1040);
    s->counter = makeName(next());
    expect(Tok::Eq, 1011);
    s->from = parseExpression();
    expectWord("to", 1013);
    s->to = parseExpression();
    // step stays null when no Step clause is given.
    if (acceptWord("step"))
        s->step = parseExpression();
    BlockGuard guard(m_openBlocks, -1020);
    ++m_forDepth;
    parseBlock(s->body, [this] { return atWord("next"); });
    --m_forDepth;
    expectWord("next", 1020);
    if (at(Tok::Ident) && !isReservedWord(peek().lower))
        next();
    return s;
}

StmtPtr Parser::parseDo()
{
    const Token start = next();
    auto s = node<DoStmt>(start);
    // A condition may appear after Do or after Loop but not both; with neither, condition stays
    // null. until records which word was used.
    if (atWord("while") || atWord("until")) {
        s->until = next().lower == QLatin1String("until");
        s->condition = parseExpression();
    }
    BlockGuard guard(m_openBlocks, -1019);
    ++m_doDepth;
    parseBlock(s->body, [this] { return atWord("loop"); });
    --m_doDepth;
    expectWord("loop", 1019);
    if (atWord("while") || atWord("until")) {
        if (s->condition)
            fail(Err::ExpectedEndOfStatement);
        s->until = next().lower == QLatin1String("until");
        s->condition = parseExpression();
        // Marks the condition as checked after the body when it was written after Loop.
        s->testAtTop = false;
    }
    return s;
}

StmtPtr Parser::parseWhile()
{
    const Token start = next();
    // While...Wend reuses DoStmt with its condition at the top.
    auto s = node<DoStmt>(start);
    s->condition = parseExpression();
    BlockGuard guard(m_openBlocks, -1018);
    ++m_doDepth; // "Exit Do" is not allowed, but the depth keeps Loop errors right
    parseBlock(s->body, [this] { return atWord("wend"); });
    --m_doDepth;
    expectWord("wend", 1018);
    return s;
}

StmtPtr Parser::parseSelect()
{
    const Token start = next();
    // Case must directly follow Select.
    expectWord("case", 1021);
    auto s = node<SelectStmt>(start);
    s->subject = parseExpression();
    endStatement();
    skipSeparators();
    BlockGuard guard(m_openBlocks, 1022);
    const auto atCaseEnd = [this] { return atWord("case") || (atWord("end") && atWord("select", 1)); };
    // Case clauses are read until a non-Case word appears, which must then be End Select. Case
    // Else has no tests, and the loop still accepts further Case clauses after it.
    while (acceptWord("case")) {
        SelectStmt::Case c;
        if (!acceptWord("else")) {
            for (;;) {
                SelectStmt::Test test;
                // "Case Is <op> x" allows only the six comparison tokens; any other token fails.
                if (acceptWord("is")) {
                    test.kind = SelectStmt::Test::Is;
                    switch (next().kind) {
                    case Tok::Eq: test.op = BinOp::Eq; break;
                    case Tok::Ne: test.op = BinOp::Ne; break;
                    case Tok::Lt: test.op = BinOp::Lt; break;
                    case Tok::Le: test.op = BinOp::Le; break;
                    case Tok::Gt: test.op = BinOp::Gt; break;
                    case Tok::Ge: test.op = BinOp::Ge; break;
                    default: fail(1002);
                    }
                    test.a = parseExpression();
                } else {
                    // A plain value makes a single-value test unless To follows, which makes an
                    // inclusive range test with a and b.
                    test.a = parseExpression();
                    if (acceptWord("to")) {
                        test.kind = SelectStmt::Test::Range;
                        test.b = parseExpression();
                    }
                }
                c.tests.push_back(std::move(test));
                if (!at(Tok::Comma))
                    break;
                next();
            }
        }
        parseBlock(c.body, atCaseEnd);
        s->cases.push_back(std::move(c));
    }
    expectWord("end", 1014);
    expectWord("select", 1022);
    return s;
}

StmtPtr Parser::parseWith()
{
    const Token start = next();
    auto s = node<WithStmt>(start);
    s->object = parseExpression();
    // m_withDepth is reset to zero inside procedures and restored afterwards by parseProcedure.
    BlockGuard guard(m_openBlocks, 1029);
    ++m_withDepth;
    parseBlock(s->body, [this] { return atWord("end") && atWord("with", 1); });
    --m_withDepth;
    expectWord("end", 1014);
    expectWord("with", 1029);
    return s;
}

// Each Exit form is checked against its context and fails at the Exit token. Exit Sub, Function
// and Property all map to ExitProc whatever kind the enclosing procedure is.
StmtPtr Parser::parseExit()
{
    const Token start = next();
    auto s = node<ExitStmt>(start);
    if (acceptWord("for")) {
        if (m_forDepth == 0)
            failAt(1039, start);
        s->flow = Flow::ExitFor;
    } else if (acceptWord("do")) {
        if (m_doDepth == 0)
            failAt(1039, start);
        s->flow = Flow::ExitDo;
    } else if (acceptWord("sub") || acceptWord("function") || acceptWord("property")) {
        if (!m_proc)
            failAt(1039, start);
        s->flow = Flow::ExitProc;
    } else {
        fail(1039);
    }
    return s;
}

// Accepts only "On Error Resume Next" and "On Error GoTo 0"; the GoTo form is recorded by
// resumeNext staying false.
StmtPtr Parser::parseOnError()
{
    const Token start = next();
    expectWord("error", 1002);
    auto s = node<OnErrorStmt>(start);
    if (acceptWord("resume")) {
        expectWord("next", 1002);
        s->resumeNext = true;
    } else if (acceptWord("goto")) {
        // The number must be present and have integer part zero.
        if (!at(Tok::Number) || peek().number.i != 0)
            fail(1002);
        next();
    } else {
        fail(1002);
    }
    return s;
}

// Names go to the current procedure's locals, or to the program's globals outside any procedure.
void Parser::declareVariable(const QString &lower)
{
    if (m_proc)
        m_proc->addLocal(lower);
    else
        m_program.globals.push_back(lower);
}

// The node is stamped with Dim or ReDim when present, otherwise with the first name, as on the
// Public, Private and class-field paths.
StmtPtr Parser::parseDim(bool redim, bool isField, bool isPublic)
{
    const Token start = peek();
    if (atWord("dim") || atWord("redim"))
        next();
    auto s = node<DimStmt>(start);
    s->redim = redim;
    // Preserve is only recognised after ReDim.
    if (redim && acceptWord("preserve"))
        s->preserve = true;
    for (;;) {
        if (!at(Tok::Ident))
            fail(1010);
        const Token nameTok = next();
        DimStmt::Item item;
        // "a()" marks an array with an empty bounds list; "a(3, 4)" records one bound expression
        // per dimension.
        if (at(Tok::LParen)) {
            next();
            item.isArray = true;
            while (!at(Tok::RParen)) {
                item.bounds.push_back(parseExpression());
                if (!at(Tok::Comma))
                    break;
                next();
            }
            expect(Tok::RParen, 1006);
        }
        // A field takes the next index in fieldNames, and the members map records it with its
        // visibility. Array bounds move to fieldArrays, so the DimStmt built here is discarded and
        // null is returned.
        if (isField) {
            const int field = int(m_class->fieldNames.size());
            m_class->fieldNames.push_back(nameTok.lower);
            ClassMember member;
            member.field = field;
            member.isPublic = isPublic;
            m_class->members.insert(nameTok.lower, member);
            if (item.isArray)
                m_class->fieldArrays.emplace_back(field, std::move(item.bounds));
        } else {
            // ReDim resizes an existing name and declares nothing.
            if (!redim)
                declareVariable(nameTok.lower);
            item.target = makeName(nameTok);
            s->items.push_back(std::move(item));
        }
        if (!at(Tok::Comma))
            break;
        next();
    }
    if (isField)
        return nullptr;
    return s;
}

StmtPtr Parser::parseConst()
{
    const Token start = next();
    auto s = node<ConstStmt>(start);
    for (;;) {
        if (!at(Tok::Ident))
            fail(1010);
        const Token nameTok = next();
        // Each constant is declared like a variable and is also recorded as a constant name in the
        // same scope.
        declareVariable(nameTok.lower);
        if (m_proc)
            m_proc->constants.insert(nameTok.lower);
        else
            m_program.globalConstants.push_back(nameTok.lower);
        ExprPtr target = makeName(nameTok);
        expect(Tok::Eq, 1011);
        s->items.emplace_back(std::move(target), parseExpression());
        if (!at(Tok::Comma))
            break;
        next();
    }
    return s;
}

StmtPtr Parser::parseErase()
{
    const Token start = next();
    auto s = node<EraseStmt>(start);
    for (;;) {
        if (!at(Tok::Ident))
            fail(1010);
        s->targets.push_back(makeName(next()));
        if (!at(Tok::Comma))
            break;
        next();
    }
    return s;
}

StmtPtr Parser::parseRandomize()
{
    const Token start = next();
    auto s = node<RandomizeStmt>(start);
    // The seed is optional; it stays null when the statement ends right after Randomize.
    if (!atStatementEnd())
        s->seed = parseExpression();
    return s;
}

// The parameter list is optional. Each parameter is passed by reference unless ByVal is given, and
// "p()" marks an array parameter.
void Parser::parseParams(ProcInfo &proc)
{
    if (!at(Tok::LParen))
        return;
    next();
    while (!at(Tok::RParen)) {
        Param p;
        if (acceptWord("byval"))
            p.byVal = true;
        else
            acceptWord("byref");
        p.name = identifier();
        if (at(Tok::LParen)) {
            next();
            expect(Tok::RParen, 1006);
            p.isArray = true;
        }
        // Each parameter is added to the procedure's locals in declaration order.
        proc.addLocal(p.name.toLower());
        proc.params.push_back(p);
        if (!at(Tok::Comma))
            break;
        next();
    }
    expect(Tok::RParen, 1006);
}

void Parser::parseProcedure(bool isPublic, bool isDefault)
{
    const Token start = next();
    auto proc = std::make_unique<ProcInfo>();
    proc->line = start.line;
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    proc->owner = m_class;
    // The closing word and the error for an unterminated body depend on the kind: Sub is the
    // default, Function and Property override both.
    const char *endWord = "sub";
    int endError = 1016;
    if (start.lower == QLatin1String("function")) {
        proc->kind = ProcInfo::Kind::Function;
        endWord = "function";
        endError = 1015;
    } else if (start.lower == QLatin1String("property")) {
        if (!m_class)
            failAt(1048, start);
        if (acceptWord("get"))
            proc->kind = ProcInfo::Kind::PropertyGet;
        else if (acceptWord("let"))
            proc->kind = ProcInfo::Kind::PropertyLet;
        else if (acceptWord("set"))
            proc->kind = ProcInfo::Kind::PropertySet;
        else
            fail(1049);
        endWord = "property";
        endError = 1050;
    }
    proc->name = identifier();
    proc->lower = proc->name.toLower();
    // For Function and Property Get, the procedure's own name is put in the locals map as local 0
    // before any parameters are added.
    if (proc->kind == ProcInfo::Kind::Function || proc->kind == ProcInfo::Kind::PropertyGet)
        proc->locals.insert(proc->lower, 0);
    parseParams(*proc);
    // Property Let and Set need at least one parameter to receive the assigned value.
    if ((proc->kind == ProcInfo::Kind::PropertyLet || proc->kind == ProcInfo::Kind::PropertySet)
        && proc->params.empty())
        failAt(1054, start);
    endStatement();
    // The body runs with this procedure as m_proc and with all loop and With depths cleared.
    // Without this, Exit For or Next in the body could validate against a loop surrounding the
    // declaration.
    ProcInfo *saved = m_proc;
    m_proc = proc.get();
    const int savedFor = m_forDepth, savedDo = m_doDepth, savedWith = m_withDepth;
    m_forDepth = m_doDepth = m_withDepth = 0;
    BlockGuard guard(m_openBlocks, endError);
    parseBlock(proc->body, [this, endWord] { return atWord("end") && atWord(endWord, 1); });
    m_forDepth = savedFor;
    m_doDepth = savedDo;
    m_withDepth = savedWith;
    m_proc = saved;
    expectWord("end", 1014);
    expectWord(endWord, endError);

    if (m_class) {
        // Get, Let and Set with the same name share one member entry; Sub, Function and Property
        // Get fill the get slot. The raw pointers stay valid because the class's procs takes
        // ownership below.
        ClassMember &member = m_class->members[proc->lower];
        member.isPublic = isPublic;
        switch (proc->kind) {
        case ProcInfo::Kind::PropertyLet: member.let = proc.get(); break;
        case ProcInfo::Kind::PropertySet: member.set = proc.get(); break;
        default: member.get = proc.get(); break;
        }
        if (isDefault) {
            // A class may have only one default name; marking Get and Let of the same property as
            // default is allowed.
            if (!m_class->defaultMember.isEmpty() && m_class->defaultMember != proc->lower)
                failAt(1052, start);
            m_class->defaultMember = proc->lower;
        }
        // Class_Initialize and Class_Terminate take no parameters and are also linked as the
        // class's lifecycle hooks.
        if (proc->lower == QLatin1String("class_initialize") || proc->lower == QLatin1String("class_terminate")) {
            if (!proc->params.empty())
                failAt(1053, start);
            (proc->lower == QLatin1String("class_initialize") ? m_class->initialize : m_class->terminate) = proc.get();
        }
        m_class->procs.push_back(std::move(proc));
    } else {
        m_program.procs.push_back(std::move(proc));
    }
}

// Parses a class body, which may contain only declarations. Each one is registered into m_class by
// parseProcedure or parseDim.
void Parser::parseClass()
{
    next();
    auto cls = std::make_unique<ClassInfo>();
    cls->name = identifier();
    cls->lower = cls->name.toLower();
    endStatement();
    m_class = cls.get();
    for (;;) {
        skipSeparators();
        // End of input before End Class fails.
        if (at(Tok::End))
            fail(1014);
        if (atWord("end") && atWord("class", 1))
            break;
        // A member without Public or Private, and any Dim field, is public.
        const bool isPublic = !atWord("private");
        if (atWord("public") || atWord("private")) {
            next();
            bool isDefault = false;
            if (acceptWord("default")) {
                if (!isPublic)
                    fail(Err::SyntaxError);
                isDefault = true;
            }
            if (atWord("sub") || atWord("function") || atWord("property"))
                parseProcedure(isPublic, isDefault);
            else
                parseDim(false, true, isPublic);
        } else if (atWord("dim")) {
            parseDim(false, true, true);
        } else if (atWord("sub") || atWord("function") || atWord("property")) {
            parseProcedure(true, false);
        } else {
            fail(Err::ExpectedStatement);
        }
        endStatement();
    }
    // Consumes "End Class", then clears m_class before handing ownership of the class to the
    // program.
    next();
    next();
    m_class = nullptr;
    m_program.classes.push_back(std::move(cls));
}

} // namespace vbs
