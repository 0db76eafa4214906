// The picture viewer as the editor runs it: every opened file is offered to
// it first, pictures show fitted to its window, zoom in steps or to the zoom
// menu's percentages, and its buttons sit in the bottom right corner.
#include "PictureViewerFixture.h"

#include "DocumentRecorders.h"
#include "LargePictures.h"

#include <QPointer>
#include <QToolButton>
#include <QWindow>

namespace {

// A 1 x 1 GIF: Qt reads the format but does not write it.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

// The viewer's title after a successful ShowImage is this prefix followed by the path exactly as
// it was passed, with no shortening.
const QString kCaptionPrefix = QStringLiteral("Quorbel Picture Viewer - ");

// Records whether the main window was enabled when the viewer showed.
class ShowWatcher : public QObject
{
public:
    // Keeps only the pointer to the main window; the one watcher lives on the first test's stack
    // while it filters the viewer.
    explicit ShowWatcher(QWidget *mainWindow) : m_main(mainWindow) {}
    // One entry per Show event the filtered object receives, in arrival order; only the first
    // entry is checked.
    QList<bool> mainEnabledAtShow;

protected:
    // Returns false, so the Show event still reaches the viewer and recording never changes how it
    // shows.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            mainEnabledAtShow << m_main->isEnabled();
        return false;
    }

private:
    QWidget *m_main;
};

// frmPic::load returns the same window for every call while that window stays loaded. Before any
// ShowImage it has the title "Image" and is hidden.
TEST_F(PictureViewerTest, TheBinaryRasterFormatsShowWithTheFileInTheCaption)
{
    frmPic *first = frmPic::load(main);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Image"));
    EXPECT_FALSE(first->isVisible());
    // A window of its own above the main window: no document window, no tab.
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->parentWidget(), main);
    // Installed before the first ShowImage, so the first Show the watcher records is the viewer's
    // first appearance.
    ShowWatcher watcher(main);
    first->installEventFilter(&watcher);

    // Five raster formats plus a picture saved under a .txt name. That last one must show, so the
    // viewer accepts a file by its content rather than by its ending.
    const QString pictures[] = {
        picture(QStringLiteral("shot.png"), {40, 30}),
        picture(QStringLiteral("photo.jpg"), {40, 30}, "jpeg"),
        TestSupport::writeFile(QStringLiteral("anim.gif"), kGif),
        picture(QStringLiteral("plain.bmp"), {40, 30}, "bmp"),
        picture(QStringLiteral("app.ico"), {32, 32}, "ico"),
        picture(QStringLiteral("renamed.txt"), {40, 30}),
    };
    // All six paths go into the one viewer in turn. Each must replace the shown file and title and
    // leave the main window enabled.
    for (const QString &path : pictures) {
        frmPic *window = frmPic::load(main);
        EXPECT_EQ(window, first);
        EXPECT_TRUE(window->ShowImage(path)) << path.toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), kCaptionPrefix + path);
        EXPECT_EQ(window->PicFileName(), path);
        EXPECT_TRUE(window->imgMain()->hasPicture());
        EXPECT_TRUE(main->isEnabled());
    }
    // Disabled while the viewer made itself ready, enabled again after.
    ASSERT_FALSE(watcher.mainEnabledAtShow.isEmpty());
    // Only the first Show matters: the main window was disabled at that moment. The check inside
    // the loop shows it is enabled again once ShowImage returns.
    EXPECT_FALSE(watcher.mainEnabledAtShow.first());
    // The viewer's native window is transient for the main window's, so it stays a top-level
    // window above it. The next two checks confirm it made no MDI child and no tab.
    EXPECT_EQ(first->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 0);
    EXPECT_EQ(main->tbFiles()->count(), 0);
}

