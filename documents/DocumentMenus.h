#pragma once

#include <QString>
#include <QStringList>

class SourceView;

// The main window's menus and toolbar buttons that follow the active
// document, and the insertion of text into it.

namespace Dalvex {

class frmDoc;

// The 33 menu items that need a document, in the order they are set.
const QStringList &DocumentMenuItems();
// The items shown only in the design view; the source view shows the others
// (and hides these) in their place.
const QStringList &DesignViewItems();
const QStringList &SourceViewItems();

// Enables or disables every command that needs a document, resets the HTML
// toolbar and shows the menu layout of the view mode (0 source, 1 design,
// -1 that of the main window's active child).
void UpdateViewModeMenus(bool enabled, int viewMode);
// The document menus and every toolbar button tagged "w".
void EnableDocumentCommands(bool enabled);

// Puts the text at the caret of the active document: typed into the source
// view `codeEditor` (replacing its selection), or pasted as HTML into the
// active document's design view. Nothing happens without an active document.
void InsertTextAtCaret(SourceView *codeEditor, const QString &text);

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
