#pragma once

#include "documents/DocumentHost.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QIcon;
class QMenu;
class QToolButton;

namespace Dalvex {

class PictureImage;

// The picture viewer: one top-level window, kept above the main window, that
// shows one picture file at a time. Every file the editor opens is offered
// to it first (`ShowImage`); a picture shows here, fitted to the window, and
// opens no document. It zooms in 10 % steps or to the zoom menu's
// percentages, lets a picture larger than the window be dragged, and opens
// the file in its associated program. Places and sizes are in twips.
class frmPic : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString PicFileName READ PicFileName)
    Q_PROPERTY(bool Dragging READ Dragging)
public:
    static const QString kDragHint;

    // The loaded viewer; else a new one, hidden and registered by its name
    // "frmPic", owned by the host's main window when there is one.
    static frmPic *load(DocumentHost *host);
    // The loaded viewer; null when there is none.
    static frmPic *loaded();

    ~frmPic() override;

    // Loads and shows the picture file; false, and the viewer unloaded, when
    // the file is no picture.
    Q_INVOKABLE bool ShowImage(const QString &FName);
    // The picture at `Perc` per cent of its natural size on both sides.
    Q_INVOKABLE void ZoomCustom(double Perc);

    QString PicFileName() const { return m_picFileName; }
    bool Dragging() const { return m_dragging; }

    QWidget *picMain() const { return m_picMain; }
    PictureImage *imgMain() const { return m_imgMain; }
    QToolButton *cmdEdit() const { return m_cmdEdit; }
    QToolButton *cmdFit() const { return m_cmdFit; }
    QToolButton *cmdSizeDown() const { return m_cmdSizeDown; }
    QToolButton *cmdActual() const { return m_cmdActual; }
    QToolButton *cmdSizeUp() const { return m_cmdSizeUp; }
    // The view's inner size in twips.
    double viewWidth() const;
    double viewHeight() const;

    void cmdEdit_Click();
    void cmdFit_Click();
    void cmdSizeDown_Click();
    void cmdActual_Click();
    void cmdSizeUp_Click();
    void picMain_DblClick();
    void imgMain_MouseDown(Qt::MouseButton Button, double X, double Y);
    void imgMain_MouseMove(Qt::MouseButtons Buttons, double X, double Y);
    void imgMain_MouseUp(Qt::MouseButton Button, double X, double Y);
    // Lays the buttons along the bottom right corner and centres the picture.
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmPic(DocumentHost *host);
    QToolButton *addButton(const char *name, const QString &tip, double width, const QIcon &icon);
    void placeButton(QToolButton *button, double left, double top);
    // One zoom step: the picture's size times (100 + percent) / 100.
    void zoomStep(int percent);
    void popupZoomMenu(const QPoint &globalPosition);
    void OpenPictureExternally();
    bool largerThanView() const;
    void unloadViewer();

    QString m_picFileName;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_dragStartY = 0;
    // True from a successful ShowImage on: there is a picture to zoom.
    bool m_showing = false;

    QWidget *m_picMain = nullptr;
    PictureImage *m_imgMain = nullptr;
    // Holds the picture while only its outline is dragged (`picHide`).
    QImage m_picHide;
    QToolButton *m_cmdEdit = nullptr;
    QToolButton *m_cmdFit = nullptr;
    QToolButton *m_cmdSizeDown = nullptr;
    QToolButton *m_cmdActual = nullptr;
    QToolButton *m_cmdSizeUp = nullptr;
    HeldDocumentHost m_host;
    QPointer<QWidget> m_owner;
};

} // namespace Dalvex
