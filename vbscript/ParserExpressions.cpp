/*
 * Parses expressions for Parser by recursive descent, with one method per precedence level, from
 * Imp (the loosest) down to postfix chains and primaries, plus the token helpers the whole Parser
 * shares. peek and next move through m_tokens without ever passing its last token, and fail and
 * failAt turn a compile error number into a ScriptError at a token. Each level parses the next
 * tighter level and loops over its own operators, building a tree of BinaryExpr, UnaryExpr,
 * ConcatExpr, MemberExpr and other nodes. m_pendingPrimary lets a caller that has already parsed
 * the head of an expression hand it to parsePostfix, and checkNesting guards recursion depth.
 */
#include "vbscript/Parser.h"

#include "vbscript/ScriptError.h"
#include "vbscript/StackGuard.h"

#include <QSet>

namespace vbs {

// Expects lower-case input. Bracketed names are exempted by the callers, not here.
bool isReservedWord(const QString &lower)
{
    static const QSet<QString> words = {
        QStringLiteral("and"),    QStringLiteral("byref"),   QStringLiteral("byval"),  QStringLiteral("call"),
        QStringLiteral("case"),   QStringLiteral("class"),   QStringLiteral("const"),  QStringLiteral("dim"),
        QStringLiteral("do"),     QStringLiteral("each"),    QStringLiteral("else"),   QStringLiteral("elseif"),
        QStringLiteral("empty"),  QStringLiteral("end"),     QStringLiteral("eqv"),    QStringLiteral("erase"),
        QStringLiteral("exit"),   QStringLiteral("false"),   QStringLiteral("for"),    QStringLiteral("function"),
        QStringLiteral("if"),     QStringLiteral("imp"),     QStringLiteral("in"),     QStringLiteral("is"),
        QStringLiteral("loop"),   QStringLiteral("mod"),     QStringLiteral("new"),    QStringLiteral("next"),
        QStringLiteral("not"),    QStringLiteral("nothing"), QStringLiteral("null"),   QStringLiteral("on"),
        QStringLiteral("or"),     QStringLiteral("private"), QStringLiteral("public"), QStringLiteral("redim"),
        QStringLiteral("select"), QStringLiteral("set"),     QStringLiteral("sub"),    QStringLiteral("then"),
        QStringLiteral("to"),     QStringLiteral("true"),    QStringLiteral("until"),  QStringLiteral("wend"),
        QStringLiteral("while"),  QStringLiteral("with"),    QStringLiteral("xor"),    QStringLiteral("me"),
        QStringLiteral("goto"),   QStringLiteral("let"),
    };
    return words.contains(lower);
}

Parser::Parser(std::vector<Token> tokens, Program &program) : m_tokens(std::move(tokens)), m_program(program) {}

const Token &Parser::peek(int ahead) const
{
    // Reads past the end clamp to the last token, which tokenize always makes End.
    const size_t index = std::min(m_pos + size_t(ahead), m_tokens.size() - 1);
    return m_tokens[index];
}

const Token &Parser::next()
{
    // Once on the last token it stays there, so repeated calls at the end keep returning that
    // token.
    const Token &t = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return t;
}

bool Parser::atWord(const char *word, int ahead) const
{
    const Token &t = peek(ahead);
    // A bracketed name never matches a keyword, so [and] is a plain name.
    return t.kind == Tok::Ident && !t.bracketed && t.lower == QLatin1String(word);
}

bool Parser::acceptWord(const char *word)
{
    if (!atWord(word))
        return false;
    next();
    return true;
}

void Parser::expectWord(const char *word, int errorNumber)
{
    if (!acceptWord(word))
        fail(errorNumber);
}

void Parser::expect(Tok kind, int errorNumber)
{
    if (!at(kind))
        fail(errorNumber);
    next();
}

void Parser::fail(int number) const
{
    // Errors are reported at the token about to be read.
    failAt(number, peek());
}

void Parser::failAt(int number, const Token &token) const
{
    throw ScriptError{number, errorText(number), QString::fromLatin1(kCompileSource), token.line, token.column};
}

void Parser::checkNesting() const
{
    // Called before each recursive step. It reports OutOfStack as a runtime-source error at the
    // current token, not as a compile error.
    if (stackNearlyExhausted()) {
        const Token &t = peek();
        throw ScriptError{Err::OutOfStack, errorText(Err::OutOfStack), QString::fromLatin1(kRuntimeSource), t.line,
                          t.column};
    }
}

QString Parser::identifier()
{
    // Rejects anything that is not a name, and any unbracketed reserved word, with error 1010. It
    // returns the name as written, not lower-cased.
    if (!at(Tok::Ident) || (!peek().bracketed && isReservedWord(peek().lower)))
        fail(1010);
    return next().text;
}

bool Parser::startsExpression() const
{
    switch (peek().kind) {
    case Tok::Ident:
        // A reserved word starts an expression only if it is an operand keyword: Not, New, one of
        // the literal words, or Me. A '.' starts one because of With member access.
        return peek().bracketed || !isReservedWord(peek().lower) || atWord("not") || atWord("new") || atWord("true")
               || atWord("false") || atWord("empty") || atWord("null") || atWord("nothing") || atWord("me");
    case Tok::Number:
    case Tok::String:
    case Tok::DateLit:
    case Tok::LParen:
    case Tok::Minus:
    case Tok::Plus:
    case Tok::Dot: return true;
    default: return false;
    }
}

ExprPtr Parser::makeName(const Token &token)
{
    auto name = std::make_unique<NameExpr>();
    name->line = token.line;
    name->column = token.column;
    name->name = token.text;
    name->lower = token.lower;
    // Outside any procedure or class, the name is scoped to the program's host scope and host
    // class. The raw pointer kept in names stays valid while the node lives, because moving the
    // unique_ptr does not move the node.
    name->scopeProc = m_proc ? m_proc : m_program.hostScope;
    name->scopeClass = m_class ? m_class : m_program.hostClass;
    m_program.names.push_back(name.get());
    return name;
}

ExprPtr Parser::makeBinary(BinOp op, ExprPtr left, ExprPtr right, const Token &at)
{
    auto node = std::make_unique<BinaryExpr>();
    // Read before left is moved into the node. It records whether the left operand is itself a
    // binary operation.
    node->leftIsBinary = dynamic_cast<BinaryExpr *>(left.get()) != nullptr;
    node->line = at.line;
    node->column = at.column;
    node->op = op;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

ExprPtr Parser::parseExpression()
{
    // One check per full expression, which covers each argument and each parenthesised
    // subexpression.
    checkNesting();
    return parseImp();
}

ExprPtr Parser::parseImp()
{
    // Each binary level loops, so operators at one level group to the left: a Imp b Imp c is (a
    // Imp b) Imp c. From loosest to tightest, the levels run Imp, Eqv, Xor, Or, then And.
    ExprPtr left = parseEqv();
    while (atWord("imp")) {
        const Token op = next();
        left = makeBinary(BinOp::Imp, std::move(left), parseEqv(), op);
    }
    return left;
}

ExprPtr Parser::parseEqv()
{
    ExprPtr left = parseXor();
    while (atWord("eqv")) {
        const Token op = next();
        left = makeBinary(BinOp::Eqv, std::move(left), parseXor(), op);
    }
    return left;
}

ExprPtr Parser::parseXor()
{
    ExprPtr left = parseOr();
    while (atWord("xor")) {
        const Token op = next();
        left = makeBinary(BinOp::Xor, std::move(left), parseOr(), op);
    }
    return left;
}

ExprPtr Parser::parseOr()
{
    ExprPtr left = parseAnd();
    while (atWord("or")) {
        const Token op = next();
        left = makeBinary(BinOp::Or, std::move(left), parseAnd(), op);
    }
    return left;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr left = parseNot();
    while (atWord("and")) {
        const Token op = next();
        left = makeBinary(BinOp::And, std::move(left), parseNot(), op);
    }
    return left;
}

ExprPtr Parser::parseNot()
{
    // Not binds looser than comparisons, so Not a = b means Not (a = b). It is skipped while a
    // pending primary exists, because that primary is already the start of the expression.
    if (atWord("not") && !m_pendingPrimary) {
        const Token op = next();
        auto node = std::make_unique<UnaryExpr>();
        node->line = op.line;
        node->column = op.column;
        node->isNot = true;
        checkNesting();
        node->operand = parseNot();
        return node;
    }
    return parseCompare();
}

ExprPtr Parser::parseCompare()
{
    ExprPtr left = parseConcat();
    // Comparisons and Is share one level and chain left to right, so a < b = c compares (a < b)
    // with c.
    for (;;) {
        BinOp op;
        switch (peek().kind) {
        case Tok::Eq: op = BinOp::Eq; break;
        case Tok::Ne: op = BinOp::Ne; break;
        case Tok::Lt: op = BinOp::Lt; break;
        case Tok::Le: op = BinOp::Le; break;
        case Tok::Gt: op = BinOp::Gt; break;
        case Tok::Ge: op = BinOp::Ge; break;
        default:
            if (!atWord("is"))
                return left;
            op = BinOp::Is;
        }
        const Token at = next();
        left = makeBinary(op, std::move(left), parseConcat(), at);
    }
}

ExprPtr Parser::parseConcat()
{
    // All & operands go into one flat ConcatExpr: a & b & c gives the parts a, b and c, positioned
    // at the first '&'.
    ExprPtr first = parseAdditive();
    if (!at(Tok::Amp))
        return first;
    auto node = std::make_unique<ConcatExpr>();
    node->line = peek().line;
    node->column = peek().column;
    node->parts.push_back(std::move(first));
    while (at(Tok::Amp)) {
        next();
        node->parts.push_back(parseAdditive());
    }
    return node;
}

ExprPtr Parser::parseAdditive()
{
    ExprPtr left = parseMod();
    while (at(Tok::Plus) || at(Tok::Minus)) {
        const Token op = next();
        left = makeBinary(op.kind == Tok::Plus ? BinOp::Add : BinOp::Sub, std::move(left), parseMod(), op);
    }
    return left;
}

ExprPtr Parser::parseMod()
{
    ExprPtr left = parseIntDiv();
    while (atWord("mod")) {
        const Token op = next();
        left = makeBinary(BinOp::Mod, std::move(left), parseIntDiv(), op);
    }
    return left;
}

ExprPtr Parser::parseIntDiv()
{
    ExprPtr left = parseMultiplicative();
    while (at(Tok::Backslash)) {
        const Token op = next();
        left = makeBinary(BinOp::IntDiv, std::move(left), parseMultiplicative(), op);
    }
    return left;
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    while (at(Tok::Star) || at(Tok::Slash)) {
        const Token op = next();
        left = makeBinary(op.kind == Tok::Star ? BinOp::Mul : BinOp::Div, std::move(left), parseUnary(), op);
    }
    return left;
}

ExprPtr Parser::parseUnary()
{
    // A sign binds tighter than * but looser than ^, so -2 ^ 2 is -(2 ^ 2) = -4. Unary plus is
    // dropped. A minus on a numeric literal is folded into the literal, so -5 becomes the literal
    // -5, and -32768 stays a Long because the lexer read 32768 as a Long.
    if (!m_pendingPrimary && (at(Tok::Minus) || at(Tok::Plus))) {
        const Token op = next();
        checkNesting();
        ExprPtr operand = parseUnary();
        if (op.kind == Tok::Plus)
            return operand;
        if (auto *lit = dynamic_cast<LiteralExpr *>(operand.get()); lit && lit->value.isNumericType()) {
            lit->value = negate(lit->value);
            return operand;
        }
        auto node = std::make_unique<UnaryExpr>();
        node->line = op.line;
        node->column = op.column;
        node->operand = std::move(operand);
        return node;
    }
    return parsePower();
}

ExprPtr Parser::parsePower()
{
    ExprPtr left = parsePostfix();
    while (at(Tok::Caret)) {
        const Token op = next();
        ExprPtr right;
        // The exponent may carry one sign of its own, so 2 ^ -1 is 2 ^ (-1). Chains group to the
        // left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64.
        if (at(Tok::Minus) || at(Tok::Plus)) {
            const Token sign = next();
            right = parsePostfix();
            if (sign.kind == Tok::Minus) {
                auto neg = std::make_unique<UnaryExpr>();
                neg->operand = std::move(right);
                right = std::move(neg);
            }
        } else {
            right = parsePostfix();
        }
        left = makeBinary(BinOp::Pow, std::move(left), std::move(right), op);
    }
    return left;
}

ExprPtr Parser::parsePostfix()
{
    // Moving out of m_pendingPrimary empties it, so it is used only once.
    if (m_pendingPrimary)
        return parseChain(std::move(m_pendingPrimary));
    return parseChain(parsePrimary());
}

ExprPtr Parser::parseChain(ExprPtr base)
{
    for (;;) {
        // A '.' directly after the operand is member access. A '.' after a space ends the chain,
        // so it can start a With member, as in a bare argument list.
        if (at(Tok::Dot) && !peek().spaceBefore) {
            next();
            // Any name may follow the dot, reserved words included.
            if (!at(Tok::Ident))
                fail(1010);
            const Token name = next();
            auto member = std::make_unique<MemberExpr>();
            member->line = name.line;
            member->column = name.column;
            member->object = std::move(base);
            member->name = name.text;
            member->lower = name.lower;
            base = std::move(member);
            continue;
        }
        if (at(Tok::LParen)) {
            auto *name = dynamic_cast<NameExpr *>(base.get());
            auto *member = dynamic_cast<MemberExpr *>(base.get());
            // The first parenthesised list after a name or member becomes that node's own
            // arguments, and any further list indexes the result. So a(1)(2) is a taking 1,
            // wrapped in an IndexExpr taking 2.
            if (name && !name->args.parens) {
                parseArgs(name->args);
                continue;
            }
            if (member && !member->args.parens) {
                parseArgs(member->args);
                continue;
            }
            auto index = std::make_unique<IndexExpr>();
            index->line = peek().line;
            index->column = peek().column;
            index->target = std::move(base);
            parseArgs(index->args);
            base = std::move(index);
            continue;
        }
        return base;
    }
}

void Parser::parseArgs(ArgList &args)
{
    expect(Tok::LParen, 1005);
    args.parens = true;
    // () sets parens with no items, which tells f() apart from a bare f.
    if (at(Tok::RParen)) {
        next();
        return;
    }
    for (;;) {
        // An empty slot becomes a MissingExpr: f(1,,3) has three items with the middle one
        // missing, and f(1,) has two.
        if (at(Tok::Comma) || at(Tok::RParen))
            args.items.push_back(std::make_unique<MissingExpr>());
        else
            args.items.push_back(parseExpression());
        if (at(Tok::Comma)) {
            next();
            continue;
        }
        expect(Tok::RParen, 1006);
        return;
    }
}

void Parser::parseBareArgs(ArgList &args)
{
    for (;;) {
        // A leading comma means an empty first argument, unless a pending primary is waiting to be
        // the first argument.
        if (at(Tok::Comma) && !m_pendingPrimary)
            args.items.push_back(std::make_unique<MissingExpr>());
        else
            args.items.push_back(parseExpression());
        if (!at(Tok::Comma))
            return;
        next();
        // A trailing comma before the statement end adds an empty last argument, so Foo 1, passes
        // 1 and then a missing argument.
        if (atStatementEnd())
            args.items.push_back(std::make_unique<MissingExpr>());
    }
}

ExprPtr Parser::parsePrimary()
{
    const Token &t = peek();
    switch (t.kind) {
    case Tok::Number:
    case Tok::DateLit: {
        // t refers to an element of m_tokens, so it stays valid after next().
        auto lit = std::make_unique<LiteralExpr>(next().number);
        lit->line = t.line;
        lit->column = t.column;
        return lit;
    }
    case Tok::String: {
        auto lit = std::make_unique<LiteralExpr>(Value::str(t.text));
        lit->line = t.line;
        lit->column = t.column;
        next();
        return lit;
    }
    case Tok::LParen: {
        const Token open = next();
        auto paren = std::make_unique<ParenExpr>();
        paren->line = open.line;
        paren->column = open.column;
        // The parentheses are kept as a ParenExpr node rather than dropped.
        paren->inner = parseExpression();
        expect(Tok::RParen, 1006);
        return paren;
    }
    case Tok::Dot: {
        // A leading '.' is allowed only inside With (error 1002 outside it) and becomes a member
        // of a WithRefExpr.
        if (m_withDepth == 0)
            fail(1002);
        const Token dot = next();
        if (!at(Tok::Ident))
            fail(1010);
        const Token name = next();
        auto member = std::make_unique<MemberExpr>();
        member->line = dot.line;
        member->column = dot.column;
        auto with = std::make_unique<WithRefExpr>();
        member->object = std::move(with);
        member->name = name.text;
        member->lower = name.lower;
        return member;
    }
    case Tok::Ident: {
        // Bracketed names skip every keyword check, so [true] is a variable.
        if (!t.bracketed) {
            Value literal;
            bool isLiteral = true;
            if (t.lower == QLatin1String("true"))
                literal = Value::boolean(true);
            else if (t.lower == QLatin1String("false"))
                literal = Value::boolean(false);
            else if (t.lower == QLatin1String("empty"))
                literal = Value();
            else if (t.lower == QLatin1String("null"))
                literal = Value::null();
            else if (t.lower == QLatin1String("nothing"))
                literal = Value::nothing();
            else
                isLiteral = false;
            if (isLiteral) {
                next();
                auto lit = std::make_unique<LiteralExpr>(literal);
                lit->line = t.line;
                lit->column = t.column;
                return lit;
            }
            if (t.lower == QLatin1String("me")) {
                next();
                // Me needs an enclosing class or a host class. Error 1037 points at the Me token
                // itself, which has already been consumed.
                if (!m_class && !m_program.hostClass)
                    failAt(1037, t);
                auto me = std::make_unique<MeExpr>();
                me->line = t.line;
                me->column = t.column;
                return me;
            }
            if (t.lower == QLatin1String("new")) {
                next();
                auto node = std::make_unique<NewExpr>();
                node->line = t.line;
                node->column = t.column;
                // The class name is stored lower-cased.
                node->className = identifier().toLower();
                return node;
            }
            // Any other unbracketed reserved word cannot start an operand and raises error 1023.
            if (isReservedWord(t.lower))
                fail(1023);
        }
        const Token name = next();
        return makeName(name);
    }
    // Any other token, such as an operator or End, also raises error 1023.
    default: fail(1023);
    }
}

ExprPtr Parser::parseSingleExpression()
{
    // Leading and trailing separators are ignored. Anything else left after the expression, as in
    // 1 2, raises ExpectedEndOfStatement.
    skipSeparators();
    ExprPtr e = parseExpression();
    skipSeparators();
    if (!at(Tok::End))
        fail(Err::ExpectedEndOfStatement);
    return e;
}

} // namespace vbs