TEST_F(PictureViewerTest, WhatIsNoPictureIsRefusedAndClosesTheViewer)
{
    const QString shown = picture(QStringLiteral("shown.png"), {40, 30});
    // The bytes of a 200 x 200 PNG. Half of them give a file that starts like a PNG but whose data
    // ends early.
    const QByteArray png = TestSupport::readFile(picture(QStringLiteral("whole.png"), {200, 200}));
    const QString refused[] = {
        TestSupport::writeFile(QStringLiteral("drawing.svg"),
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>\n"),
        picture(QStringLiteral("icon.xpm"), {8, 8}, "xpm"),
        picture(QStringLiteral("mask.xbm"), {8, 8}, "xbm"),
        TestSupport::writeFile(QStringLiteral("colours.ppm"), "P3 2 2 255\n255 0 0 0 255 0\n0 0 255 9 9 9\n"),
        TestSupport::writeFile(QStringLiteral("main.c"), "int main(void) { return 0; }\n"),
        TestSupport::writeFile(QStringLiteral("empty.png"), ""),
        TestSupport::writeFile(QStringLiteral("half.png"), png.left(png.size() / 2)),
    };
    for (const QString &path : refused) {
        // Once into a viewer that is loaded and hidden, once into one that
        // shows a picture: neither shows afterwards.
        for (bool showing : {false, true}) {
            // A QPointer, because a refusal unloads and deletes the viewer; a raw pointer would be
            // left dangling.
            QPointer<frmPic> window = frmPic::load(main);
            if (showing) {
                ASSERT_TRUE(window->ShowImage(shown));
            }
            EXPECT_FALSE(window->ShowImage(path)) << path.toStdString();
            EXPECT_TRUE(main->isEnabled());
            // Right after the refusal, the window may already be deleted, or it may still exist
            // but be hidden.
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << path.toStdString();
            // viewer() already returns null even while the deletion is still pending. The wait
            // below lets the deletion finish, so the next round's load makes a fresh viewer.
            EXPECT_EQ(viewer(), nullptr) << "the refusing viewer unloads";
            EXPECT_TRUE(TestSupport::waitUntil([&] { return window.isNull(); }));
        }
    }
}

TEST_F(PictureViewerTest, OpenedFilesGoToTheViewerFirstAndPicturesBecomeNoDocuments)
{
    // Records the files the main window reports as recent; a picture shown in the viewer must add
    // nothing to it.
    RecentFilesPane output(*main);

    // No viewer loaded yet: the picture's content makes one.
    const QString shot = picture(QStringLiteral("shot.png"), {40, 30});
    // The name is set again before each call, so every call starts from the file's own path.
    QString name = shot;
    EXPECT_TRUE(OpenDocumentFile(main, name));
    expectInViewerOnly(shot);
    EXPECT_TRUE(output.recent().isEmpty());
    EXPECT_TRUE(main->isEnabled());

    // A text file closes the viewer and opens as a document.
    const QString notes = file(QStringLiteral("notes.txt"));
    // Kept so the viewer's state can be checked after the text file has made it close.
    QPointer<frmPic> shownIn = viewer();
    name = notes;
    EXPECT_TRUE(OpenDocumentFile(main, name));
    // The main window takes over from the closed viewer, with the document.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return activeDocument() != nullptr; }));
    ASSERT_NE(activeDocument(), nullptr);
    EXPECT_EQ(activeDocument()->Filename, notes);
    // Only the text document counts; the earlier picture made no window of its own.
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(output.recent(), QStringList{notes});
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(shownIn.isNull() || !shownIn->isVisible());
    // A file whose first bytes announce no picture makes no viewer.
    ASSERT_NE(open(file(QStringLiteral("other.txt"))), nullptr);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(windowCount(), 2);
}

// A picture that needs 137 MB decoded is under the 256 MB a picture may
// need: opened, it shows in the viewer, not as a document of its bytes.
TEST_F(PictureViewerTest, ALargePictureUnderTheDecodedLimitShowsInTheViewer)
{
    // 6000 × 6000 pixels at 4 bytes each come to 144,000,000 bytes. Counted in units of 1,048,576
    // bytes, that is about 137.
    const QString large = TestSupport::writeFile(QStringLiteral("large.png"),
                                                 LargePictures::solidPng({6000, 6000}, QColor(0xd0, 0x40, 0x80)));
    QString name = large;
    EXPECT_TRUE(OpenDocumentFile(main, name));
    expectInViewerOnly(large);
    frmPic *window = viewer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->imgMain()->picture().size(), QSize(6000, 6000));
    // Checking the bottom-right pixel shows the whole picture was decoded, not just its first
    // rows.
    EXPECT_EQ(window->imgMain()->picture().pixel(5999, 5999), qRgb(0xd0, 0x40, 0x80));
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(PictureViewerTest, AfterCloseAllWindowsTheNextPictureShowsInANewViewer)
{
    const QString shot = picture(QStringLiteral("shot.png"), {40, 30});
    QString name = shot;
    ASSERT_TRUE(OpenDocumentFile(main, name));
    QPointer<frmPic> before = viewer();
    ASSERT_NE(before, nullptr);
    // Closing all windows also unloads the viewer. viewer() is null at once, while the object
    // itself is deleted later.
    EXPECT_TRUE(main->Close_All_Windows().toBool());
    EXPECT_EQ(viewer(), nullptr);
    // Waiting for the deletion ensures the next open cannot find the old viewer and must create a
    // new one.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return before.isNull(); }));

    name = shot;
    EXPECT_TRUE(OpenDocumentFile(main, name));
    expectInViewerOnly(shot);
}

// Each side is clamped to the view on its own, so the aspect ratio is not kept. For example, 900 x
// 100 in a 600 x 400 view becomes 600 x 100, and Stretch is true exactly when the fitted size
// differs from the natural one.
TEST_F(PictureViewerTest, FittingHandlesEachSideOnItsOwnAndCentresThePicture)
{
    const QSize view(600, 400);
    struct Case {
        const char *what;
        QSize natural;
        // Given in pixels. Width and Height are compared after conversion to twips at the window's
        // DPI, while size() is compared directly.
        QSize fitted; // pixels
        bool stretch;
    } cases[] = {
        {"smaller on both sides", {200, 100}, {200, 100}, false},
        {"only wider", {900, 100}, {600, 100}, true},
        {"only taller", {100, 700}, {100, 400}, true},
        {"larger on both sides", {900, 700}, {600, 400}, true},
    };
    for (const Case &c : cases) {
        frmPic *window = show(picture(QStringLiteral("fit.png"), c.natural), view);
        PictureImage *image = window->imgMain();
        const double W = twips(window, view.width());
        const double H = twips(window, view.height());
        EXPECT_DOUBLE_EQ(window->viewWidth(), W) << c.what;
        EXPECT_DOUBLE_EQ(window->viewHeight(), H) << c.what;
        EXPECT_DOUBLE_EQ(image->Width(), twips(window, c.fitted.width())) << c.what;
        EXPECT_DOUBLE_EQ(image->Height(), twips(window, c.fitted.height())) << c.what;
        EXPECT_EQ(image->Stretch(), c.stretch) << c.what;
        // The image is centred in twips. For "only wider", 600 x 100 pixels in 600 x 400 gives a
        // left of 0 and a top of 150 pixels.
        EXPECT_DOUBLE_EQ(image->Left(), W / 2 - image->Width() / 2) << c.what;
        EXPECT_DOUBLE_EQ(image->Top(), H / 2 - image->Height() / 2) << c.what;
        EXPECT_EQ(image->size(), c.fitted) << c.what;
        EXPECT_TRUE(image->isVisible()) << c.what;
    }
}

// A Zoom Out multiplies the size by 0.9 and a Zoom In by 1.1, so each step starts from the current
// size.
TEST_F(PictureViewerTest, ZoomStepsCompoundAndTheMenuGivesShareOfTheNaturalSize)
{
    frmPic *window = show(picture(QStringLiteral("zoom.png"), {300, 200}));
    PictureImage *image = window->imgMain();
    const double width = image->Width();
    const double height = image->Height();
    window->cmdSizeDown()->click();
    window->cmdSizeDown()->click();
    // Two Zoom Outs give 0.9 × 0.9 = 0.81 of the first shown size.
    EXPECT_DOUBLE_EQ(image->Width(), width * 0.81);
    EXPECT_DOUBLE_EQ(image->Height(), height * 0.81);
    EXPECT_TRUE(image->Stretch());
    // Fit returns to the first shown size. A Zoom Out and then a Zoom In give 0.9 × 1.1 = 0.99,
    // not the size that came before.
    window->cmdFit()->click();
    window->cmdSizeDown()->click();
    window->cmdSizeUp()->click();
    EXPECT_DOUBLE_EQ(image->Width(), width * 0.99);
    EXPECT_DOUBLE_EQ(image->Height(), height * 0.99);

    // Menu index i sets percentages[i] of the first shown size. For a 300 px wide picture, index 4
    // gives 600 px.
    const int percentages[] = {25, 50, 75, 100, 200, 300, 500};
    for (int index = 0; index < 7; ++index) {
        // A Zoom In first gives each menu item a different starting size. The result shows the
        // menu sets a share of the picture's size rather than scaling the current zoom.
        window->cmdSizeUp()->click(); // whatever the zoom before
        QAction *item = main->menuElement(QStringLiteral("mnuZ"), index);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_DOUBLE_EQ(image->Width(), width * percentages[index] / 100) << index;
        EXPECT_DOUBLE_EQ(image->Height(), height * percentages[index] / 100) << index;
        // Every menu zoom centres the picture again against the view width.
        EXPECT_DOUBLE_EQ(image->Left(), window->viewWidth() / 2 - image->Width() / 2) << index;
    }

    // A double-click around the picture shows it at its natural size.
    mouse(window->picMain(), QEvent::MouseButtonDblClick, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    // After the 500 % item, the double-click brings the picture back to its first shown size.
    EXPECT_DOUBLE_EQ(image->Width(), width);
    EXPECT_DOUBLE_EQ(image->Height(), height);
}

TEST_F(PictureViewerTest, FitReadsTheFileAgainAndAResizeKeepsTheSizeButCentresAgain)
{
    const QString path = picture(QStringLiteral("changing.png"), {300, 200});
    frmPic *window = show(path);
    PictureImage *image = window->imgMain();
    main->menuElement(QStringLiteral("mnuZ"), 4)->trigger(); // 200 %
    // Rewrites the same file while it is shown. The viewer keeps its old picture until Fit reads
    // the file again.
    picture(QStringLiteral("changing.png"), {150, 100}, "png", Qt::blue);
    window->cmdFit()->click();
    EXPECT_EQ(image->picture().size(), QSize(150, 100));
    EXPECT_EQ(image->picture().pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_DOUBLE_EQ(image->Width(), twips(window, 150));
    // 150 x 100 fits the view, so after Fit the picture is shown unstretched at its new natural
    // size.
    EXPECT_FALSE(image->Stretch());

    // Dragged off centre, then the window is resized.
    main->menuElement(QStringLiteral("mnuZ"), 6)->trigger(); // 500 %: 750 x 500
    // The assert below guards the drag: had the picture stayed centred, the recentring check after
    // the resize would prove nothing.
    drag(window, QPoint(300, 200), QPoint(-40, -30));
    ASSERT_NE(image->Left(), window->viewWidth() / 2 - image->Width() / 2);
    const double width = image->Width();
    const double height = image->Height();
    window->resize(500, 380);
    // The new size reaches picMain only through the event loop, so the check waits for it before
    // reading positions.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->picMain()->size() == QSize(500, 380); }));
    EXPECT_DOUBLE_EQ(image->Width(), width);
    EXPECT_DOUBLE_EQ(image->Height(), height);
    // The zoomed size stays at 750 x 500 pixels, while Left and Top are worked out again from the
    // new view size.
    EXPECT_DOUBLE_EQ(image->Left(), window->viewWidth() / 2 - width / 2);
    EXPECT_DOUBLE_EQ(image->Top(), window->viewHeight() / 2 - height / 2);
}

TEST_F(PictureViewerTest, TheFiveButtonsSitInTheBottomRightCorner)
{
    // Two view sizes show that the buttons track the bottom and right edges instead of keeping
    // fixed positions.
    for (const QSize view : {QSize(600, 400), QSize(450, 330)}) {
        frmPic *window = show(picture(QStringLiteral("layout.png"), {40, 30}), view);
        const double W = window->viewWidth();
        const double H = window->viewHeight();
        struct Button {
            QToolButton *button;
            const char *tip;
            double width;
        } buttons[] = {
            {window->cmdEdit(), "Open In Associated Program", 405},
            {window->cmdFit(), "Fit To Screen", 405},
            {window->cmdSizeDown(), "Zoom Out", 390},
            {window->cmdActual(), "Custom Zoom", 390},
            {window->cmdSizeUp(), "Zoom In", 390},
        };
        // From the right edge leftwards: 100 twips from the edge, 100 apart.
        double right = W - 100;
        // Walks from Zoom In leftwards. With Zoom In 390 twips wide, its left is W − 490, Custom
        // Zoom's left is W − 980, Zoom Out's W − 1470, Fit's W − 1975 and Edit's W − 2480.
        for (int i = 4; i >= 0; --i) {
            const Button &b = buttons[i];
            const double left = right - b.width;
            // Every button is 375 twips tall and sits 100 twips above the bottom edge.
            const double top = H - 375 - 100;
            EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.tip));
            // The exact twips positions are kept as properties. The pixel geometry is then checked
            // separately against Twips::toPixels at each axis's DPI.
            EXPECT_DOUBLE_EQ(b.button->property("TwipsLeft").toDouble(), left) << b.tip;
            EXPECT_DOUBLE_EQ(b.button->property("TwipsTop").toDouble(), top) << b.tip;
            const int dpiX = window->logicalDpiX();
            const int dpiY = window->logicalDpiY();
            EXPECT_EQ(b.button->geometry(), QRect(Twips::toPixels(left, dpiX), Twips::toPixels(top, dpiY),
                                                  Twips::toPixels(b.width, dpiX), Twips::toPixels(375, dpiY)))
                << b.tip << " in " << view.width() << "x" << view.height();
            EXPECT_TRUE(b.button->isVisible()) << b.tip;
            right = left - 100;
        }
    }
}

TEST_F(PictureViewerTest, OpenInAssociatedProgramHandsTheFileToTheShell)
{
    // The space and the semicolon in the name test that the path arrives as one argument.
    const QString path = picture(QStringLiteral("my photo; 1.png"), {40, 30});
    frmPic *window = show(path);
    const QString record = TestSupport::path(QStringLiteral("opened.txt"));
    // The shell line writes its first argument, unchanged, into the record file, which the test
    // then compares with the path.
    StandInOpener opener("printf '%s' \"$1\" > '" + record.toUtf8() + "'");
    window->cmdEdit()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QString::fromUtf8(TestSupport::readFile(record)) == path; }));
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(record)), path);
    // Handing the file over must raise no dialog.
    EXPECT_EQ(TestSupport::dialogs().log(), QStringList());
}

