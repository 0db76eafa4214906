// The main window never starts larger than the screen's free area.
#include "EditorFixture.h"

#include "binaryeditor/frmPreferences.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// The free area is the screen's available geometry, which Qt gives without the taskbars and panels
// the desktop keeps.
QRect freeArea(const QWidget &window)
{
    return window.screen()->availableGeometry();
}

// The frame geometry includes the title bar and borders, so the window's whole outer rectangle
// must lie inside the free area; a single pixel over fails the check.
bool fitsOnScreen(const QWidget &window)
{
    return freeArea(window).contains(window.frameGeometry());
}

// Writes the settings file in the folder named by DALVEX_HOME, making the folder first. WriteOnly
// truncates the file, so the given text replaces any earlier settings.
void writeSettings(const QByteArray &text)
{
    const QString folder = qEnvironmentVariable("DALVEX_HOME");
    QDir().mkpath(folder);
    QFile ini(folder + QStringLiteral("/Tarvik.ini"));
    // An ASSERT in a void helper returns only from the helper, and the test goes on without the
    // settings.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
}

} // namespace

TEST(ScreenFit, TheFirstWindowFitsTheScreenWithTheMostColumnsThatFit)
{
    struct Case {
        const char *what;
        QByteArray settings; // empty: the first run on a wide screen
        qint64 fileSize;
    } cases[] = {
        {"first run, the wide screen's choice", {}, 5000},
        {"first run, a large file's wider offsets", {}, 10'000'000},
        {"a stored shape of 32 by 32 in a 12 point font",
         "[Misc Settings]\r\nChars In Row=32\r\nNum of Rows=32\r\n"
         "[Font Settings]\r\nFont =Courier New, 12, 0, 0\r\n",
         5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // With no settings written, the case is a first run, since the previous case removed the
        // settings file at the end of its loop.
        if (!c.settings.isEmpty())
            writeSettings(c.settings);
        const QString path = TestSupport::writeFile(QStringLiteral("fit.bin"), QByteArray(100, 'f'));
        // The 100 written bytes are padded out to the case's size, so the ten-million-byte case
        // needs no buffer of that size.
        ASSERT_TRUE(QFile(path).resize(c.fileSize));
        int columns = 0, rows = 0;
        {
            frmMain window;
            window.setScreenWidthForFirstRun(1400); // would choose 32 by 32 at 12 points
            ASSERT_TRUE(window.startUp({path}));
            const BinaryEditorState &s = window.state();
            EXPECT_TRUE(fitsOnScreen(window))
                << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on "
                << freeArea(window).width() << "x" << freeArea(window).height();
            // A 1400-pixel first run would choose 32 columns, so fewer than 32 means the choice
            // was cut to the screen, in steps of four and never below four.
            EXPECT_LT(s.CharsInRow, 32);
            EXPECT_EQ(s.CharsInRow % 4, 0);
            EXPECT_GE(s.CharsInRow, 4);
            // The page holds one cell per byte, and the last drawn page has exactly that many
            // cells.
            EXPECT_EQ(s.mPageSize, s.CharsInRow * s.CharsInCol);
            EXPECT_EQ(window.lastPage().cells.size(), size_t(s.mPageSize));
            columns = s.CharsInRow;
            rows = s.CharsInCol;
            // The most columns that fit: four more would not.
            const int fittedWidth = window.frameGeometry().width();
            // Four more columns are laid out to show that they would pass the free width.
            window.state().setPageShape(columns + 4, rows);
            window.SetWindowSize();
            EXPECT_GT(window.frameGeometry().width(), freeArea(window).width()) << fittedWidth;
            // The fitted shape is put back before the close, so the close keeps the fitted shape
            // and not the one four columns wider.
            window.state().setPageShape(columns, rows);
            window.SetWindowSize();
            ASSERT_TRUE(window.close());
        }
        // Kept as the preference: the next start is the same.
        frmMain next;
        next.setScreenWidthForFirstRun(1400);
        ASSERT_TRUE(next.startUp({path}));
        EXPECT_EQ(next.state().CharsInRow, columns);
        EXPECT_EQ(next.state().CharsInCol, rows);
        EXPECT_TRUE(fitsOnScreen(next));
        ASSERT_TRUE(next.close());
        // Removing the settings lets the next case start as a first run.
        QFile::remove(qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/Tarvik.ini"));
    }
}

TEST(ScreenFit, AStoredShapeIsShownCutButKeptInTheSettings)
{
    struct Case {
        const char *what;
        QByteArray settings;
    } cases[] = {
        {"32 by 32 in 12 points",
         "[Misc Settings]\r\nChars In Row=32\r\nNum of Rows=32\r\n[Font Settings]\r\nFont =Courier New, 12, 0, 0\r\n"},
        {"32 by 32 in 8 points",
         "[Misc Settings]\r\nChars In Row=32\r\nNum of Rows=32\r\n[Font Settings]\r\nFont =Courier New, 8, 0, 0\r\n"},
    };
    const QString ini = qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/Tarvik.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(c.settings);
        const QString path = TestSupport::writeFile(QStringLiteral("stored.bin"), QByteArray(3000, 's'));
        // The second start reads what the first close wrote. That it again shows a cut page while
        // the file still says 32 by 32 proves the close never stored the cut shape.
        for (int start = 1; start <= 2; ++start) {
            frmMain window;
            window.setScreenWidthForFirstRun(1024);
            ASSERT_TRUE(window.startUp({path})) << start;
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(fitsOnScreen(window)) << start;
            // The page shown is cut to the screen ...
            EXPECT_LT(window.state().mPageSize, 32 * 32) << start;
            EXPECT_EQ(window.lastPage().cells.size(), size_t(window.state().mPageSize));
            ASSERT_TRUE(window.close());
            // ... and the settings keep the shape as stored, start after start.
            const QString settings = QString::fromUtf8(TestSupport::readFile(ini));
            EXPECT_TRUE(settings.contains(QStringLiteral("Chars In Row=32\r\n"))) << settings.toStdString();
            EXPECT_TRUE(settings.contains(QStringLiteral("Num of Rows=32\r\n"))) << settings.toStdString();
        }
        // Removed so the next case's settings are the only ones read.
        QFile::remove(ini);
    }
}

TEST(ScreenFit, PreferencesThatDoNotFitAreCutWithAMessageAndTheWindowStaysOnTheScreen)
{
    struct Case {
        const char *rows, *columns, *fontSize;
        bool nearTheCorner;       // the window stands near the screen's bottom right corner
        // A null value means the chosen page fits, so no box is expected. The 200-point case's
        // message names 72 as the size taken.
        const char *chosenPoints; // a message names what fits: the size chosen, as taken
    } cases[] = {
        {"32", "32", "8", false, "8"}, {"32", "16", "12", false, "12"}, {"16", "16", "200", false, "72"},
        {"32", "32", "8", true, "8"},  {"8", "8", "8", true, nullptr},  {"8", "8", "8", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rows) + "x" + c.columns + " at " + c.fontSize + (c.nearTheCorner ? " near" : ""));
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        ASSERT_TRUE(e.window.isVisible());
        const QRect area = freeArea(e.window);
        // Placed 150 pixels from the free area's bottom right corner, the window passes the edge
        // once it grows, so the apply must bring it back on the screen.
        if (c.nearTheCorner)
            e.window.move(area.right() - 150, area.bottom() - 150);
        // The count taken before the apply lets the check below require exactly one new box.
        const qsizetype boxesBefore = dialogs().log().size();
        {
            // The dialog lives only in this scope. Its fields are checked there, after the apply
            // has changed the state.
            frmPreferences dialog(e.s(), e.window);
            dialog.cmbRows()->setCurrentText(QLatin1String(c.rows));
            dialog.cmbColumns()->setCurrentText(QLatin1String(c.columns));
            dialog.txtFontSize()->setText(QLatin1String(c.fontSize));
            if (c.chosenPoints)
                dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                 QStringLiteral("does not fit on this screen"));
            dialog.cmdApply_Click();
            EXPECT_EQ(dialogs().pendingCount(), 0);
            EXPECT_TRUE(e.window.isVisible());
            // The dialog shows what was chosen; a type size too large for
            // any page is shown as the one that fits.
            EXPECT_EQ(dialog.cmbRows()->currentText(), QLatin1String(c.rows));
            // The font size field is read back as the point size actually in use, so a size too
            // large for any page shows the size that was taken.
            EXPECT_EQ(dialog.txtFontSize()->text().toDouble(), e.s().ViewFont.pointSizeF());
        }
        const BinaryEditorState &s = e.s();
        EXPECT_TRUE(fitsOnScreen(e.window))
            << e.window.frameGeometry().x() << "," << e.window.frameGeometry().y() << " "
            << e.window.frameGeometry().width() << "x" << e.window.frameGeometry().height() << " on " << area.width()
            << "x" << area.height();
        EXPECT_EQ(s.mPageSize, s.CharsInRow * s.CharsInCol);
        EXPECT_EQ(e.window.lastPage().cells.size(), size_t(s.mPageSize));
        // Both lines of the box are checked: the shape and size asked for, and the shape and size
        // shown. The second is built from the state after the apply.
        if (c.chosenPoints) {
            ASSERT_EQ(dialogs().log().size(), boxesBefore + 1);
            const QString shown = dialogs().log().last();
            EXPECT_TRUE(shown.contains(
                QStringLiteral("A page of %1 rows and %2 columns in %3 point type does not fit")
                    .arg(QLatin1String(c.rows), QLatin1String(c.columns), QLatin1String(c.chosenPoints))))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("What fits is shown: %1 rows and %2 columns in %3 point type")
                                           .arg(s.CharsInCol)
                                           .arg(s.CharsInRow)
                                           .arg(s.ViewFont.pointSizeF())))
                << shown.toStdString();
            // Something was cut: the page shown, or the type size.
            EXPECT_TRUE(s.mPageSize < QByteArray(c.rows).toInt() * QByteArray(c.columns).toInt()
                        || s.ViewFont.pointSizeF() < QByteArray(c.chosenPoints).toDouble());
        } else {
            // When nothing is cut, no box is shown and the page takes exactly the rows and columns
            // chosen.
            EXPECT_EQ(dialogs().log().size(), boxesBefore);
            EXPECT_EQ(s.CharsInCol, QByteArray(c.rows).toInt());
            EXPECT_EQ(s.CharsInRow, QByteArray(c.columns).toInt());
        }
        EXPECT_TRUE(e.window.close());
        // The settings keep the shape the person chose.
        const QString settings = QString::fromUtf8(TestSupport::readFile(s.IniPath));
        // The settings keep the shape the person typed even when the page shown was cut, so a
        // larger screen can show it whole later.
        EXPECT_TRUE(settings.contains(QStringLiteral("Chars In Row=%1\r\n").arg(QLatin1String(c.columns))))
            << settings.toStdString();
        EXPECT_TRUE(settings.contains(QStringLiteral("Num of Rows=%1\r\n").arg(QLatin1String(c.rows))))
            << settings.toStdString();
    }
}
