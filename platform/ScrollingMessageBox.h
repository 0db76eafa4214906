#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <vector>

class QFont;
class QPlainTextEdit;
class QRect;

// A message box for a text too long for the screen (a list of many file
// names): the text stands in a read-only area that scrolls, the box stays
// within the screen's free area and its buttons below the text, where the
// mouse and the keys reach them (Enter the default button, Esc closes the
// box as its close button does). The text area gets the keyboard by Tab, so
// the arrow and page keys scroll it.
class ScrollingMessageBox : public QDialog
{
    Q_OBJECT

public:
    ScrollingMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                        const std::vector<QMessageBox::StandardButton> &buttons, int defaultIndex,
                        QWidget *parent = nullptr);

    // The number of the button chosen (in the order given). Esc and the
    // close button choose the box's escape button as a message box does (its
    // one button, else its one cancelling button, else its one "No"); -1
    // when there is none.
    int chosenButton() const { return m_chosen; }
    QPlainTextEdit *textArea() const { return m_text; }

    // The free area of the screen the box shows on (the parent's, else the
    // primary one); null when there is no screen.
    static QRect roomFor(const QWidget *parent);
    // Whether an ordinary message box with this text would be taller than
    // the room.
    static bool tooTallFor(const QString &text, const QFont &font, const QRect &room);

    void reject() override;

private:
    QPlainTextEdit *m_text = nullptr;
    int m_chosen = -1;
    int m_escape = -1;
};
