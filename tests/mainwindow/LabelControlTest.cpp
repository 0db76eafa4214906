// The link label control: its size, its notifications, its clicks by mouse
// and keyboard, its focus colours, its stored design and its pointer.
#include "TestSupport.h"

#include "mainwindow/LabelControl.h"
#include "core/PropertyBag.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// A window holding a line edit and, after it, the control.
class LabelControlTest : public testing::Test
{
protected:
    // The line edit is added before the control, so Tab from the edit moves focus to the control.
    // The window's font becomes the default font that an empty bag reads back.
    void SetUp() override
    {
        window.resize(400, 200);
        QFont font(QStringLiteral("Sans"), 11);
        window.setFont(font);
        auto *layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        link = new LabelControl(&window);
        layout->addWidget(link);
        layout->addStretch();
    }

    // Tests that need focus, grabbed pixels or real window geometry call this first; tests that
    // only set and read properties skip it. The wait is capped at 10 seconds.
    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    // Collects the first argument of each PropertyChanged that act emits, in emission order. An
    // empty list means act raised no notification.
    QStringList changes(const std::function<void()> &act)
    {
        QSignalSpy spy(link, &LabelControl::PropertyChanged);
        act();
        QStringList names;
        for (const QList<QVariant> &args : spy)
            names << args.at(0).toString();
        return names;
    }

    // Events go to the inner label, not the control, because the mouse signals are checked as
    // coming through the label. sendEvent delivers them at once with no hit-testing, and the
    // global position is mapped from the label's own coordinates.
    void sendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                   QPoint at = QPoint(2, 2))
    {
        QMouseEvent event(type, QPointF(at), link->lblMain()->mapToGlobal(QPointF(at)), button, buttons, shift);
        QApplication::sendEvent(link->lblMain(), &event);
    }

    // Sends a press and a matching release to the control itself. The autoRepeat flag is set on
    // both, so repeated presses can be told apart.
    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(link, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(link, &release);
    }

    // Parent of the edit and the control, so both are destroyed with it.
    QWidget window;
    QLineEdit *edit = nullptr;
    LabelControl *link = nullptr;
};

TEST_F(LabelControlTest, TheControlIsAlwaysTheSizeOfItsLabel)
{
    showWindow();
    link->setCaption(QStringLiteral("Website"));
    // The reference size for the caption "Website" at the starting font.
    const QSize start = link->size();
    EXPECT_EQ(link->size(), link->lblMain()->size());
    EXPECT_EQ(link->lblMain()->pos(), QPoint(0, 0));

    link->setCaption(QStringLiteral("A much longer caption than before"));
    EXPECT_GT(link->width(), start.width());
    EXPECT_EQ(link->size(), link->lblMain()->size());

    // An empty caption shrinks the control below the reference width.
    link->setCaption(QString());
    EXPECT_LT(link->width(), start.width());
    EXPECT_EQ(link->size(), link->lblMain()->size());

    link->setCaption(QStringLiteral("Website"));
    // Tripling the point size must make the control taller.
    QFont big = link->Font();
    big.setPointSizeF(big.pointSizeF() * 3);
    link->setLabelFont(big);
    EXPECT_GT(link->height(), start.height());
    EXPECT_EQ(link->size(), link->lblMain()->size());

    // A size given from outside snaps back to the label's.
    const QSize fitted = link->size();
    link->resize(fitted.width() + 50, fitted.height() + 30);
    EXPECT_EQ(link->size(), fitted);
    // Each border and back style is set in turn, ending on 0, the value an empty bag reads.
    for (int style : {1, 0}) {
        link->setBorderStyle(style);
        link->setBackStyle(style);
        EXPECT_EQ(link->size(), link->lblMain()->size());
    }
}

