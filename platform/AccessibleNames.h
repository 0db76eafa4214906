#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Names for a screen reader: a button that shows only a picture (no caption
// of its own) and a picture are read by their tip, which says what they do.
// Watches every widget of the program as it is made ready and whenever its
// tip changes; a name the code gave a widget itself is kept.
class AccessibleNames : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application for as long as `owner` lives.
    static AccessibleNames *install(QObject *owner);
    // The name the widget would be given now ("" when it keeps its own).
    static QString nameFor(const QWidget &widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AccessibleNames(QObject *owner);
};
