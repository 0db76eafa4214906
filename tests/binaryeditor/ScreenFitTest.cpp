// The main window never starts larger than the screen's free area.
#include "EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>

using namespace Tarvik;

namespace {

QRect freeArea(const QWidget &window)
{
    return window.screen()->availableGeometry();
}

bool fitsOnScreen(const QWidget &window)
{
    return freeArea(window).contains(window.frameGeometry());
}

void writeSettings(const QByteArray &text)
{
    const QString folder = qEnvironmentVariable("DALVEX_HOME");
    QDir().mkpath(folder);
    QFile ini(folder + QStringLiteral("/Tarvik.ini"));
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
        if (!c.settings.isEmpty())
            writeSettings(c.settings);
        const QString path = TestSupport::writeFile(QStringLiteral("fit.bin"), QByteArray(100, 'f'));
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
            EXPECT_LT(s.CharsInRow, 32);
            EXPECT_EQ(s.CharsInRow % 4, 0);
            EXPECT_GE(s.CharsInRow, 4);
            EXPECT_EQ(s.mPageSize, s.CharsInRow * s.CharsInCol);
            EXPECT_EQ(window.lastPage().cells.size(), size_t(s.mPageSize));
            columns = s.CharsInRow;
            rows = s.CharsInCol;
            // The most columns that fit: four more would not.
            const int fittedWidth = window.frameGeometry().width();
            window.state().setPageShape(columns + 4, rows);
            window.SetWindowSize();
            EXPECT_GT(window.frameGeometry().width(), freeArea(window).width()) << fittedWidth;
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
        QFile::remove(qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/Tarvik.ini"));
    }
}
