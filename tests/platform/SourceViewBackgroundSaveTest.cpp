// The bytes a save writes for every encoding, and the copy written a slice at
// a time between the window's events while the text is being edited.
#include "SourceViewFixtures.h"

#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include "platform/sourceview/SourceViewBackgroundSave.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <functional>

using namespace SourceViewFixtures;

namespace {

struct SavedBytesCase {
    const char *name;
    QByteArray file;
    long editAt; // -1: the text is saved as loaded
    QByteArray typed;
    QByteArray expected;
    TextCodec::Encoding encoding; // the file's after the save
};

std::ostream &operator<<(std::ostream &out, const SavedBytesCase &c)
{
    return out << c.name;
}

// Writes a copy in the background and waits for its end; whether it was written.
bool copyInBackground(SourceView &view, const QString &path, int sliceMs = SourceViewBackgroundSave::kSliceMs)
{
    SourceViewBackgroundSave copy(view, path);
    copy.setSliceMs(sliceMs);
    std::optional<bool> written;
    QObject::connect(&copy, &SourceViewBackgroundSave::finished, [&](bool ok) { written = ok; });
    if (!copy.start())
        return false;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return written.has_value(); }, TestSupport::kProgramCeilingMs));
    return written.value_or(false);
}

// Tells of every timer event the program delivers, with its receiver.
class TimerEventRecorder : public QObject
{
public:
    explicit TimerEventRecorder(std::function<void(QObject *)> record) : m_record(std::move(record))
    {
        qApp->installEventFilter(this);
    }
    ~TimerEventRecorder() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            m_record(receiver);
        return false;
    }

private:
    std::function<void(QObject *)> m_record;
};

class SavedBytesTest : public SourceViewTest, public testing::WithParamInterface<SavedBytesCase>
{};

TEST_P(SavedBytesTest, EverySaveWritesTheTextInTheFilesEncoding)
{
    const SavedBytesCase &c = GetParam();
    const QString path = TestSupport::writeFile(QStringLiteral("doc.txt"), c.file);
    SourceView view;
    ASSERT_TRUE(view.OpenFile(path)) << view.LastError().toStdString();
    if (c.editAt >= 0) {
        view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, c.editAt, c.editAt);
        view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, c.typed.size(), c.typed.constData());
    }
    // The autosave copies first: they leave the file's encoding as it was,
    // and read back as the text in it.
    const TextCodec::Encoding opened = view.fileEncoding();
    const QString copy = TestSupport::path(QStringLiteral("doc.txt.auto"));
    ASSERT_TRUE(view.SaveFile(copy, false)) << view.LastError().toStdString();
    EXPECT_TRUE(SourceViewFixtures::copyHoldsTextOf(copy, view)) << "autosave copy";
    ASSERT_TRUE(copyInBackground(view, copy));
    EXPECT_TRUE(SourceViewFixtures::copyHoldsTextOf(copy, view)) << "copy in the background";
    ASSERT_TRUE(copyInBackground(view, copy, 0));
    EXPECT_TRUE(SourceViewFixtures::copyHoldsTextOf(copy, view)) << "copy in the background, a block a slice";
    EXPECT_EQ(view.fileEncoding(), opened);

    ASSERT_TRUE(view.SaveFile(path, true)) << view.LastError().toStdString();
    EXPECT_TRUE(TestSupport::readFile(path) == c.expected) << "save";
    EXPECT_EQ(view.fileEncoding(), c.encoding);
    EXPECT_FALSE(view.IsModified());
}

const QByteArray kBom("\xef\xbb\xbf");
constexpr long kSlice = long(SourceViewBackgroundSave::kSliceBlock);
constexpr long kBlock = long(SourceView::kFileBlock);

