/*
 * Tests DockingPanelManager on a main window with three panels built by Frame. Panels are found by
 * key, ignoring case, and by position counted from 1; they can be shown and hidden, and they
 * report state, insets, size and mouse events. After unload, each call tried here fails. Frame
 * attaches the manager before adding panels, shows the window and processes events, so the docks
 * are laid out before a test inspects them.
 */
#include "TestSupport.h"

#include "platform/panels/DockingPanelManager.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Frame {
    QMainWindow window;
    DockingPanelManager panels{1};
    Frame()
    {
        window.setCentralWidget(new QWidget);
        window.resize(900, 700);
        panels.attach(&window);
        // The side numbers 4, 3 and 2 put the panels on the right, left and bottom, as the first
        // test checks; positions 1 to 3 follow the order in which the panels are added.
        for (auto [key, side] : {std::pair{"workpanel", 4}, {"lookpanel", 3}, {"outpanel", 2}}) {
            auto *pane = new QWidget;
            pane->setMinimumSize(100, 60);
            panels.addPanel(pane, 1, side, QString::fromUtf8(key), 62);
        }
        window.show();
        QApplication::processEvents();
    }
};

TEST(DockingPanels, PanelsAreFoundByKeyAndByPosition)
{
    Frame frame;
    EXPECT_EQ(frame.panels.count(), 3);
    const char *keys[] = {"workpanel", "lookpanel", "outpanel"};
    const Qt::DockWidgetArea areas[] = {Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea, Qt::BottomDockWidgetArea};
    for (int position = 1; position <= 3; ++position) {
        DockingPanel *panel = frame.panels.panel(position);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->key(), QString::fromUtf8(keys[position - 1]));
        EXPECT_EQ(frame.panels.panel(QString::fromUtf8(keys[position - 1]).toUpper()), panel);
        EXPECT_EQ(frame.window.dockWidgetArea(panel->dock()), areas[position - 1]);
        EXPECT_TRUE(panel->isVisible());
    }
    EXPECT_EQ(frame.panels.panel(0), nullptr);
    EXPECT_EQ(frame.panels.panel(4), nullptr);
    EXPECT_EQ(frame.panels.panel(QStringLiteral("nopanel")), nullptr);
    // A second panel with a key already in use is refused with nullptr.
    EXPECT_EQ(frame.panels.addPanel(new QWidget, 1, 2, QStringLiteral("outpanel"), 62), nullptr);
}

TEST(DockingPanels, ShowAndHideRaiseTheVisibilityEvent)
{
    Frame frame;
    QSignalSpy visibility(&frame.panels, &DockingPanelManager::visibilityChange);
    ASSERT_TRUE(frame.panels.hide(QStringLiteral("lookpanel")));
    EXPECT_FALSE(frame.panels.panel(QStringLiteral("lookpanel"))->isVisible());
    ASSERT_TRUE(frame.panels.hide(1));
    EXPECT_FALSE(frame.panels.panel(QStringLiteral("workpanel"))->isVisible());
    ASSERT_TRUE(frame.panels.show(QStringLiteral("lookpanel")));
    EXPECT_TRUE(frame.panels.panel(QStringLiteral("lookpanel"))->isVisible());
    // processEvents lets queued signals arrive before counting; at least three are expected, one
    // for each show or hide call above that succeeded.
    QApplication::processEvents();
    ASSERT_GE(visibility.count(), 3);
    EXPECT_EQ(visibility.first().at(0).toInt(), 1);
    // Unknown keys and positions make show and hide return false.
    EXPECT_FALSE(frame.panels.show(QStringLiteral("missing")));
    EXPECT_FALSE(frame.panels.hide(9));
}

TEST(DockingPanels, StateInsetsSizeAndMouseEvents)
{
    Frame frame;
    DockingPanel *output = frame.panels.panel(QStringLiteral("outpanel"));
    QSignalSpy states(&frame.panels, &DockingPanelManager::stateChange);
    // Setting the same state twice emits stateChange only once.
    output->setState(1);
    output->setState(1);
    EXPECT_EQ(output->state(), 1);
    EXPECT_EQ(states.count(), 1);

    // For the bottom panel, the first inset is 0 and the third and fourth match the hosted
    // widget's width and height.
    const auto insets = frame.panels.insets(QStringLiteral("outpanel"));
    ASSERT_TRUE(insets.has_value());
    EXPECT_EQ((*insets)[0], 0);
    EXPECT_EQ((*insets)[2], output->dock()->widget()->width());
    EXPECT_EQ((*insets)[3], output->dock()->widget()->height());
    EXPECT_FALSE(frame.panels.insets(QStringLiteral("nopanel")).has_value());

    // setSize takes units of 1/1440 inch: at 96 logical DPI, 2100 becomes 140 pixels of dock
    // height, with 12 pixels of slack allowed.
    ASSERT_TRUE(output->setSize(2100));
    QApplication::processEvents();
    EXPECT_NEAR(output->dock()->height(), 2100 * output->dock()->logicalDpiY() / 1440, 12);

    // A right press on the dock itself must emit panelMouseDown once, with 2 as its third
    // argument.
    QSignalSpy clicks(&frame.panels, &DockingPanelManager::panelMouseDown);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(output->dock(), &press);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().at(2).toInt(), 2);
}

TEST(DockingPanels, AfterUnloadEveryCallFailsQuietly)
{
    Frame frame;
    // QPointer turns null if the hosted widget is deleted, so the test can tell whether unload
    // destroyed it.
    QPointer<QWidget> hosted = frame.panels.panel(QStringLiteral("outpanel"))->dock()->widget();
    ASSERT_TRUE(frame.panels.unload());
    EXPECT_EQ(frame.panels.count(), 0);
    EXPECT_EQ(frame.panels.panel(QStringLiteral("outpanel")), nullptr);
    EXPECT_FALSE(frame.panels.show(QStringLiteral("outpanel")));
    EXPECT_FALSE(frame.panels.hide(1));
    EXPECT_FALSE(frame.panels.arrange());
    EXPECT_FALSE(frame.panels.setOption(10));
    EXPECT_FALSE(frame.panels.insets(QStringLiteral("outpanel")).has_value());
    EXPECT_EQ(frame.panels.addPanel(new QWidget, 1, 2, QStringLiteral("again"), 62), nullptr);
    // A second unload fails because nothing is loaded any more.
    EXPECT_FALSE(frame.panels.unload());
    // The hosted windows are not destroyed with their panels.
    QApplication::processEvents();
    ASSERT_FALSE(hosted.isNull());
    // The hosted widget outlived unload, so the test deletes it itself.
    delete hosted.data();
}

} // namespace
