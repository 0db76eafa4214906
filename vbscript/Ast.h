#pragma once

#include "vbscript/Operators.h"
#include "vbscript/Value.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace vbs {

class Runtime;
struct ProcInfo;
struct ClassInfo;
struct Builtin;

enum class Flow : uint8_t { Normal, ExitFor, ExitDo, ExitProc };

// ---------------------------------------------------------------- expressions

struct Expr {
    int line = 0;
    int column = 0;
    virtual ~Expr() = default;
    virtual Value eval(Runtime &rt) = 0;
    // The variable or array element itself, for passing by reference; null
    // when the expression is no variable (the argument then goes by value).
    virtual Value *address(Runtime &) { return nullptr; }
    virtual void assign(Runtime &rt, Value value, bool isSet);
    // Runs the expression as a statement ("Foo 1, 2", "obj.Method").
    virtual void callStatement(Runtime &rt) { eval(rt); }
    virtual bool isLiteral() const { return false; }
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
    Value value;
    explicit LiteralExpr(Value v) : value(std::move(v)) {}
    Value eval(Runtime &) override { return value; }
    bool isLiteral() const override { return true; }
};

struct MissingExpr : Expr {
    Value eval(Runtime &) override { return Value::missing(); }
};

struct ParenExpr : Expr {
    ExprPtr inner;
    Value eval(Runtime &rt) override;
};

struct MeExpr : Expr {
    Value eval(Runtime &rt) override;
};

struct NewExpr : Expr {
    QString className;
    Value eval(Runtime &rt) override;
};

struct UnaryExpr : Expr {
    bool isNot = false;
    ExprPtr operand;
    Value eval(Runtime &rt) override;
};

// A long chain of operators (1 + 2 + 3 ...) is a tree leaning left, as deep
// as the chain is long: it is evaluated and destroyed without recursion.
struct BinaryExpr : Expr {
    BinOp op;
    ExprPtr left, right;
    bool leftIsBinary = false;
    ~BinaryExpr() override;
    Value eval(Runtime &rt) override;

private:
    Value apply(Value a, Value b) const;
};

// a & b & c ... built in one buffer.
struct ConcatExpr : Expr {
    std::vector<ExprPtr> parts;
    Value eval(Runtime &rt) override;
};

// The argument list of a call, as written.
struct ArgList {
    std::vector<ExprPtr> items;
    bool parens = false;
};

// A name, with or without arguments: variable, array element, procedure call,
// built-in, named object or member of a global named object. What it is gets
// settled when the code is linked.
struct NameExpr : Expr {
    enum class Kind : uint8_t {
        Unlinked,
        Local,
        Global,
        Field,
        MeMember,
        Proc,
        Builtin,
        Item,
        ItemMember,
        Dynamic,
        Undefined
    };
    QString name; // as written
    QString lower;
    ArgList args;
    Kind kind = Kind::Unlinked;
    int slot = -1;            // Local, Field
    Value *global = nullptr;  // Global
    ProcInfo *proc = nullptr; // Proc
    const Builtin *builtin = nullptr;
    Value itemObject; // Item, ItemMember
    // Where the name was written, for late resolution.
    ProcInfo *scopeProc = nullptr;
    ClassInfo *scopeClass = nullptr;
    bool explicitOnly = false; // Option Explicit was on
    bool isConst = false;      // a Const: reading only
    int fallbackSlot = -1;     // implicit local for a name nobody declared

    Value eval(Runtime &rt) override;
    Value *address(Runtime &rt) override;
    void assign(Runtime &rt, Value value, bool isSet) override;
    void callStatement(Runtime &rt) override;

    // The variable the name stands for (Local, Global, Field); null otherwise.
    Value *variable(Runtime &rt);
    void resolveLate(Runtime &rt, bool forWrite);
};

// Chains of members and indexes (y.a.a(1).b ...) lean left as deep as they
// are long: they are destroyed without recursion, and each level they are
// evaluated asks the stack guard for room.

// object.member [args]; inside With, ".member" applies to a WithRefExpr.
struct MemberExpr : Expr {
    ExprPtr object;
    QString name;
    QString lower;
    ArgList args;
    ~MemberExpr() override;
    Value eval(Runtime &rt) override;
    void assign(Runtime &rt, Value value, bool isSet) override;
    void callStatement(Runtime &rt) override;
};

// expr(args) where expr is itself a call or member: a(1)(2), f()(0).
struct IndexExpr : Expr {
    ExprPtr target;
    ArgList args;
    ~IndexExpr() override;
    Value eval(Runtime &rt) override;
    void assign(Runtime &rt, Value value, bool isSet) override;
};

// The object of the innermost With block.
struct WithRefExpr : Expr {
    int depth = 0;
    Value eval(Runtime &rt) override;
};

// ---------------------------------------------------------------- statements