TEST_F(PictureViewerTest, ZoomingInStopsAtTheSizeLimitWithoutACrash)
{
    // 4000 px at the 500 % item gives a width of 20000 px, the starting point checked below.
    frmPic *window = show(picture(QStringLiteral("large.png"), {4000, 3000}));
    PictureImage *image = window->imgMain();
    main->menuElement(QStringLiteral("mnuZ"), 6)->trigger();
    EXPECT_DOUBLE_EQ(image->Width(), twips(window, 20000));
    double last = image->Width();
    int grew = 0;
    // Sixty clicks, many more than the growth allows. A click past the limit must leave the size
    // as it is and not fail.
    for (int step = 0; step < 60; ++step) {
        window->cmdSizeUp()->click();
        if (image->Width() > last)
            ++grew;
        last = image->Width();
        // width() and height() are the widget's pixel sizes, as opposed to Width(), which is in
        // twips.
        EXPECT_LE(image->width(), int(PictureImage::kMaxSidePixels));
        EXPECT_LE(image->height(), int(PictureImage::kMaxSidePixels));
    }
    // 20000 px times 1.1 to the 41st power stays below a million; one more does not.
    EXPECT_EQ(grew, 41);
    double expected = twips(window, 20000);
    // Built click by click, with the same +10 % per step rather than one power, so the rounding
    // follows the repeated steps that EXPECT_DOUBLE_EQ compares.
    for (int step = 0; step < 41; ++step)
        expected += expected * 10 / 100;
    EXPECT_DOUBLE_EQ(image->Width(), expected);
    // Lets pending layout and paint events run. The picture must still be visible afterwards at
    // its largest size.
    QApplication::processEvents();
    EXPECT_TRUE(image->isVisible());
}

TEST_F(PictureViewerTest, TheZoomMenuWithoutAShownPictureDoesNothing)
{
    // Neither a loaded, empty viewer nor none at all.
    frmPic *window = frmPic::load(main);
    // Index 4 (200 %) on a loaded viewer that shows nothing leaves it hidden with a zero width.
    main->menuElement(QStringLiteral("mnuZ"), 4)->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_DOUBLE_EQ(window->imgMain()->Width(), 0);
    Forms::unload(window);
    // Calls the handler directly after the unload. It loads the viewer again, but with no picture
    // that viewer stays hidden and raises no dialog.
    main->mnuZ_Click(3);
    ASSERT_NE(viewer(), nullptr) << "the handler makes the viewer again";
    EXPECT_FALSE(viewer()->isVisible());
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

} // namespace