TEST_F(LabelControlTest, EverySetterNamesItsPropertyAndRefreshNone)
{
    QPixmap picture(4, 4);
    picture.fill(Qt::green);
    const struct {
        const char *name;
        std::function<void()> set;
    } cases[] = {
        {"BackColor", [&] { link->setBackColor(255); }},
        {"ForeColor", [&] { link->setForeColor(65280); }},
        {"Enabled", [&] { link->setEnabledState(false); }},
        {"Font", [&] { link->setLabelFont(QFont(QStringLiteral("Serif"), 14)); }},
        {"BackStyle", [&] { link->setBackStyle(0); }},
        {"BorderStyle", [&] { link->setBorderStyle(1); }},
        {"Picture", [&] { link->setPicture(picture); }},
        {"Caption", [&] { link->setCaption(QStringLiteral("Send Mail")); }},
        {"MouseIcon", [&] { link->setMouseIcon(picture); }},
        {"MousePointer", [&] { link->setMousePointer(2); }},
    };
    // Each setter must emit exactly one PropertyChanged, carrying its own property name. Every
    // value used differs from the default that an empty bag reads.
    for (const auto &c : cases)
        EXPECT_EQ(changes(c.set), QStringList{QString::fromLatin1(c.name)});
    // Refresh is called by name and must emit no notification at all.
    EXPECT_TRUE(changes([&] { QMetaObject::invokeMethod(link, "Refresh"); }).isEmpty());
    // Scripts reach the properties by name.
    EXPECT_TRUE(link->setProperty("Caption", QStringLiteral("By name")));
    EXPECT_EQ(link->Caption(), QStringLiteral("By name"));
    // Still 2, left over from the MousePointer case in the table.
    EXPECT_EQ(link->property("MousePointer").toInt(), 2);
}

// No window is shown here, because the keys are sent straight to the control with no need for
// focus.
TEST_F(LabelControlTest, SpaceAndEnterClickOncePerPressOtherKeysNothing)
{
    QSignalSpy clicks(link, &LabelControl::Click);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int clicks;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, false, 1},     {Qt::Key_Return, Qt::NoModifier, false, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, false, 1}, {Qt::Key_Space, Qt::NoModifier, true, 0},
        {Qt::Key_Return, Qt::NoModifier, true, 0},     {Qt::Key_A, Qt::NoModifier, false, 0},
        {Qt::Key_Escape, Qt::NoModifier, false, 0},
    };
    // Clearing the spy before each case makes the expected count per key, not running.
    for (const auto &c : cases) {
        clicks.clear();
        sendKey(c.key, c.modifiers, c.autoRepeat);
        EXPECT_EQ(clicks.count(), c.clicks) << c.key << (c.autoRepeat ? " repeated" : "");
    }
    // The letter A, which clicked nothing above, must also raise no key events.
    QSignalSpy keyDown(link, &LabelControl::KeyDown);
    QSignalSpy keyPress(link, &LabelControl::KeyPress);
    QSignalSpy keyUp(link, &LabelControl::KeyUp);
    sendKey(Qt::Key_A);
    EXPECT_EQ(keyDown.count() + keyPress.count() + keyUp.count(), 0);
}

// Replays the events of a real double-click: press, release, double-click, release.
TEST_F(LabelControlTest, ADoubleClickGivesOneClickAndOneDoubleClick)
{
    showWindow();
    QSignalSpy clicks(link, &LabelControl::Click);
    QSignalSpy doubles(link, &LabelControl::DblClick);
    QSignalSpy ups(link, &LabelControl::MouseUp);
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(clicks.count(), 1);
    // The double-click press adds a DblClick but no second Click, while each release still gives a
    // MouseUp, for two in all.
    sendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(ups.count(), 2);
    // The next single click clicks again.
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(clicks.count(), 2);
}

