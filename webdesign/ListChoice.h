#pragma once

#include <QObject>

class QComboBox;

namespace Dalvex {

// A combo box's choice from its list, by mouse or keys. An editable box
// also reports `activated` for typed text that matches an entry (when Enter
// is pressed or the box loses the focus); that text is no choice, and
// `chosen` stays silent for it.
class ListChoice : public QObject
{
    Q_OBJECT
public:
    explicit ListChoice(QComboBox *box);

signals:
    void chosen(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_typedTextEnding = 0;
};

} // namespace Dalvex
