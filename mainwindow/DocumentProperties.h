#pragma once

#include <QList>
#include <QString>

class QObject;

namespace Dalvex {

struct DocumentProperty {
    QString name;
    QString value;
};

// The rows of the properties dialog for a window: values that cannot be
// read (no window, not a document) stay empty.
QList<DocumentProperty> DocumentPropertyRows(const QObject *window);

// Words as the dialog counts them: the parts of the text split at every
// blank (empty parts count); 0 for an empty text.
int CountWords(const QString &text);
// Kilobytes of that many characters, as "####.00" gives them, followed by " KB".
QString SizeInKilobytes(qsizetype characters);

} // namespace Dalvex
