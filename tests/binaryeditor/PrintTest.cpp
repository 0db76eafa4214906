/*
 * Checks that printing the shown page draws the panes as they appear and puts the result on paper
 * or into a PDF. composedPage gives the image the editor prints, built from the panes' pictures at
 * their places, and printPage draws such an image onto a paper image below a line with the file
 * name. The print, save, open and message boxes are answered by queued dialogs().expect answers,
 * except in the last test, where a real QPrintDialog is driven through RealDialogs.
 */
#include "EditorFixture.h"
#include "RealDialogs.h"

#include "binaryeditor/PagePrint.h"
#include "binaryeditor/PaneWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// The colours the tests look for: search hits, the Go To target and the edit cell's box.
const QColor kCyan(0, 255, 255), kYellow(255, 255, 0), kRed(255, 0, 0);

// Where a pane's inner point lands on the composed page.
QPoint onPage(PaneWidget *pane, int x, int y)
{
    return pane->pos() + QPoint(x, y);
}

} // namespace

TEST(PagePrint, CancelPrintsNothing)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    // Taken before, to show that the cancelled print leaves the pane unchanged.
    const QImage before = e.child<PaneWidget>("picHexDisp")->picture();
    dialogs().expect(QStringLiteral("print"), QStringLiteral("Cancel"));
    e.window.action(QStringLiteral("mnuFilePrint"))->trigger();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    // The print dialog was asked, and nothing came after it.
    ASSERT_FALSE(dialogs().log().isEmpty());
    // The exact log line written for the print box answered with Cancel.
    EXPECT_EQ(dialogs().log().last(), QStringLiteral("print | title=Print | answer=Cancel"));
    EXPECT_EQ(e.child<PaneWidget>("picHexDisp")->picture(), before);
}

TEST(PagePrint, ComposedPageHoldsThePanesAsShown)
{
    OpenEditor e(countingBytes(600));
    ASSERT_TRUE(e.started);
    const BinaryEditorState &s = e.s();
    auto *hex = e.child<PaneWidget>("picHexDisp");
    auto *chr = e.child<PaneWidget>("picChrDisp");
    auto *offsets = e.child<PaneWidget>("picOffSet1");

    // A search hit in cyan.
    e.window.setSearchHex(true);
    // With counting bytes, the hex string 0203 matches the bytes at 0-based offsets 2 and 3, the
    // third and fourth cells of the first row.
    e.window.setSearchText(QStringLiteral("0203"));
    e.window.cmdSearchOrFindNext_Click();
    QImage page = e.window.composedPage();
    // A hex cell's first pixel is at 1 + column * HexCellW, past the pane's border; the character
    // pane is read from 0.
    EXPECT_EQ(page.pixelColor(onPage(hex, 1 + 2 * s.HexCellW, 1)), kCyan);
    EXPECT_EQ(page.pixelColor(onPage(chr, 2 * s.ChrCellW, 0)), kCyan);
    // The offsets pane is copied as it is.
    EXPECT_EQ(page.pixelColor(onPage(offsets, 0, 0)), offsets->picture().pixelColor(0, 0));

    // A Go To target in yellow.
    dialogs().expect(QStringLiteral("input"), QStringLiteral("4"), QStringLiteral("Byte Number"));
    e.window.mnuSearchGoTo_Click();
    page = e.window.composedPage();
    EXPECT_EQ(page.pixelColor(onPage(hex, 1 + 4 * s.HexCellW, 1)), kYellow);

    // The edit cell: red box, the stored value (a typed one is not printed).
    e.enterEditMode();
    e.type(QStringLiteral("FF"));
    const QImage storedPage = e.window.composedPage();
    // Cell 0 of the hex pane carries the edit box.
    EXPECT_EQ(storedPage.pixelColor(onPage(hex, 1, 1)), kRed);
    // The composed page equals the panes' pictures, whatever the cell shows.
    const QRect inner(QPoint(0, 0), hex->size() - QSize(2, 2));
    EXPECT_EQ(storedPage.copy(QRect(hex->pos(), inner.size())), hex->picture().copy(inner));
    e.window.imgEdit_Click();

    // The last, short page exactly as shown.
    e.window.ShowLastPage();
    page = e.window.composedPage();
    const QRect chrInner(QPoint(0, 0), chr->size());
    // Here the whole character pane matches, not just an inner part.
    EXPECT_EQ(page.copy(QRect(chr->pos(), chrInner.size())), chr->picture().copy(chrInner));
}

