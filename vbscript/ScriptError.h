#pragma once

#include <QString>

namespace vbs {

// The numbers of the errors the engine raises itself.
namespace Err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int ArrayFixed = 10;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int OutOfStack = 28;
constexpr int NotDefined = 35;
constexpr int BadFileMode = 54;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyExists = 58;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidNull = 94;
constexpr int ObjectRequired = 424;
constexpr int CannotCreateObject = 429;
constexpr int NoSuchMember = 438;
constexpr int ArgumentNotOptional = 449;
constexpr int WrongArguments = 450;
constexpr int NotACollection = 451;
constexpr int KeyExists = 457;
constexpr int Undefined = 500;
constexpr int IllegalAssignment = 501;
constexpr int ClassNotDefined = 506;
constexpr int ElementNotFound = 32811;
// Compile errors.
constexpr int SyntaxError = 1002;
constexpr int ExpectedStatement = 1024;
constexpr int ExpectedEndOfStatement = 1025;
constexpr int UnterminatedString = 1033;
} // namespace Err

// The standard text of an error number ("" when the engine has none).
QString errorText(int number);

extern const char *const kRuntimeSource;
extern const char *const kCompileSource;

// A run-time or compile error on its way to the statement that handles it.
struct ScriptError {
    int number = 0;
    QString description;
    QString source;
    int line = 0; // 1-based; 0 until the engine knows it
    int column = 0;
};

// The time-out, which no handler in the script can catch.
struct ScriptStop {};

[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString &description);

} // namespace vbs