const SavedBytesCase kSavedBytes[] = {
    {"Utf8Lf", "a\nb\n", 2, "x", "a\nxb\n", TextCodec::Encoding::Utf8},
    {"Utf8WithBomCrLf", kBom + "a\r\nb", 0, "\xc3\xa9",
     kBom
         + "\xc3\xa9"
           "a\r\nb",
     TextCodec::Encoding::Utf8WithBom},
    {"CrLineEnds", "a\rb\rc", 1, "\r", "a\r\rb\rc", TextCodec::Encoding::Utf8},
    {"MixedLineEndsUnedited", "a\r\nb\nc\rd", -1, "", "a\r\nb\nc\rd", TextCodec::Encoding::Utf8},
    {"Empty", "", -1, "", "", TextCodec::Encoding::Utf8},
    {"OnlyABom", kBom, -1, "", kBom, TextCodec::Encoding::Utf8WithBom},
    {"NulBytes", QByteArray("a\0b\n", 4), 1, "z", QByteArray("az\0b\n", 5), TextCodec::Encoding::Utf8},
    {"Windows1252CrLf", "caf\xe9\r\n", 0, "\xc3\xbc",
     "\xfc"
     "caf\xe9\r\n",
     TextCodec::Encoding::Windows1252},
    {"Windows1252GainingOtherCharacters", "caf\xe9\r", 6, "\xe4\xb8\xad", "caf\xc3\xa9\r\xe4\xb8\xad",
     TextCodec::Encoding::Utf8},
    // A character of the code page whose UTF-8 stands across the end of a block.
    {"Windows1252AcrossASliceBlock", QByteArray(kSlice - 1, 'a') + "\xe9\r\n", -1, "",
     QByteArray(kSlice - 1, 'a') + "\xe9\r\n", TextCodec::Encoding::Windows1252},
    {"Windows1252AcrossAFileBlock", QByteArray(kBlock - 1, 'a') + "\xe9\xe8\r\n", -1, "",
     QByteArray(kBlock - 1, 'a') + "\xe9\xe8\r\n", TextCodec::Encoding::Windows1252},
    // Blocks already written in the code page are written again as UTF-8.
    {"Windows1252GainingOtherCharactersInALaterBlock", "\xe9" + QByteArray(3 * kBlock, 'a'), 3 * kBlock + 2,
     "\xe2\x82\xac\xe4\xb8\xad", "\xc3\xa9" + QByteArray(3 * kBlock, 'a') + "\xe2\x82\xac\xe4\xb8\xad",
     TextCodec::Encoding::Utf8},
    {"Utf8WithBomManyBlocks", kBom + QByteArray(3 * kBlock, 'x'), 3 * kBlock, "y",
     kBom + QByteArray(3 * kBlock, 'x') + "y", TextCodec::Encoding::Utf8WithBom},
};

INSTANTIATE_TEST_SUITE_P(Texts, SavedBytesTest, testing::ValuesIn(kSavedBytes),
                         [](const testing::TestParamInfo<SavedBytesCase> &info) { return info.param.name; });

// Edits made between the slices (at the start, in what was written, ahead
// of the writer, deletions) are all in the copy: it holds the text as it is
// when the writing ends, and says which revision that is.
TEST_F(SourceViewTest, ACopyInTheBackgroundFollowsTheEditsMadeWhileItIsWritten)
{
    QByteArray text;
    for (int n = 0; text.size() < 6 * kBlock; ++n)
        text += "line " + QByteArray::number(n) + " of the text\r\n";
    const QString path = TestSupport::writeFile(QStringLiteral("big.txt"), text);
    const QString copyPath = path + QStringLiteral(".auto");
    SourceView view;
    ASSERT_TRUE(view.OpenFile(path));

    SourceViewBackgroundSave copy(view, copyPath);
    copy.setSliceMs(0);
    std::optional<bool> written;
    QObject::connect(&copy, &SourceViewBackgroundSave::finished, [&](bool ok) { written = ok; });
    int edits = 0;
    QTimer editor;
    editor.setInterval(0);
    QObject::connect(&editor, &QTimer::timeout, [&] {
        // Only while the text is still being written.
        if (copy.revision() != 0 || edits == 8)
            return;
        const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const long positions[] = {0, length / 2, length - 1, 7, length / 3, 3 * length / 4, 1, length / 5};
        const long at = positions[edits];
        if (edits % 3 == 2)
            view.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, at, 1L);
        else
            view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), "EDIT");
        ++edits;
    });
    ASSERT_TRUE(copy.start());
    editor.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return written.has_value(); }, TestSupport::kProgramCeilingMs));
    editor.stop();
    ASSERT_TRUE(*written);
    EXPECT_GE(edits, 3) << "the edits came too late to fall between the slices";
    EXPECT_TRUE(TestSupport::readFile(copyPath) == view.documentBytes());
    EXPECT_EQ(copy.revision(), view.textRevision());
}

