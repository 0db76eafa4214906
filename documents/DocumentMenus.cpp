#include "documents/DocumentMenus.h"

#include <QRegularExpression>

#include "core/TextFiles.h"
#include "documents/DocumentHost.h"
#include "documents/frmDoc.h"
#include "platform/designview/DesignViewEditing.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceView.h"

#include <algorithm>
#include <optional>
#include <QMdiArea>

namespace Dalvex {

namespace {

// The view mode of the host's active child; nullopt when there is none or it
// is no document window (the browser, the picture viewer).
std::optional<int> activeViewMode(DocumentHost *host)
{
    QMdiArea *area = host ? host->documentArea() : nullptr;
    auto *document = area ? qobject_cast<frmDoc *>(area->activeSubWindow()) : nullptr;
    if (!document)
        return std::nullopt;
    return document->ViewMode;
}

} // namespace

namespace {

// The text with each CR LF turned into the document's own line end, which its
// first line end decides; a document without one takes the text as it is.
QString textInLineEndsOf(const QString &document, const QString &text)
{
    const auto end = std::find_if(document.cbegin(), document.cend(),
                                  [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
    const qsizetype at = end - document.cbegin();
    if (end == document.cend() || !text.contains(QLatin1String("\r\n")))
        return text;
    QString lineEnd;
    if (document.at(at) == QLatin1Char('\n'))
        lineEnd = QStringLiteral("\n");
    else if (at + 1 < document.size() && document.at(at + 1) == QLatin1Char('\n'))
        return text;
    else
        lineEnd = QStringLiteral("\r");
    return QString(text).replace(QLatin1String("\r\n"), lineEnd);
}

} // namespace

void InsertTextAtCaret(DocumentHost *host, SourceView *codeEditor, const QString &text)
{
    const int mode = activeViewMode(host).value_or(7);
    if (mode == 0) {
        if (!codeEditor)
            return;
        codeEditor->SetSelText(textInLineEndsOf(codeEditor->Text(), text));
        // The inserted text is selected: the caret goes behind it.
        const SourceRange range = codeEditor->GetSel(true);
        codeEditor->SetCaretPos(range.endLine, range.endColumn);
        codeEditor->setFocus();
    } else if (mode == 1) {
        QMdiArea *area = host ? host->documentArea() : nullptr;
        auto *document = area ? qobject_cast<frmDoc *>(area->activeSubWindow()) : nullptr;
        QWidget *view = document ? document->dhEdit() : nullptr;
        auto *design = qobject_cast<DesignViewEditing *>(view);
        if (!design)
            return;
        design->PasteHTML(text);
        view->setFocus();
    }
}

CommentMarks CommentMarksOf(const QString &language)
{
    CommentMarks marks;
    const auto definition = language.isEmpty() ? nullptr : LanguageRegistry::find(language);
    if (!definition)
        return marks;
    // A language with several line marks holds them one per line: the first
    // is the one put in front of lines (the whole list would break them).
    marks.line = definition->readBack(LanguageList::SingleLineComments).section(QLatin1Char('\n'), 0, 0);
    marks.blockStart = GetPathHead(definition->readBack(LanguageList::MultiLineCommentStarts), QStringLiteral("\n"));
    marks.blockEnd = GetPathHead(definition->readBack(LanguageList::MultiLineCommentEnds), QStringLiteral("\n"));
    return marks;
}

CommentResult CommentText(const CommentMarks &marks, const QString &selection)
{
    if (!marks.line.isEmpty()) {
        if (selection.isEmpty())
            return {true, QString()};
        QStringList pieces = selection.split(QLatin1Char('\n'));
        for (QString &piece : pieces)
            piece.prepend(marks.line);
        return {true, pieces.join(QLatin1Char('\n'))};
    }
    if (marks.blockStart.isEmpty() || marks.blockEnd.isEmpty())
        return {};
    return {true, marks.blockStart + QLatin1Char(' ') + selection + QLatin1Char(' ') + marks.blockEnd};
}

CommentResult UncommentText(const CommentMarks &marks, const QString &selection)
{
    QString text = selection;
    if (!marks.line.isEmpty()) {
        text.remove(marks.line, Qt::CaseSensitive);
        return {true, text};
    }
    if (marks.blockStart.isEmpty() || marks.blockEnd.isEmpty())
        return {};
    text.remove(marks.blockStart, Qt::CaseSensitive);
    text.remove(marks.blockEnd, Qt::CaseSensitive);
    return {true, text};
}

namespace {

bool applyComment(frmDoc &document, bool comment)
{
    SourceView *view = document.rt();
    if (!view || view->Language().isEmpty())
        return false;
    const CommentMarks marks = CommentMarksOf(view->Language());
    const QString selection = view->SelText();
    const CommentResult result = comment ? CommentText(marks, selection) : UncommentText(marks, selection);
    if (!result.apply)
        return false;
    InsertTextAtCaret(document.host(), view, result.text);
    return true;
}

} // namespace

bool CommentDocumentBlock(frmDoc &document)
{
    return applyComment(document, true);
}

bool UncommentDocumentBlock(frmDoc &document)
{
    return applyComment(document, false);
}

} // namespace Dalvex