struct Stmt {
    int line = 0;
    int column = 0;
    virtual ~Stmt() = default;
    virtual Flow exec(Runtime &rt) = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct Block {
    std::vector<StmtPtr> stmts;
    Flow exec(Runtime &rt);
};

struct AssignStmt : Stmt {
    ExprPtr target;
    ExprPtr value;
    bool isSet = false;
    // "x = x & ..." or "x = x + ..." on a plain variable: a string grows in place.
    bool appendInPlace = false;
    bool addInPlace = false;
    Flow exec(Runtime &rt) override;
};

struct CallStmt : Stmt {
    ExprPtr call;
    Flow exec(Runtime &rt) override;
};

struct IfStmt : Stmt {
    std::vector<std::pair<ExprPtr, Block>> branches;
    Block elseBlock;
    bool hasElse = false;
    Flow exec(Runtime &rt) override;
};

struct ForStmt : Stmt {
    ExprPtr counter;
    ExprPtr from, to, step;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct ForEachStmt : Stmt {
    ExprPtr counter;
    ExprPtr collection;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct DoStmt : Stmt {
    ExprPtr condition; // may be null
    bool until = false;
    bool testAtTop = true;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct SelectStmt : Stmt {
    struct Test {
        enum Kind { Equal, Range, Is } kind = Equal;
        BinOp op = BinOp::Eq;
        ExprPtr a, b;
    };
    struct Case {
        std::vector<Test> tests; // empty: Case Else
        Block body;
    };
    ExprPtr subject;
    std::vector<Case> cases;
    Flow exec(Runtime &rt) override;
};

struct WithStmt : Stmt {
    ExprPtr object;
    Block body;
    Flow exec(Runtime &rt) override;
};

struct ExitStmt : Stmt {
    Flow flow = Flow::ExitProc;
    Flow exec(Runtime &) override { return flow; }
};

struct OnErrorStmt : Stmt {
    bool resumeNext = false;
    Flow exec(Runtime &rt) override;
};

struct DimStmt : Stmt {
    struct Item {
        ExprPtr target;              // a NameExpr
        std::vector<ExprPtr> bounds; // empty: a plain variable
        bool isArray = false;        // "Dim a()" or bounds given
    };
    std::vector<Item> items;
    bool redim = false;
    bool preserve = false;
    Flow exec(Runtime &rt) override;
};

struct EraseStmt : Stmt {
    std::vector<ExprPtr> targets;
    Flow exec(Runtime &rt) override;
};

struct ConstStmt : Stmt {
    std::vector<std::pair<ExprPtr, ExprPtr>> items;
    Flow exec(Runtime &rt) override;
};

struct RandomizeStmt : Stmt {
    ExprPtr seed;
    Flow exec(Runtime &rt) override;
};

struct NoopStmt : Stmt {
    Flow exec(Runtime &) override { return Flow::Normal; }
};

// ---------------------------------------------------------------- declarations

struct Param {
    QString name;
    bool byVal = false;
    bool isArray = false;
};

struct ProcInfo {
    enum class Kind { Sub, Function, PropertyGet, PropertyLet, PropertySet };
    Kind kind = Kind::Sub;
    QString name;
    QString lower;
    std::vector<Param> params;
    QHash<QString, int> locals; // slot 0 is the result; params follow
    QSet<QString> constants;    // locals declared with Const
    int slotCount = 1;
    int withSlots = 0; // slots kept for With objects
    Block body;
    ClassInfo *owner = nullptr;
    bool isPublic = true;
    bool isDefault = false;
    int line = 0;

    int addLocal(const QString &lowerName)
    {
        auto it = locals.find(lowerName);
        if (it != locals.end())
            return *it;
        locals.insert(lowerName, slotCount);
        return slotCount++;
    }
};

struct ClassMember {
    int field = -1;
    ProcInfo *get = nullptr; // Property Get, Function or Sub
    ProcInfo *let = nullptr;
    ProcInfo *set = nullptr;
    bool isPublic = true;
};

struct ClassInfo {
    QString name;
    QString lower;
    QHash<QString, ClassMember> members;
    std::vector<QString> fieldNames;
    std::vector<std::pair<int, std::vector<ExprPtr>>> fieldArrays; // fields declared with bounds
    std::vector<std::unique_ptr<ProcInfo>> procs;
    ProcInfo *initialize = nullptr;
    ProcInfo *terminate = nullptr;
    QString defaultMember; // lower-case name, empty when none
};

// One piece of parsed code: its top-level statements and what it declares.
struct Program {
    Block top;
    ProcInfo topScope; // slots of hidden With objects at top level
    std::vector<std::unique_ptr<ProcInfo>> procs;
    std::vector<std::unique_ptr<ClassInfo>> classes;
    std::vector<QString> globals;         // names declared at top level (lower case)
    std::vector<QString> globalConstants; // those declared with Const
    std::vector<NameExpr *> names;        // every name, for linking
    bool optionExplicit = false;
    ExprPtr expression; // for Eval: the one expression
    // For code run by Execute inside a procedure: names resolve in that scope.
    ProcInfo *hostScope = nullptr;
    ClassInfo *hostClass = nullptr;
};

} // namespace vbs
