#pragma once

#include <QString>

class SourceView;

// The insertion of text into the active document, and the commenting of its
// selection.

namespace Dalvex {

class DocumentHost;
class frmDoc;

// Puts the text at the caret of the host's active document: typed into the
// source view `codeEditor` (replacing its selection), or pasted as HTML into
// the active document's design view. Nothing happens without an active
// document (or without a host).
void InsertTextAtCaret(DocumentHost *host, SourceView *codeEditor, const QString &text);

// The comment marks of a language as the source view holds them: the line
// mark, and the block start and end marks (empty when the language has none).
struct CommentMarks {
    QString line;
    QString blockStart;
    QString blockEnd;
};
CommentMarks CommentMarksOf(const QString &language);

// What commenting and uncommenting make of a selection; nullopt-like empty
// `apply` when the language gives no marks to work with.
struct CommentResult {
    bool apply = false;
    QString text;
};
CommentResult CommentText(const CommentMarks &marks, const QString &selection);
CommentResult UncommentText(const CommentMarks &marks, const QString &selection);

// The document window's Comment Block and Uncomment Block.
bool CommentDocumentBlock(frmDoc &document);
bool UncommentDocumentBlock(frmDoc &document);

} // namespace Dalvex
