#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>

// Stands in for the design view of a document window: records the HTML
// pasted into it and the commands it was asked to run.
class FakeDesignView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    Q_INVOKABLE bool PasteHTML(const QString &html)
    {
        pasted << html;
        return true;
    }
    Q_INVOKABLE QVariant ExecCommand(int id, int option)
    {
        commands << QStringLiteral("%1/%2").arg(id).arg(option);
        return QVariant();
    }

    QStringList pasted;
    QStringList commands;
};
