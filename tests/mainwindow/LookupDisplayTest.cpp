// The lookup toolbox in the real main window: the background picture's
// placements on the drawn list, the chooser without an "HTML" language and
// the position kept from one load to the next.
#include "LookupToolboxFixture.h"
#include "NonRegularFiles.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

using namespace Dalvex;

namespace {

class LookupBackground : public LookupToolboxTest
{
protected:
    // An 8 x 8 picture whose top left quarter is red and the rest clear, so
    // the black background shows around it (and between its tiles).
    QMap<QString, QByteArray> lookupFiles() const override
    {
        // 8 x 8 with ARGB32, so the clear part lets the black background show through.
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(0, 0, 4, 4, Qt::red);
        QDir().mkpath(TestSupport::path(QStringLiteral("program/lookup/images")));
        const QString path = TestSupport::path(QStringLiteral("program/lookup/images/back.png"));
        // The files below name this absolute path, so the picture is read from here whatever the
        // current folder.
        picture.save(path, "PNG");
        QMap<QString, QByteArray> files;
        // Six files, p0.luk to p5.luk; each one's /ppicalign equals its index, and its tab is
        // named P plus that index.
        for (int placement = 0; placement <= 5; ++placement) {
            files.insert(QStringLiteral("p%1.luk").arg(placement),
                         crlf({QStringLiteral("/pname=P%1").arg(placement), QStringLiteral("/plang=html"),
                               QStringLiteral("/pcolor=0"), QStringLiteral("/ppicture=") + path,
                               QStringLiteral("/ppicalign=%1").arg(placement)}));
        }
        return files;
    }
};

TEST_F(LookupBackground, ThePicturePlacementsOnTheDrawnList)
{
    lookup->show();
    // Makes the viewport far larger than the 8-pixel picture, so each placement puts it in a
    // distinct spot.
    lookup->resize(300, 400);
    choose(QStringLiteral("HTML"));
    ASSERT_EQ(tabCaptions(), (QStringList{QStringLiteral("P0"), QStringLiteral("P1"), QStringLiteral("P2"),
                                          QStringLiteral("P3"), QStringLiteral("P4"), QStringLiteral("P5")}));
    QWidget *viewport = lookup->lstTags()->viewport();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return viewport->isVisible() && viewport->width() > 40 && viewport->height() > 40; }));
    // With an 8-wide picture against the right edge it starts at `right`, and +1 samples its red
    // quarter. With a 280-wide viewport, right is 272, the picture covers 272 to 279, and x = 273
    // is red.
    const int right = viewport->width() - 8;
    const int bottom = viewport->height() - 8;
    // The centred picture starts at half of the spare width, using integer division; for right 272
    // it starts at 136, and the sample at 137 is red.
    const QPoint topLeft(1, 1), topRight(right + 1, 1), bottomLeft(1, bottom + 1), bottomRight(right + 1, bottom + 1),
        centre(right / 2 + 1, bottom / 2 + 1);
    const struct {
        int placement;
        QList<QPoint> red;
        QList<QPoint> black;
    } cases[] = {
        {0, {topLeft}, {topRight, bottomLeft, bottomRight, centre}},
        {1, {topRight}, {topLeft, bottomLeft, bottomRight, centre}},
        {2, {bottomLeft}, {topLeft, topRight, bottomRight, centre}},
        {3, {bottomRight}, {topLeft, topRight, bottomLeft, centre}},
        {4, {centre}, {topLeft, topRight, bottomLeft, bottomRight}},
        // Tiled: the picture's red quarter in every tile, black between.
        {5, {topLeft, QPoint(9, 1), QPoint(1, 9), QPoint(17, 17)}, {QPoint(5, 5), QPoint(13, 1), QPoint(1, 13)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.placement);
        // Tabs count from 1, so placement 0 (tab P0) is tab 1.
        lookup->tbFiles()->select(c.placement + 1);
        // With no entries, nothing is drawn over the background.
        ASSERT_EQ(lookup->lstTags()->topLevelItemCount(), 0);
        const QImage shot = viewport->grab().toImage();
        // The grab is sized in device pixels, so the shot must be the viewport's size times its
        // pixel ratio.
        ASSERT_EQ(shot.size(), viewport->size() * shot.devicePixelRatio());
        for (const QPoint &at : c.red)
            EXPECT_EQ(shot.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
        for (const QPoint &at : c.black)
            EXPECT_EQ(shot.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
    }
}

// Writes only Perl, CSS and SQL language files, so no HTML language exists for the chooser to
// pick.
class LookupWithoutHtml : public LookupToolboxTest
{
protected:
    void writeLanguages() override
    {
        for (const char *name : {"Perl", "CSS", "SQL"}) {
            // Each file gives the name, that name in lower case as its extension ("Perl" gives
            // "perl"), and one keyword.
            TestSupport::writeFile(QStringLiteral("program/language/%1.qel2").arg(QLatin1String(name)),
                                   QStringLiteral("Name=%1\r\nFile Extensions=%2\r\nKeywords=x\r\n")
                                       .arg(QLatin1String(name), QString::fromLatin1(name).toLower())
                                       .toUtf8());
        }
    }
};

TEST_F(LookupWithoutHtml, TheFirstLanguageIsChosen)
{
    // At least three; other entries may also be present.
    ASSERT_GE(lookup->cmbTags()->count(), 3);
    EXPECT_FALSE(lookup->cmbTags()->findText(QStringLiteral("HTML")) >= 0);
    EXPECT_EQ(lookup->cmbTags()->currentIndex(), 0);
    // CSS is expected at index 0 although Perl is written first, so the chooser's order does not
    // follow the order the files were written.
    EXPECT_EQ(lookup->cmbTags()->currentText(), QStringLiteral("CSS"));
}

class LookupReload : public LookupToolboxTest
{
protected:
    QMap<QString, QByteArray> lookupFiles() const override
    {
        // One lookup file, for CSS, whose single tab is named "Sheets".
        return {{QStringLiteral("css.luk"),
                 crlf({QStringLiteral("/pname=Sheets"), QStringLiteral("/plang=css"), QStringLiteral("color: red;")})}};
    }
};

TEST_F(LookupReload, TheNextLoadRestoresThePositionTheUnloadStored)
{
    choose(QStringLiteral("CSS"));
    const int position = lookup->cmbTags()->currentIndex();
    ASSERT_NE(lookup->cmbTags()->itemText(position), QStringLiteral("HTML"));
    // The unload stores the chosen position; finding no frmLookup afterwards shows the next one is
    // built from scratch.
    Forms::unload(lookup);
    lookup = nullptr;
    ASSERT_EQ(Forms::find(QStringLiteral("frmLookup")), nullptr);

    // The toolbox as the main window makes it.
    std::unique_ptr<QWidget> pane(new frmLookup(*main));
    auto *again = qobject_cast<frmLookup *>(pane.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->cmbTags()->currentIndex(), position);
    EXPECT_EQ(again->cmbTags()->currentText(), QStringLiteral("CSS"));
    // Tab 1 being "Sheets" shows the restored CSS choice also loaded that language's lookup file.
    EXPECT_EQ(again->tbFiles()->caption(1), QStringLiteral("Sheets"));
}

} // namespace

namespace {

// A lookup file whose background picture is a FIFO, and one whose entry's
// icon is a FIFO (named directly and through a link).
class LookupFifoPictures : public LookupToolboxTest
{
protected:
    // p1 names a FIFO as its picture, p2 as its quoted icon, and p3 names linked.png, a link to
    // another FIFO, as both.
    QMap<QString, QByteArray> lookupFiles() const override
    {
        return {{QStringLiteral("p1.luk"),
                 crlf({QStringLiteral("/pname=Background"), QStringLiteral("/plang=html"),
                       QStringLiteral("/ppicture=") + fifo(QStringLiteral("back.png")), QStringLiteral("/b First"),
                       QStringLiteral("one"), QStringLiteral("/end")})},
                {QStringLiteral("p2.luk"),
                 crlf({QStringLiteral("/pname=Icon"), QStringLiteral("/plang=html"),
                       QStringLiteral("/picon=\"") + fifo(QStringLiteral("icon.png")) + QLatin1Char('"'),
                       QStringLiteral("/b Second"), QStringLiteral("two"), QStringLiteral("/end")})},
                {QStringLiteral("p3.luk"),
                 crlf({QStringLiteral("/pname=Linked"), QStringLiteral("/plang=html"),
                       QStringLiteral("/ppicture=") + fifo(QStringLiteral("linked.png")),
                       QStringLiteral("/picon=") + fifo(QStringLiteral("linked.png")), QStringLiteral("/b Third"),
                       QStringLiteral("three"), QStringLiteral("/end")})}};
    }
    static QString fifo(const QString &name) { return TestSupport::path(QStringLiteral("pictures/") + name); }
};

// Choosing each tab reads its pictures: a FIFO in a picture's place is no
// picture, never waited for; the entries show and the window goes on.
TEST_F(LookupFifoPictures, AFifoNamedAsAPictureOrAnIconIsPassedOver)
{
    for (const char *name : {"back.png", "icon.png", "far.png"})
        ASSERT_TRUE(NonRegularFiles::makeFifo(fifo(QString::fromLatin1(name))));
    // linked.png is a symbolic link to far.png, so that case reaches a FIFO only by following the
    // link.
    ASSERT_TRUE(QFile::link(fifo(QStringLiteral("far.png")), fifo(QStringLiteral("linked.png"))));
    std::vector<std::unique_ptr<NonRegularFiles::FifoRelease>> releases;
    for (const char *name : {"back.png", "icon.png", "far.png"})
        releases.push_back(
            std::make_unique<NonRegularFiles::FifoRelease>(fifo(QString::fromLatin1(name)), std::chrono::seconds(20)));
    QElapsedTimer took;
    took.start();
    lookup->show();
    choose(QStringLiteral("HTML"));
    ASSERT_EQ(tabCaptions(),
              (QStringList{QStringLiteral("Background"), QStringLiteral("Icon"), QStringLiteral("Linked")}));
    const struct {
        int tab;
        const char *entry;
    } cases[] = {{1, "  First"}, {2, "  Second"}, {3, "  Third"}, {1, "  First"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        lookup->tbFiles()->select(c.tab);
        EXPECT_EQ(entryTexts(), QStringList{QString::fromLatin1(c.entry)});
    }
    // The 15-second bound lies below the 20-second releases, so a read blocked on a FIFO fails it.
    EXPECT_LT(took.elapsed(), 15000);
    for (const auto &release : releases)
        EXPECT_FALSE(release->released()) << "the window waited on a FIFO";
}

} // namespace
