// Every row of a page shows whole: the panes hold their rows at the height
// the rows are drawn at, so the last row is never cut by a pane's bottom
// edge, whatever the type size.
#include "EditorFixture.h"

#include "binaryeditor/PaneWidget.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

bool isInk(QRgb pixel)
{
    return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
}

// The lowest picture row that holds ink (-1 when none), the frame's own
// outer rows and columns left out.
int lowestInk(const QImage &picture)
{
    for (int y = picture.height() - 2; y >= 1; --y) {
        for (int x = 2; x < picture.width() - 2; ++x) {
            if (isInk(picture.pixel(x, y)))
                return y;
        }
    }
    return -1;
}

} // namespace

TEST(RowsFit, TheLastRowOfEveryPaneShowsWholeAtEveryTypeSize)
{
    const int sizes[] = {8, 10, 12, 16, 20, 24, 28};
    for (const int points : sizes) {
        SCOPED_TRACE(points);
        // "8" reaches as low as a digit does.
        OpenEditor e(QByteArray(4000, char(0x88)), 12, 20);
        ASSERT_TRUE(e.started);
        BinaryEditorState &s = e.s();
        s.ViewFont.setPointSize(points);
        e.reshape(12, 20);
        ASSERT_EQ(s.CharsInCol, 20);
        const int lineHeight = QFontMetrics(s.ViewFont).height();
        EXPECT_GE(s.HexRowH, lineHeight);
        EXPECT_GE(s.ChrRowH, lineHeight);
        for (const char *name : {"picHexDisp", "picChrDisp"}) {
            SCOPED_TRACE(name);
            auto *pane = e.child<PaneWidget>(name);
            ASSERT_NE(pane, nullptr);
            const QImage picture = pane->picture().convertToFormat(QImage::Format_RGB32);
            const int rowHeight = QLatin1String(name) == QLatin1String("picHexDisp") ? s.HexRowH : s.ChrRowH;
            // The last row's band: its ink is there, and ends above the
            // pane's bottom edge with a free line between.
            const int lastRowTop = (s.CharsInCol - 1) * rowHeight;
            const int lowest = lowestInk(picture);
            EXPECT_GT(lowest, lastRowTop) << "no ink in the last row";
            EXPECT_LT(lowest, picture.height() - 2) << "the last row runs into the bottom edge of " << picture.height();
            EXPECT_GE(picture.height(), s.CharsInCol * lineHeight + 2);
        }
        EXPECT_TRUE(e.window.close());
    }
}
