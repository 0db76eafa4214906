#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace Dalvex {

class PropertyBag;

// A one-line text label that acts as a link: windows place it, give it a
// caption, colours, a font and a mouse pointer, and open an address or run
// a command on its `Click`. The control is always exactly the size of its
// inner label `lblMain`. Colours are colour numbers (SystemColors). It turns
// its text red while it has the focus and blue once it has lost it.
class LabelControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState)
    Q_PROPERTY(QFont Font READ Font WRITE setLabelFont)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
public:
    // The colours the focus gives the text.
    static constexpr uint kFocusColor = 255;          // red
    static constexpr uint kLeftFocusColor = 16711680; // blue
    // The pointer that shows MouseIcon.
    static constexpr int kCustomPointer = 99;

    explicit LabelControl(QWidget *parent = nullptr);

    uint BackColor() const { return m_backColor; }
    void setBackColor(uint color);
    uint ForeColor() const { return m_foreColor; }
    void setForeColor(uint color);
    bool Enabled() const { return isEnabled(); }
    void setEnabledState(bool enabled);
    QFont Font() const;
    void setLabelFont(const QFont &font);
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int style);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    Q_INVOKABLE void Refresh();
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    QString Caption() const;
    void setCaption(const QString &caption);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &icon);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // The container's store: reads the ten stored values in their order,
    // writes those that differ from their defaults, or starts a new control.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;
    void InitProperties();

    QLabel *lblMain() const { return m_lblMain; }
    // Layouts give the control the size of its text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The Qt cursor shape a pointer number (1 to 15) stands for.
    static Qt::CursorShape cursorShape(int pointer);

signals:
    // A property was set (its name), so the container saves it.
    void PropertyChanged(const QString &name);
    void Click();
    void DblClick();
    // Declared for the container; the control raises none of them.
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips of the label.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Puts the label at the corner and gives the control its size.
    void UserControl_Resize();
    void applyForeColor();
    void applyPointer();
    // The font of the window that holds the control.
    QFont ambientFont() const;
    void mouseEvent(QEvent *event);

    QLabel *m_lblMain = nullptr;
    uint m_backColor = 16777215;
    uint m_foreColor;
    int m_backStyle = 1;
    int m_borderStyle = 0;
    QPixmap m_picture;
    QPixmap m_mouseIcon;
    int m_mousePointer = 0;
    bool m_layingOut = false;
    // The release that ends a double click is no click.
    bool m_doubleClicked = false;
};

} // namespace Dalvex
