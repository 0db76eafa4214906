#include "webdesign/ListChoice.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace Dalvex {

ListChoice::ListChoice(QComboBox *box) : QObject(box)
{
    connect(box, &QComboBox::activated, this, [this](int index) {
        if (m_typedTextEnding == 0 && index >= 0)
            emit chosen(index);
    });
    // The box hands its keys and focus changes on to its line edit, and the
    // line edit gets them directly too: both are watched.
    box->installEventFilter(this);
    if (QLineEdit *edit = box->lineEdit())
        edit->installEventFilter(this);
}

bool ListChoice::eventFilter(QObject *watched, QEvent *event)
{
    bool endsTypedText = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        endsTypedText = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    auto *box = qobject_cast<QComboBox *>(watched);
    if (!endsTypedText || (box && !box->isEditable()))
        return false;
    // The event runs now, inside the marker; it is not delivered again.
    ++m_typedTextEnding;
    watched->event(event);
    --m_typedTextEnding;
    return true;
}

} // namespace Dalvex