// A copy that is cancelled or cannot be written leaves the last copy as it
// was, and no temporary file beside it.
TEST_F(SourceViewTest, ACopyInTheBackgroundThatFailsOrIsCancelledKeepsTheLastCopy)
{
    const QByteArray text = QByteArray("some text of the document\n").repeated(160000);
    FullDisk disk(TestSupport::path(QStringLiteral("full")));
    SourceView view;
    view.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());

    struct Case {
        const char *what;
        bool cancel;
    } cases[] = {{"cancelled", true}, {"on a full disk", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.cancel && !disk.mounted())
            GTEST_SKIP() << "no file system can be mounted here";
        const QString folder = TestSupport::path(c.cancel ? QStringLiteral("copies") : QStringLiteral("full"));
        const QString copyPath = folder + QStringLiteral("/doc.txt.auto");
        QDir().mkpath(folder);
        QFile last(copyPath);
        ASSERT_TRUE(last.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(last.write("the last copy"), 13);
        last.close();
        if (!c.cancel)
            disk.fill();
        SourceViewBackgroundSave copy(view, copyPath);
        copy.setSliceMs(0);
        std::optional<bool> written;
        int slices = 0;
        QObject::connect(&copy, &SourceViewBackgroundSave::finished, [&](bool ok) { written = ok; });
        ASSERT_TRUE(copy.start());
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (c.cancel && ++slices == 3)
                copy.cancel();
        });
        watcher.start();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return written.has_value(); }, TestSupport::kProgramCeilingMs));
        EXPECT_FALSE(*written);
        EXPECT_FALSE(copy.isRunning());
        EXPECT_EQ(TestSupport::readFile(copyPath), QByteArray("the last copy"));
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(left, QStringList({QStringLiteral("doc.txt.auto")}));
    }
}

// The window's timers keep their turn while a copy is written: a timer that
// came due during a slice runs before the next slice, from the first slice on.
TEST_F(SourceViewTest, ATimerDueDuringASliceRunsBeforeTheNextSlice)
{
    const QByteArray text = QByteArray("a line of a big text to copy\n").repeated(1 << 20);
    SourceView view;
    view.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());

    // Every slice but the last writes for longer than the window's timer
    // waits, so that timer is due at the end of each of them.
    constexpr int kProbeMs = 1;
    constexpr int kSliceMs = 3;
    QTimer window;
    window.setTimerType(Qt::PreciseTimer);
    window.setInterval(kProbeMs);
    SourceViewBackgroundSave copy(view, TestSupport::path(QStringLiteral("big.txt.auto")));
    copy.setSliceMs(kSliceMs);
    QString order; // "s" a slice, "w" the window's timer
    TimerEventRecorder recorder([&](QObject *receiver) {
        if (receiver == &window)
            order += QLatin1Char('w');
        else if (receiver->parent() == &copy && qobject_cast<QTimer *>(receiver))
            order += QLatin1Char('s');
    });
    QEventLoop loop;
    std::optional<bool> written;
    QObject::connect(&copy, &SourceViewBackgroundSave::finished, [&](bool ok) {
        written = ok;
        loop.quit();
    });
    ASSERT_TRUE(copy.start());
    window.start();
    QTimer::singleShot(TestSupport::kProgramCeilingMs, &loop, &QEventLoop::quit);
    loop.exec();
    window.stop();
    ASSERT_TRUE(written.value_or(false));
    ASSERT_GE(order.count(QLatin1Char('s')), 3) << "the text was written in too few slices: " << order.toStdString();
    EXPECT_FALSE(order.contains(QStringLiteral("ss"))) << order.toStdString();
}

} // namespace
