#pragma once

#include <QListWidget>
#include <QVariant>

// The assistant plug-in "HTML Entities": a list of common character
// entities; a double-click inserts the chosen one at the caret.
class Entities : public QListWidget
{
    Q_OBJECT
public:
    explicit Entities(QWidget *parent = nullptr);

    Q_INVOKABLE int PlugMain(QVariant &Connector);

private:
    void insert(QListWidgetItem *item);

    // Our own reference to the connector, for as long as the pane lives.
    QVariant m_connector;
};