// Button codes are Left 1, Right 2 and Middle 4. Shift codes add Shift 1, Ctrl 2 and Alt 4, so
// Alt+Shift gives 5 and all three give 7.
TEST_F(LabelControlTest, MouseEventsGiveTheButtonTheShiftStateAndTwips)
{
    showWindow();
    // A long caption gives the label room around the sampled point.
    link->setCaption(QStringLiteral("A caption wide enough"));
    QSignalSpy downs(link, &LabelControl::MouseDown);
    QSignalSpy moves(link, &LabelControl::MouseMove);
    QSignalSpy ups(link, &LabelControl::MouseUp);
    const double dpiX = link->lblMain()->logicalDpiX();
    const double dpiY = link->lblMain()->logicalDpiY();
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        int buttonCode;
        int shiftCode;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0},
        {Qt::RightButton, Qt::ShiftModifier, 2, 1},
        {Qt::MiddleButton, Qt::ControlModifier, 4, 2},
        {Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier, 1, 5},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 1, 7},
    };
    // At 96 logical dpi this point gives 6 × 1440 / 96 = 90 by 3 × 1440 / 96 = 45, the values the
    // signals must carry.
    const QPoint at(6, 3);
    for (const auto &c : cases) {
        downs.clear();
        moves.clear();
        ups.clear();
        sendMouse(QEvent::MouseButtonPress, c.button, c.button, c.shift, at);
        // The move carries no changing button, only the held one, yet its code must still match
        // the pressed button.
        sendMouse(QEvent::MouseMove, Qt::NoButton, c.button, c.shift, at);
        sendMouse(QEvent::MouseButtonRelease, c.button, Qt::NoButton, c.shift, at);
        // Down, move and up each fire exactly once per case, with the same four arguments.
        for (QSignalSpy *spy : {&downs, &moves, &ups}) {
            ASSERT_EQ(spy->count(), 1);
            const QList<QVariant> args = spy->first();
            EXPECT_EQ(args.at(0).toInt(), c.buttonCode);
            EXPECT_EQ(args.at(1).toInt(), c.shiftCode);
            EXPECT_NEAR(args.at(2).toFloat(), at.x() * 1440.0 / dpiX, 0.01);
            EXPECT_NEAR(args.at(3).toFloat(), at.y() * 1440.0 / dpiY, 0.01);
        }
    }
}

TEST_F(LabelControlTest, FocusTurnsTheTextRedAndLeavingItBlue)
{
    showWindow();
    QSignalSpy got(link, &LabelControl::GotFocus);
    QSignalSpy lost(link, &LabelControl::LostFocus);
    // Reads the colour the label actually paints its text in, not the stored number.
    const auto textColor = [&] { return link->lblMain()->palette().color(QPalette::WindowText); };
    // 65280 shows as pure green, following the red-first reading of colour numbers.
    link->setForeColor(65280);
    EXPECT_EQ(textColor(), QColor(0, 255, 0));

    // Tab from the line edit.
    edit->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->hasFocus(); }));
    // A real Tab key moves focus from the line edit to the control.
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return link->hasFocus(); }));
    EXPECT_EQ(got.count(), 1);
    // Gaining focus stores 255, pure red, as the ForeColor itself, not only the painted colour.
    EXPECT_EQ(link->ForeColor(), 255u);
    EXPECT_EQ(textColor(), QColor(255, 0, 0));

    edit->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(lost.count(), 1);
    // Losing focus stores 16711680, pure blue.
    EXPECT_EQ(link->ForeColor(), 16711680u);
    EXPECT_EQ(textColor(), QColor(0, 0, 255));

    // Whatever the colour was before, leaving makes it blue.
    link->setForeColor(SystemColors::systemColorNumber(8));
    // A mouse click on the label also gives the control focus.
    QTest::mouseClick(link->lblMain(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return link->hasFocus(); }));
    EXPECT_EQ(link->ForeColor(), 255u);
    edit->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->hasFocus(); }));
    EXPECT_EQ(link->ForeColor(), 16711680u);
    // Two rounds of focus give two GotFocus and two LostFocus signals.
    EXPECT_EQ(got.count(), 2);
    EXPECT_EQ(lost.count(), 2);
}

