#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>

namespace Dalvex {

// The picture viewer's picture control (`imgMain`). Its place and size are
// kept in twips as real numbers, so zoom steps compound exactly, and turn
// into pixels only for the control's geometry. The picture is drawn at paint
// time, at its natural size or stretched to the control's size, and only the
// part that shows; no scaled copy is ever made.
class PictureImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Left READ Left)
    Q_PROPERTY(double Top READ Top)
    Q_PROPERTY(double Width READ Width)
    Q_PROPERTY(double Height READ Height)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(bool Border READ Border WRITE setBorder)
public:
    // No side may grow beyond this many pixels: a step that would, fails.
    static constexpr double kMaxSidePixels = 1'000'000;

    explicit PictureImage(QWidget *parent = nullptr);

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void setPosition(double left, double top);
    // False, and the size unchanged, when a side would exceed kMaxSidePixels.
    bool setSize(double width, double height);

    // Off: the control takes the picture's natural size and draws it so;
    // on: the picture is scaled to the control's size.
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

    // A single-line border around the control.
    bool Border() const { return m_border; }
    void setBorder(bool on);

    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // Shows the picture (natural size when stretch mode is off).
    void setPicture(QImage picture);
    // Gives the picture away; the control keeps its place and size.
    QImage takePicture();
    // The picture's natural size in twips.
    double naturalWidth() const;
    double naturalHeight() const;

    // The pointer: the custom one shows the mouse icon, else the default.
    void setMouseIcon(const QCursor &icon);
    QCursor mouseIcon() const { return m_mouseIcon; }
    void setCustomPointer(bool custom);

    // Twips and pixels at this control's resolution.
    double twipsX(double pixels) const;
    double twipsY(double pixels) const;
    int pixelsX(double twips) const;
    int pixelsY(double twips) const;

signals:
    // Positions are in the control's own twips.
    void MouseDown(Qt::MouseButton button, double x, double y);
    void MouseMove(Qt::MouseButtons buttons, double x, double y);
    void MouseUp(Qt::MouseButton button, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyGeometry();

    QImage m_picture;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_stretch = false;
    bool m_border = false;
    bool m_customPointer = false;
    QCursor m_mouseIcon;
};

} // namespace Dalvex
