#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The menu plug-in "Document Statistics": writes the active document's
// counts of lines, words and characters into the assistant pane.
class DocStats : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString PlugName() const;
    Q_INVOKABLE int PlugMain(QVariant &Connector, QVariant &Instance);

    // The line written for a text.
    static QString statistics(const QString &text);
};
