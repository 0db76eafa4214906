#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

class QWidget;

// One panel of the docking-panel manager: a window hosted at one side of
// the main window, reachable by its key.
class DockingPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key READ key)
    Q_PROPERTY(bool Visible READ isVisible)
    Q_PROPERTY(int State READ state WRITE setState)
public:
    DockingPanel(QDockWidget *dock, QString key, int side, QObject *parent);

    QString key() const { return m_key; }
    bool isVisible() const;
    int state() const { return m_state; }
    void setState(int state);
    int side() const { return m_side; }
    // The panel's size across its side (height at the bottom, width left and right), in twips.
    bool setSize(int twips);
    QDockWidget *dock() const { return m_dock; }

signals:
    void stateChanged(DockingPanel *panel);

private:
    QPointer<QDockWidget> m_dock;
    QString m_key;
    int m_side;
    int m_state = 0;
};

// Docks the main window's panes at its sides, over QDockWidget. Side codes:
// 4 right, 3 left, 2 bottom (1 top). Once unloaded, every call fails quietly.
class DockingPanelManager : public QObject
{
    Q_OBJECT
public:
    enum Side { Top = 1, Bottom = 2, Left = 3, Right = 4 };

    // The element index reported with every event.
    explicit DockingPanelManager(int index = 1, QObject *parent = nullptr);
    ~DockingPanelManager() override;

    bool attach(QMainWindow *window);
    // Hosts the window in a panel at that side; `style` and `flags` are kept
    // for the callers' sake and mean nothing here.
    DockingPanel *addPanel(QWidget *window, int style, int side, const QString &key, int flags);
    bool arrange();
    bool setOption(int value);
    int option() const { return m_option; }

    int count() const;
    DockingPanel *panel(const QString &key) const;
    DockingPanel *panel(int position) const; // 1-based

    bool show(const QString &key);
    bool hide(const QString &key);
    bool hide(int position);

    // The room inside the panel in which its window lays itself out:
    // left, top, right, bottom, in pixels of the panel's content.
    std::optional<std::array<int, 4>> insets(const QString &key) const;

    bool unload();
    bool isLoaded() const { return !m_window.isNull() && !m_unloaded; }
    // The window is about to be destroyed: the panels' signals are cut first,
    // so hiding them on the way out reaches nothing of the half-destroyed window.
    void detach();

signals:
    void stateChange(int index, DockingPanel *panel);
    void visibilityChange(int index, DockingPanel *panel);
    void panelMouseDown(int index, DockingPanel *panel, int button, int x, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool setShown(DockingPanel *panel, bool shown);

    int m_index;
    QPointer<QMainWindow> m_window;
    std::vector<DockingPanel *> m_panels;
    int m_option = 0;
    bool m_unloaded = false;
};
