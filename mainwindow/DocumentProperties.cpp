/*
 * Builds the rows of the document properties dialog: a fixed list of eight named rows whose values
 * are filled from the window's caption and, for a document window, from its source view's text,
 * line count and language and its changed and FTP flags. CountWords and SizeInKilobytes give the
 * word and size figures.
 */
#include "mainwindow/DocumentProperties.h"

#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/sourceview/SourceView.h"

namespace Dalvex {

int CountWords(const QString &text)
{
    // An empty text counts 0, not 1.
    if (text.isEmpty())
        return 0;
    // Counts single spaces, so "a  b" has two spaces and gives 3.
    return int(text.count(QLatin1Char(' ')) + 1);
}

QString SizeInKilobytes(qsizetype characters)
{
    // Two decimals of characters / 1024, e.g. 512 gives "0.50", shortened below to ".50 KB"; 2048
    // gives "2.00 KB".
    QString number = QString::number(double(characters) / 1024.0, 'f', 2);
    if (number.startsWith(QLatin1String("0.")))
        number.remove(0, 1);
    return number + QStringLiteral(" KB");
}

QList<DocumentProperty> DocumentPropertyRows(const QObject *window)
{
    QList<DocumentProperty> rows = {
        {QStringLiteral("Document"), {}},   {QStringLiteral("Total Lines"), {}}, {QStringLiteral("Characters"), {}},
        {QStringLiteral("Word Count"), {}}, {QStringLiteral("File Size"), {}},   {QStringLiteral("Language"), {}},
        {QStringLiteral("Changed"), {}},    {QStringLiteral("FTP"), {}},
    };
    // With no window every value stays empty.
    if (!window)
        return rows;
    rows[0].value = window->property("Caption").toString();
    const auto *document = qobject_cast<const frmDoc *>(window);
    // A window that is not a document keeps just its caption.
    if (!document || !IsDocumentWindow(document))
        return rows;
    const SourceView *view = document->rt();
    const QString text = view->Text();
    rows[1].value = QString::number(view->LineCount());
    rows[2].value = QString::number(text.size());
    rows[3].value = QString::number(CountWords(text));
    rows[4].value = SizeInKilobytes(text.size());
    rows[5].value = view->Language();
    rows[6].value = document->Changed ? QStringLiteral("True") : QStringLiteral("False");
    rows[7].value = document->Ftp ? document->FTPAccount + QStringLiteral(" - ") + document->FTPFileName
                                  : QStringLiteral("Not An FTP File");
    return rows;
}

} // namespace Dalvex
