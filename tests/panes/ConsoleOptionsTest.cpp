/*
 * Tests the console options dialog and how the console pane takes the stored settings. The dialog
 * reads and writes colours 0 and 1, Font, Fontsize and FontBold under the Console section through
 * the two helpers below, so each test's values reach the dialog or pane only through interface
 * settings. Colour changes go through a ChooseColor hook that records the colour the chooser
 * opened on and returns the answer the test set, with -1 acting as a cancel. Font changes go
 * through the test dialog queue, where the answer is a "name,size[,bold]" string or "<cancel>".
 */
#include "ConsoleTestSupport.h"

#include "core/CommonDialog.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "panes/OutputBox.h"
#include "panes/frmConsole.h"
#include "platform/SystemColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Reads a Console setting back with an invalid QVariant as the default, so a value that was never
// written tests as !isValid().
QVariant stored(const QString &value)
{
    return GetInterfaceSetting(QString(), QStringLiteral("Console"), value, QVariant());
}

// Writes a Console setting as text, the same way the dialog stores its own values.
void store(const QString &value, const QString &text)
{
    SaveInterfaceSetting(QString(), QStringLiteral("Console"), value, text);
}

// The console options with a recording colour chooser.
class ConsoleOptions : public PaneFixture
{
protected:
    // The shared dialog font size is saved here and restored in TearDown, because the font tests
    // change it through the dialog and through direct assignment.
    void SetUp() override
    {
        PaneFixture::SetUp();
        m_sharedSize = SharedDialogFontSize();
    }
    void TearDown() override
    {
        SharedDialogFontSize() = m_sharedSize;
        PaneFixture::TearDown();
    }

    // Each call installs the recording chooser before building the dialog, so clicks on any colour
    // button append to starts and get chosen back.
    std::unique_ptr<frmConsole> options()
    {
        m_chooser.ChooseColor = [this](int start) {
            starts << start;
            return chosen;
        };
        return std::make_unique<frmConsole>(m_chooser);
    }

    // A colour box shows its colour as the Base role of its palette.
    static QColor shown(const QLineEdit *box) { return box->palette().color(QPalette::Base); }

    QList<int> starts;
    // -1 is the answer the chooser gives when it is cancelled; tests set a colour number here
    // before clicking.
    int chosen = -1;

private:
    FakePaneHost m_chooser;
    double m_sharedSize = 0;
};

// With nothing stored, colour 0 is black and colour 1 is the window system colour, held as the
// number -2147483643 rather than as RGB.
TEST_F(ConsoleOptions, FirstUseShowsBlackOnTheWindowColourVerdanaAndNoBold)
{
    auto dialog = options();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Console Options"));
    EXPECT_EQ(shown(dialog->txtColor(0)), QColor(Qt::black));
    EXPECT_EQ(shown(dialog->txtColor(1)), SystemColors::systemColor(5));
    EXPECT_EQ(dialog->colorNumber(1), -2147483643);
    EXPECT_EQ(dialog->txtFont()->text(), QStringLiteral("Verdana"));
    EXPECT_FALSE(dialog->chkBold()->isChecked());
    EXPECT_TRUE(dialog->cmdDone()->isDefault());
    // The four push buttons are the three colour and font choosers and Done.
    EXPECT_EQ(dialog->findChildren<QPushButton *>().size(), 4) << "three > buttons and Done, no Cancel";
}

// "abc" cannot be read as a number, so colour 1 keeps its design value. "255" puts red in the low
// byte and shows pure red.
TEST_F(ConsoleOptions, StoredValuesAreShownAndNonNumbersLeaveTheDesign)
{
    store(QStringLiteral("0"), QStringLiteral("255"));
    store(QStringLiteral("1"), QStringLiteral("abc"));
    store(QStringLiteral("Font"), QStringLiteral("Courier"));
    store(QStringLiteral("FontBold"), QStringLiteral("1"));
    auto dialog = options();
    EXPECT_EQ(shown(dialog->txtColor(0)), QColor(255, 0, 0));
    EXPECT_EQ(dialog->colorNumber(1), -2147483643);
    EXPECT_EQ(dialog->txtFont()->text(), QStringLiteral("Courier"));
    EXPECT_TRUE(dialog->chkBold()->isChecked());
}

// The cases run in order on one dialog, so each start colour is whatever the case before it left.
// A cancel (-1) opens on the current number and writes that number back unchanged.
TEST_F(ConsoleOptions, AChosenColourIsShownAndStoredAndACancelRewritesTheOldOne)
{
    struct Case {
        int index;
        int answer;
        int expectedStart;
        QString written;
        QColor shownColour;
    };
    const QColor window = SystemColors::systemColor(5);
    // Numbers are read with red in the low byte: 0x102030 (1056816) shows as red 0x30, green 0x20,
    // blue 0x10, and 0x00FF00 (65280) shows as green.
    const std::vector<Case> cases{
        {0, 0x00FF00, 0, QStringLiteral("65280"), QColor(0, 255, 0)},
        {1, -1, int(SystemColors::numberFromColor(window)), QStringLiteral("-2147483643"), window},
        {1, 0x102030, int(SystemColors::numberFromColor(window)), QStringLiteral("1056816"), QColor(0x30, 0x20, 0x10)},
        {0, -1, 0x00FF00, QStringLiteral("65280"), QColor(0, 255, 0)},
    };
    auto dialog = options();
    for (const Case &c : cases) {
        // Each case is labelled by the text it expects to be written.
        SCOPED_TRACE(c.written.toStdString());
        starts.clear();
        chosen = c.answer;
        dialog->cmdColor(c.index)->click();
        EXPECT_EQ(starts, QList<int>{c.expectedStart});
        EXPECT_EQ(stored(QString::number(c.index)).toString(), c.written);
        EXPECT_EQ(shown(dialog->txtColor(c.index)), c.shownColour);
    }
}

