/*
 * Counts the active document's lines, words and characters and writes the result through the
 * editor connector's debug print, or a notice when no document is open.
 */
#include "DocStats.h"

#include "DalvexPlugin.h"

#include <QRegularExpression>

QString DocStats::PlugName() const
{
    return QStringLiteral("Document &Statistics");
}

QString DocStats::statistics(const QString &text)
{
    // Lines end at CR LF, a lone CR or a lone LF; an empty document has one line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // For example, "a b\r\nc" splits into two lines, with three words and three characters; line
    // ends count as no characters.
    const QStringList lines = text.split(lineEnd);
    qsizetype characters = 0;
    qsizetype words = 0;
    for (const QString &line : lines) {
        characters += line.size();
        // A word is any run of characters that are not whitespace.
        words += line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
    }
    return QStringLiteral("Lines: %1, Words: %2, Characters: %3").arg(lines.size()).arg(words).arg(characters);
}

int DocStats::PlugMain(QVariant &Connector, QVariant &)
{
    // When the connector does not give the editor interface, the plug-in returns without writing
    // anything.
    auto *editor = qobject_cast<IConnectInterface *>(DalvexObject(Connector));
    if (!editor)
        return 0;
    QVariant line = editor->ExecIfDocument() ? statistics(editor->ExecGetText())
                                             : QStringLiteral("No document is open.");
    editor->ExecDebugPrint(line);
    return 0;
}