TEST(PagePrint, NameLineAndPagePlaces)
{
    // At 100 dots an inch, 1 inch is 100 dots, which keeps the figures plain.
    QImage paper(1000, 1400, QImage::Format_RGB32);
    paper.fill(Qt::white);
    paper.setDotsPerMeterX(int(std::lround(100 / 0.0254))); // 100 dots an inch
    paper.setDotsPerMeterY(int(std::lround(100 / 0.0254)));
    QImage page(96, 48, QImage::Format_RGB32);
    page.fill(Qt::blue);
    // 96 by 48 screen pixels at 96 dpi make 1 by 0.5 inch, so 100 by 50 dots starting at (100,
    // 200).
    ASSERT_TRUE(BinEditor::printPage(paper, page, QStringLiteral("/tmp/some file.bin"), 96, 96));
    // The page at 1 by 2 inches, at its size on a 96 dpi screen: 1 by 0.5 inch.
    EXPECT_EQ(paper.pixelColor(101, 201), QColor(Qt::blue));
    // (198, 248) lies just inside the page's last dots, 199 and 249.
    EXPECT_EQ(paper.pixelColor(198, 248), QColor(Qt::blue));
    // Just left of, above and right of the page stay white.
    EXPECT_EQ(paper.pixelColor(99, 201), QColor(Qt::white));
    EXPECT_EQ(paper.pixelColor(101, 199), QColor(Qt::white));
    EXPECT_EQ(paper.pixelColor(202, 201), QColor(Qt::white));
    // The name line's ink lies from 1 inch down and right, above the page.
    int top = paper.height(), left = paper.width();
    // Scan the first 2 inches, above the page, for the topmost and leftmost ink.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < paper.width(); ++x)
            if (paper.pixelColor(x, y) != QColor(Qt::white)) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    EXPECT_GE(top, 100);
    EXPECT_LT(top, 130);
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 110);
}

TEST(PagePrint, PrintsTheOpenFilesPathToOnePdfPage)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    // A save to another name makes that file the open one; a cancelled open
    // leaves it so.
    const QString other = TestSupport::path(QStringLiteral("elsewhere.bin"));
    dialogs().expect(QStringLiteral("save"), other);
    e.window.cmdSave_Click();
    dialogs().expect(QStringLiteral("open"), QStringLiteral("<cancel>"));
    e.window.cmdFileOpen_Click();
    const QString pdf = TestSupport::path(QStringLiteral("page.pdf"));
    dialogs().expect(QStringLiteral("print"), QStringLiteral("pdf ") + pdf);
    e.child<QToolButton>("cmdPrintPage")->click();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counting /Type /Page followed by a newline, return or space leaves out /Type /Pages, so
    // exactly one page object is expected.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    EXPECT_EQ(e.s().OpenFilePath, other);
}

TEST(PagePrint, AJobThatCannotStartIsReported)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    // A PDF path in a folder that does not exist, so the job cannot start.
    dialogs().expect(QStringLiteral("print"),
                     QStringLiteral("pdf ") + TestSupport::path(QStringLiteral("no/such/folder/page.pdf")));
    // The expected report names the handler and a printer error.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                     QStringLiteral("cmdPrintPage_Click\r\n482     Printer error"));
    e.window.cmdPrintPage_Click();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    // The report carries the program's title.
    EXPECT_TRUE(dialogs().log().last().contains(QStringLiteral("title=Quorbel BinEditor")));
}

TEST(PagePrint, WithoutAPrinterTheRealDialogPrintsToAPdfFile)
{
    OpenEditor e(countingBytes(100));
    ASSERT_TRUE(e.started);
    e.window.show();
    const QString pdf = TestSupport::path(QStringLiteral("out/page.pdf"));
    // Create the folder first, so the job can write there.
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    QStringList choices;
    RealDialogs real;
    real.then([&](QWidget &window) {
        auto *dialog = qobject_cast<QPrintDialog *>(&window);
        // Looked up by object name; a window without them makes the step return false.
        auto *printers = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
        auto *file = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
        if (!printers || !file)
            return false;
        for (int i = 0; i < printers->count(); ++i)
            choices << printers->itemText(i);
        // Pick the entry whose name contains PDF, so the page is printed to the file named below.
        const int toFile = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
        if (toFile >= 0)
            printers->setCurrentIndex(toFile);
        file->setText(pdf);
        // Accepted on the next event loop turn, after the step returns and while the dialog runs
        // modally.
        QTimer::singleShot(0, dialog, &QDialog::accept);
        return true;
    });
    e.child<QToolButton>("cmdPrintPage")->click();
    EXPECT_EQ(real.stepsLeft(), 0);
    EXPECT_TRUE(real.unexpected().isEmpty()) << real.unexpected().join(QLatin1Char('|')).toStdString();
    // Exactly one of the printer choices offers PDF.
    EXPECT_TRUE(choices.filter(QStringLiteral("PDF")).size() == 1) << choices.join(QLatin1Char('|')).toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
}