// The font dialog opens on the typed name and the shared size. Its answer is then stored as name,
// size and bold, and it also becomes the new shared size.
TEST_F(ConsoleOptions, TheFontButtonStoresNameSizeAndBold)
{
    SharedDialogFontSize() = 13;
    auto dialog = options();
    dialog->txtFont()->setText(QStringLiteral("Typed Font"));
    TestSupport::dialogs().expect(QStringLiteral("font"), QStringLiteral("Serif Sans,11,bold"));
    dialog->cmdFont()->click();
    EXPECT_TRUE(TestSupport::dialogs().log().join(QLatin1Char('\n')).contains(QStringLiteral("initial=Typed Font,13")))
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialog->chkBold()->isChecked());
    EXPECT_EQ(dialog->txtFont()->text(), QStringLiteral("Serif Sans"));
    EXPECT_EQ(stored(QStringLiteral("FontBold")).toString(), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("Font")).toString(), QStringLiteral("Serif Sans"));
    EXPECT_EQ(stored(QStringLiteral("Fontsize")).toString(), QStringLiteral("11"));
    EXPECT_EQ(SharedDialogFontSize(), 11);

    // The second dialog opens on the previous answer, bold included. An answer without ",bold"
    // clears the box, and a fractional size is stored as written, "9.5".
    TestSupport::dialogs().expect(QStringLiteral("font"), QStringLiteral("Mono,9.5"));
    dialog->cmdFont()->click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("initial=Serif Sans,11,bold")));
    EXPECT_FALSE(dialog->chkBold()->isChecked());
    EXPECT_EQ(stored(QStringLiteral("FontBold")).toString(), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Font")).toString(), QStringLiteral("Mono"));
    EXPECT_EQ(stored(QStringLiteral("Fontsize")).toString(), QStringLiteral("9.5"));
}

// A cancelled font dialog keeps the typed name in the box but stores nothing. Done only hides the
// dialog; it writes none of the font or colour values.
TEST_F(ConsoleOptions, ACancelledFontDialogAndATypedNameWriteNothing)
{
    auto dialog = options();
    dialog->txtFont()->setText(QStringLiteral("Only Typed"));
    TestSupport::dialogs().expect(QStringLiteral("font"), QStringLiteral("<cancel>"));
    dialog->cmdFont()->click();
    EXPECT_EQ(dialog->txtFont()->text(), QStringLiteral("Only Typed"));
    dialog->cmdDone()->click();
    EXPECT_FALSE(dialog->isVisible());
    for (const QString &value : {QStringLiteral("Font"), QStringLiteral("Fontsize"), QStringLiteral("FontBold"),
                                 QStringLiteral("0"), QStringLiteral("1")})
        EXPECT_FALSE(stored(value).isValid()) << value.toStdString();
}

// Each click on the bold box stores "1" or "0" at once, with no need to press Done.
TEST_F(ConsoleOptions, TheBoldBoxWritesItsStateWhenClicked)
{
    auto dialog = options();
    dialog->chkBold()->click();
    EXPECT_EQ(stored(QStringLiteral("FontBold")).toString(), QStringLiteral("1"));
    dialog->chkBold()->click();
    EXPECT_EQ(stored(QStringLiteral("FontBold")).toString(), QStringLiteral("0"));
}

// Colour 0 becomes the output text colour and colour 1 the background of both console boxes. The
// stored system colour number shows as the application's Base colour, and the font name, bold flag
// and size reach the output and command boxes.
TEST_F(ConsoleOptions, TheConsoleTakesASystemColourAndTheDeclaredFontValues)
{
    store(QStringLiteral("0"), QStringLiteral("16777215"));
    store(QStringLiteral("1"), QStringLiteral("-2147483643"));
    store(QStringLiteral("Font"), QStringLiteral("Courier"));
    store(QStringLiteral("FontBold"), QStringLiteral("1"));
    store(QStringLiteral("Fontsize"), QStringLiteral("12"));
    pane().UpdateColors();
    const QColor window = SystemColors::systemColor(5);
    EXPECT_EQ(window, QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Base), window);
    EXPECT_EQ(pane().txtCom()->palette().color(QPalette::Base), window);
    EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(pane().txtOp()->font().family(), QStringLiteral("Courier"));
    EXPECT_TRUE(pane().txtOp()->font().bold());
    EXPECT_TRUE(pane().txtCom()->font().bold());
    EXPECT_EQ(pane().txtCom()->font().pointSizeF(), 12);
}

// Colour 1 is first set to a valid black. Each bad number must then leave that black background in
// place rather than change it.
TEST_F(ConsoleOptions, TheConsoleRefusesNumbersThatNameNoColour)
{
    store(QStringLiteral("0"), QStringLiteral("255"));
    store(QStringLiteral("1"), QStringLiteral("0"));
    pane().UpdateColors();
    // The bad numbers are a negative one, one past the largest RGB value, one outside the int
    // range, and a negative number that the pane does not accept as a system colour.
    for (const QString &bad : {QStringLiteral("-1"), QStringLiteral("16777216"), QStringLiteral("-2147483648000"),
                               QStringLiteral("-2147418112")}) {
        store(QStringLiteral("1"), bad);
        pane().UpdateColors();
        EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Base), QColor(Qt::black)) << bad.toStdString();
    }
}

} // namespace