TEST_F(LabelControlTest, ADisabledControlRaisesNothing)
{
    showWindow();
    QSignalSpy clicks(link, &LabelControl::Click);
    QSignalSpy downs(link, &LabelControl::MouseDown);
    // The state is set before any input is sent, so every event below arrives while the control is
    // disabled.
    link->setEnabledState(false);
    EXPECT_FALSE(link->Enabled());
    QTest::mouseClick(link->lblMain(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::keyClick(link, Qt::Key_Space);
    QTest::keyClick(link, Qt::Key_Return);
    // An enabled control counts the same clicks, so the disabled one had its chance.
    link->setEnabledState(true);
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    // Only keys were sent after enabling, so no MouseDown may appear.
    EXPECT_EQ(downs.count(), 0);
}

TEST_F(LabelControlTest, AnEmptyBagReadsTheDefaults)
{
    QPixmap picture(3, 3);
    picture.fill(Qt::red);
    // A picture and a pointer are set first, so the read must actively clear them rather than
    // leave them in place.
    link->setPicture(picture);
    link->setMousePointer(3);
    link->ReadProperties(PropertyBag());
    // The default BackColor equals systemColorNumber(15), as the SystemColors test confirms.
    EXPECT_EQ(link->BackColor(), 0x8000000Fu);
    EXPECT_EQ(link->ForeColor(), 0x80000012u);
    EXPECT_TRUE(link->Enabled());
    // The control has no font of its own here, so it reads back the window's font, Sans 11, from
    // SetUp.
    EXPECT_EQ(link->Font(), window.font());
    EXPECT_EQ(link->BackStyle(), 0);
    EXPECT_EQ(link->BorderStyle(), 0);
    EXPECT_TRUE(link->Picture().isNull());
    EXPECT_EQ(link->Caption(), QString());
    EXPECT_TRUE(link->MouseIcon().isNull());
    EXPECT_EQ(link->MousePointer(), 0);
    // The painted text colour is the resolved system colour for index 18, matching the default
    // ForeColor number.
    EXPECT_EQ(link->lblMain()->palette().color(QPalette::WindowText), SystemColors::systemColor(18));

    // Writing the defaults writes nothing.
    PropertyBag written;
    // A property equal to its default is left out, so a control at its defaults writes an empty
    // bag.
    link->WriteProperties(written);
    // On failure, the names that were written are printed.
    EXPECT_TRUE(written.isEmpty()) << written.names().join(QLatin1Char(',')).toStdString();
}

TEST_F(LabelControlTest, WritingKeepsTheOrderAndOnlyWhatDiffersAndReadingGivesItBack)
{
    QPixmap picture(5, 5);
    picture.fill(Qt::blue);
    QPixmap icon(16, 16);
    icon.fill(Qt::yellow);
    QFont font(QStringLiteral("Serif"), 9);
    font.setUnderline(true);
    // The setters run in a scrambled order to show that writing uses a fixed order of its own.
    link->setMousePointer(99);
    link->setCaption(QStringLiteral("Open Document"));
    link->setMouseIcon(icon);
    link->setPicture(picture);
    link->setBorderStyle(1);
    link->setLabelFont(font);
    link->setBackColor(16777215);
    link->setBackStyle(1);
    link->setForeColor(16711680);
    link->setEnabledState(false);
    PropertyBag bag;
    link->WriteProperties(bag);
    EXPECT_EQ(bag.names(),
              QStringList({QStringLiteral("BackColor"), QStringLiteral("ForeColor"), QStringLiteral("Enabled"),
                           QStringLiteral("Font"), QStringLiteral("BackStyle"), QStringLiteral("BorderStyle"),
                           QStringLiteral("Picture"), QStringLiteral("Caption"), QStringLiteral("MouseIcon"),
                           QStringLiteral("MousePointer")}));

    auto *copy = new LabelControl(&window);
    QSignalSpy spy(copy, &LabelControl::PropertyChanged);
    // Reading into a fresh control emits a single notification, for MouseIcon; every other value
    // is applied silently.
    copy->ReadProperties(bag);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first().at(0).toString(), QStringLiteral("MouseIcon"));
    EXPECT_EQ(copy->BackColor(), 16777215u);
    EXPECT_EQ(copy->ForeColor(), 16711680u);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->Font(), font);
    EXPECT_EQ(copy->BackStyle(), 1);
    EXPECT_EQ(copy->BorderStyle(), 1);
    EXPECT_EQ(copy->Picture().toImage(), picture.toImage());
    EXPECT_EQ(copy->Caption(), QStringLiteral("Open Document"));
    EXPECT_EQ(copy->MouseIcon().toImage(), icon.toImage());
    EXPECT_EQ(copy->MousePointer(), 99);
    // After the read, the size still follows the label, as in the first test.
    EXPECT_EQ(copy->size(), copy->lblMain()->size());

    // Only what differs from its default is written.
    link->setEnabledState(true);
    link->setBorderStyle(0);
    link->setPicture(QPixmap());
    PropertyBag fewer;
    link->WriteProperties(fewer);
    EXPECT_EQ(fewer.names(),
              QStringList({QStringLiteral("BackColor"), QStringLiteral("ForeColor"), QStringLiteral("Font"),
                           QStringLiteral("BackStyle"), QStringLiteral("Caption"), QStringLiteral("MouseIcon"),
                           QStringLiteral("MousePointer")}));
}

