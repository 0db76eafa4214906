#pragma once

#include "vbscript/Value.h"

#include <QString>

#include <vector>

namespace vbs {

enum class Tok {
    End,     // end of the text
    Newline, // line break
    Colon,   // ':' statement separator
    Ident,   // a name or a keyword (compare `lower`)
    Number,
    String,
    DateLit,
    LParen,
    RParen,
    Comma,
    Dot,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Amp,
};

struct Token {
    Tok kind = Tok::End;
    QString text;  // a name as written, or the text of a string literal
    QString lower; // a name in lower case
    Value number;  // a numeric or date literal
    int line = 1;
    int column = 1;
    bool spaceBefore = false;
    bool bracketed = false; // [name] — never a keyword
};

// Splits script text into tokens; raises a ScriptError (compile error with
// its line) on an unterminated string or an invalid character.
std::vector<Token> tokenize(const QString &text, int firstLine = 1);

} // namespace vbs
