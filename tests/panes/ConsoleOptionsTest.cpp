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

QVariant stored(const QString &value)
{
    return GetInterfaceSetting(QString(), "Console", value, QVariant());
}

void store(const QString &value, const QString &text)
{
    SaveInterfaceSetting(QString(), "Console", value, text);
}

// The console options with a recording colour chooser.
class ConsoleOptions : public PaneFixture
{
protected:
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

    std::unique_ptr<frmConsole> options()
    {
        m_chooser.ChooseColor = [this](int start) {
            starts << start;
            return chosen;
        };
        return std::make_unique<frmConsole>(m_chooser);
    }

    static QColor shown(const QLineEdit *box) { return box->palette().color(QPalette::Base); }

    QList<int> starts;
    int chosen = -1;

private:
    FakePaneHost m_chooser;
    double m_sharedSize = 0;
};

TEST_F(ConsoleOptions, FirstUseShowsBlackOnTheWindowColourVerdanaAndNoBold)
{
    auto dialog = options();
    EXPECT_EQ(dialog->windowTitle(), "Console Options");
    EXPECT_EQ(shown(dialog->txtColor(0)), QColor(Qt::black));
    EXPECT_EQ(shown(dialog->txtColor(1)), SystemColors::systemColor(5));
    EXPECT_EQ(dialog->colorNumber(1), -2147483643);
    EXPECT_EQ(dialog->txtFont()->text(), "Verdana");
    EXPECT_FALSE(dialog->chkBold()->isChecked());
    EXPECT_TRUE(dialog->cmdDone()->isDefault());
    EXPECT_EQ(dialog->findChildren<QPushButton *>().size(), 4) << "three > buttons and Done, no Cancel";
}

TEST_F(ConsoleOptions, StoredValuesAreShownAndNonNumbersLeaveTheDesign)
{
    store("0", "255");
    store("1", "abc");
    store("Font", "Courier");
    store("FontBold", "1");
    auto dialog = options();
    EXPECT_EQ(shown(dialog->txtColor(0)), QColor(255, 0, 0));
    EXPECT_EQ(dialog->colorNumber(1), -2147483643);
    EXPECT_EQ(dialog->txtFont()->text(), "Courier");
    EXPECT_TRUE(dialog->chkBold()->isChecked());
}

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
    const std::vector<Case> cases{
        {0, 0x00FF00, 0, "65280", QColor(0, 255, 0)},
        {1, -1, int(SystemColors::numberFromColor(window)), "-2147483643", window},
        {1, 0x102030, int(SystemColors::numberFromColor(window)), "1056816", QColor(0x30, 0x20, 0x10)},
        {0, -1, 0x00FF00, "65280", QColor(0, 255, 0)},
    };
    auto dialog = options();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        starts.clear();
        chosen = c.answer;
        dialog->cmdColor(c.index)->click();
        EXPECT_EQ(starts, QList<int>{c.expectedStart});
        EXPECT_EQ(stored(QString::number(c.index)).toString(), c.written);
        EXPECT_EQ(shown(dialog->txtColor(c.index)), c.shownColour);
    }
}

TEST_F(ConsoleOptions, TheFontButtonStoresNameSizeAndBold)
{
    SharedDialogFontSize() = 13;
    auto dialog = options();
    dialog->txtFont()->setText("Typed Font");
    TestSupport::dialogs().expect("font", "Serif Sans,11,bold");
    dialog->cmdFont()->click();
    EXPECT_TRUE(TestSupport::dialogs().log().join('\n').contains("initial=Typed Font,13"))
        << TestSupport::dialogs().log().join('\n').toStdString();
    EXPECT_TRUE(dialog->chkBold()->isChecked());
    EXPECT_EQ(dialog->txtFont()->text(), "Serif Sans");
    EXPECT_EQ(stored("FontBold").toString(), "1");
    EXPECT_EQ(stored("Font").toString(), "Serif Sans");
    EXPECT_EQ(stored("Fontsize").toString(), "11");
    EXPECT_EQ(SharedDialogFontSize(), 11);

    TestSupport::dialogs().expect("font", "Mono,9.5");
    dialog->cmdFont()->click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains("initial=Serif Sans,11,bold"));
    EXPECT_FALSE(dialog->chkBold()->isChecked());
    EXPECT_EQ(stored("FontBold").toString(), "0");
    EXPECT_EQ(stored("Font").toString(), "Mono");
    EXPECT_EQ(stored("Fontsize").toString(), "9.5");
}

TEST_F(ConsoleOptions, ACancelledFontDialogAndATypedNameWriteNothing)
{
    auto dialog = options();
    dialog->txtFont()->setText("Only Typed");
    TestSupport::dialogs().expect("font", "<cancel>");
    dialog->cmdFont()->click();
    EXPECT_EQ(dialog->txtFont()->text(), "Only Typed");
    dialog->cmdDone()->click();
    EXPECT_FALSE(dialog->isVisible());
    for (const QString value : {"Font", "Fontsize", "FontBold", "0", "1"})
        EXPECT_FALSE(stored(value).isValid()) << value.toStdString();
}

TEST_F(ConsoleOptions, TheBoldBoxWritesItsStateWhenClicked)
{
    auto dialog = options();
    dialog->chkBold()->click();
    EXPECT_EQ(stored("FontBold").toString(), "1");
    dialog->chkBold()->click();
    EXPECT_EQ(stored("FontBold").toString(), "0");
}

TEST_F(ConsoleOptions, TheConsoleTakesASystemColourAndTheDeclaredFontValues)
{
    store("0", "16777215");
    store("1", "-2147483643");
    store("Font", "Courier");
    store("FontBold", "1");
    store("Fontsize", "12");
    pane().UpdateColors();
    const QColor window = SystemColors::systemColor(5);
    EXPECT_EQ(window, QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Base), window);
    EXPECT_EQ(pane().txtCom()->palette().color(QPalette::Base), window);
    EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(pane().txtOp()->font().family(), "Courier");
    EXPECT_TRUE(pane().txtOp()->font().bold());
    EXPECT_TRUE(pane().txtCom()->font().bold());
    EXPECT_EQ(pane().txtCom()->font().pointSizeF(), 12);
}

TEST_F(ConsoleOptions, TheConsoleRefusesNumbersThatNameNoColour)
{
    store("0", "255");
    store("1", "0");
    pane().UpdateColors();
    for (const QString bad : {"-1", "16777216", "-2147483648000", "-2147418112"}) {
        store("1", bad);
        pane().UpdateColors();
        EXPECT_EQ(pane().txtOp()->palette().color(QPalette::Base), QColor(Qt::black)) << bad.toStdString();
    }
}

} // namespace