TEST_F(LabelControlTest, TheBagsNamesIgnoreLetterCase)
{
    PropertyBag design;
    design.set(QStringLiteral("backcolor"), 16777215);
    design.set(QStringLiteral("forecolor"), 16711680);
    // Setting "Caption" after "CAPTION" replaces the value but keeps the first spelling and its
    // place in the order.
    design.set(QStringLiteral("CAPTION"), QStringLiteral("Website"));
    design.set(QStringLiteral("Caption"), QStringLiteral("E-Mail"));
    EXPECT_EQ(design.names(),
              QStringList({QStringLiteral("backcolor"), QStringLiteral("forecolor"), QStringLiteral("CAPTION")}));
    link->ReadProperties(design);
    EXPECT_EQ(link->BackColor(), 16777215u);
    EXPECT_EQ(link->ForeColor(), 16711680u);
    EXPECT_EQ(link->Caption(), QStringLiteral("E-Mail"));
    // A name that is absent from the bag gives back the default passed to ReadProperty.
    EXPECT_EQ(design.ReadProperty(QStringLiteral("MousePointer"), 7).toInt(), 7);
}

TEST_F(LabelControlTest, APictureIsKeptButNeverDrawn)
{
    showWindow();
    link->setCaption(QStringLiteral("Website"));
    link->setBackStyle(1);
    link->setBackColor(16777215);
    // The reference image is grabbed with a white back colour and no picture.
    const QImage without = link->grab().toImage();
    QPixmap picture(link->size());
    picture.fill(Qt::magenta);
    link->setPicture(picture);
    EXPECT_EQ(link->Picture().toImage(), picture.toImage());
    EXPECT_EQ(link->property("Picture").value<QPixmap>().toImage(), picture.toImage());
    // The picture is stored, readable by name and written to the bag, yet the grab is unchanged
    // pixel for pixel.
    EXPECT_EQ(link->grab().toImage(), without);
    PropertyBag bag;
    link->WriteProperties(bag);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Picture")).value<QPixmap>().toImage(), picture.toImage());

    // A newly placed control drops it and keeps its design look.
    auto *placed = new LabelControl(&window);
    placed->setPicture(picture);
    // InitProperties drops a picture set beforehand and applies the placement defaults: caption
    // "LabelControl" on a white back.
    placed->InitProperties();
    EXPECT_TRUE(placed->Picture().isNull());
    EXPECT_EQ(placed->Caption(), QStringLiteral("LabelControl"));
    EXPECT_EQ(placed->BackColor(), 16777215u);
}

