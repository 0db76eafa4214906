#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <vector>

// Splits HTML into the units the design view's copy-back compares: text runs,
// start tags with their attributes, end tags, comments, declarations, the
// contents of script/style/title/textarea, and server-side blocks
// ("<?php ... ?>", "<% ... %>"), which are read as opaque wherever they
// stand (in text, inside a tag, inside an attribute value).
//
// Every token carries a key that is equal for two spellings the browser
// engine reads the same way: tag and attribute names in any case, attribute
// values in any quotes and entity spelling, text with entities resolved and
// line ends as LF. The engine's own writing of a page and the page's source
// text therefore give equal keys wherever the engine kept what the source said.
namespace HtmlTokens {

enum class Kind : quint8 { Text, RawText, StartTag, EndTag, Comment, Declaration, ServerBlock };

struct Token {
    Kind kind;
    qsizetype start;
    qsizetype end; // one past
    quint64 key;
};

// A tag as written: where its name stands, and each of its attributes (or
// server blocks standing among them), with a key equal for two spellings the
// engine reads alike and the attribute's name in lower case (a block's whole
// text for a block).
struct TagPart {
    qsizetype start;
    qsizetype end; // one past the value
    quint64 key;
    QString name;
};
struct TagParts {
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    std::vector<TagPart> attributes;
};

// The parts of the tag that `tag` holds, from its "<" on.
TagParts tagParts(QStringView tag);

// Tokens of html from `from` on, up to the first token boundary at or past
// `to` that is not inside an element's raw contents (the end when `to` is
// negative). `from` must be a token boundary.
std::vector<Token> tokenize(QStringView html, qsizetype from = 0, qsizetype to = -1);

// The text a run of HTML text stands for: entities resolved, CR LF and lone
// CR read as LF. With rawOffsets, also where each character of the result
// starts in raw: rawOffsets[k] is that offset, or -1 for the second unit of
// a character that one reference expanded into two; the list ends with
// raw.size().
QString decodeText(QStringView raw, std::vector<qsizetype> *rawOffsets = nullptr);

// True when the text is only blanks and line ends.
bool isBlank(QStringView text);

// True when a server-side block starts at i.
bool startsServerBlock(QStringView s, qsizetype i);

} // namespace HtmlTokens