TEST_F(LabelControlTest, TheBackStylePaintsTheBackColourOrLetsTheWindowShow)
{
    QPalette palette = window.palette();
    // A dark window colour that differs from every colour set on the control, so a see-through
    // back can be detected.
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    showWindow();
    // Spaces give the label width without any glyph pixels at the sampled point.
    link->setCaption(QStringLiteral("   "));
    link->setBackColor(255);
    link->setBackStyle(1);
    // The sample is taken one pixel inside the control's corner, mapped into the window's grab.
    const QPoint corner = link->mapTo(&window, QPoint(1, 1));
    EXPECT_EQ(window.grab().toImage().pixelColor(corner), QColor(255, 0, 0));
    // System index 5 resolves to the application palette's Base colour.
    link->setBackColor(SystemColors::systemColorNumber(5));
    EXPECT_EQ(window.grab().toImage().pixelColor(corner), QApplication::palette().color(QPalette::Base));
    link->setBackStyle(0);
    // With BackStyle 0, the window's own colour shows through.
    EXPECT_EQ(window.grab().toImage().pixelColor(corner), QColor(10, 20, 30));
    link->setBorderStyle(1);
    // The border is drawn on the very corner pixel, so that pixel no longer matches the window
    // colour.
    EXPECT_NE(window.grab().toImage().pixelColor(link->mapTo(&window, QPoint(0, 0))), QColor(10, 20, 30));
}

TEST_F(LabelControlTest, ThePointerFollowsItsNumberAndTheIcon)
{
    const struct {
        int pointer;
        Qt::CursorShape shape;
    } cases[] = {
        {1, Qt::ArrowCursor},   {2, Qt::CrossCursor}, {3, Qt::IBeamCursor},      {7, Qt::SizeVerCursor},
        {9, Qt::SizeHorCursor}, {11, Qt::WaitCursor}, {12, Qt::ForbiddenCursor}, {15, Qt::SizeAllCursor},
    };
    // Each number in the table must set its cursor shape on the label, not on the control.
    for (const auto &c : cases) {
        link->setMousePointer(c.pointer);
        EXPECT_EQ(link->lblMain()->cursor().shape(), c.shape) << c.pointer;
    }
    // Pointer 0 unsets the cursor, so the label inherits its parent's cursor.
    link->setMousePointer(0);
    EXPECT_FALSE(link->lblMain()->testAttribute(Qt::WA_SetCursor));
    // 99 without an icon: the default cursor until one comes.
    link->setMousePointer(99);
    EXPECT_FALSE(link->lblMain()->testAttribute(Qt::WA_SetCursor));
    QPixmap hand(32, 32);
    hand.fill(Qt::darkCyan);
    link->setMouseIcon(hand);
    EXPECT_EQ(link->lblMain()->cursor().shape(), Qt::BitmapCursor);
    // Once an icon is given, pointer 99 makes a bitmap cursor from exactly that pixmap.
    EXPECT_EQ(link->lblMain()->cursor().pixmap().toImage(), hand.toImage());
}

TEST(SystemColors, SystemNumbersComeFromThePaletteAndPlainNumbersAreRedFirst)
{
    const QPalette palette = QApplication::palette();
    const struct {
        int index;
        QPalette::ColorRole role;
    } cases[] = {
        {15, QPalette::Button},      {18, QPalette::ButtonText}, {5, QPalette::Base},
        {8, QPalette::WindowText},   {13, QPalette::Highlight},  {14, QPalette::HighlightedText},
        {24, QPalette::ToolTipBase},
    };
    // Each system number must be flagged as one and resolve to its role in the Active palette
    // group.
    for (const auto &c : cases) {
        const quint32 number = SystemColors::systemColorNumber(c.index);
        EXPECT_TRUE(SystemColors::isSystemColorNumber(number));
        EXPECT_EQ(SystemColors::colorFromNumber(number), palette.color(QPalette::Active, c.role)) << c.index;
    }
    EXPECT_EQ(SystemColors::systemColorNumber(15), 0x8000000Fu);
    EXPECT_EQ(SystemColors::colorFromNumber(255), QColor(255, 0, 0));
    EXPECT_EQ(SystemColors::colorFromNumber(16711680), QColor(0, 0, 255));
    // Plain numbers keep red in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33. numberFromColor reverses this.
    EXPECT_EQ(SystemColors::colorFromNumber(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(SystemColors::numberFromColor(QColor(0x99, 0x66, 0x33)), 0x00336699u);
    // An index beyond the table is the window's background.
    EXPECT_EQ(SystemColors::colorFromNumber(0x800000FFu), palette.color(QPalette::Active, QPalette::Window));
}

} // namespace
