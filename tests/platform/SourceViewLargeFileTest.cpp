// Large files load into room made for them at the heap's end, backed by huge
// pages where the system offers them; the usual rules of the C library come
// back after the load, and the text's memory goes back to the system when
// its view closes.
#include "SourceViewFixtures.h"

#include "platform/sourceview/LargeBlockHeap.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <cstdint>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace SourceViewFixtures;

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kTunedHeap = true;
#else
constexpr bool kTunedHeap = false;
#endif

// A file just above the size that makes room, of short lines.
QByteArray largeText(const QByteArray &line)
{
    return line.repeated(int(LargeBlockHeap::kRoomFromBytes / line.size()) + 1000);
}

// A field of /proc/self/status, in kB.
qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The "THPeligible" line of the mapping that holds `address`.
int hugePageEligibility(const void *address)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // A mapping's line starts with its range ("from-to"), each of its
        // fields with a name and a colon.
        const QByteArray first = line.left(line.indexOf(' '));
        const qsizetype dash = first.indexOf('-');
        if (dash > 0 && !first.endsWith(':')) {
            bool fromOk = false, toOk = false;
            const std::uintptr_t from = first.left(dash).toULongLong(&fromOk, 16);
            const std::uintptr_t to = first.mid(dash + 1).toULongLong(&toOk, 16);
            inside = fromOk && toOk && at >= from && at < to;
        } else if (inside && first == "THPeligible:") {
            return line.mid(first.size()).trimmed().toInt();
        }
    }
    return -1;
}

bool hugePagesOffered()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

#ifdef __GLIBC__
// Whether a big block taken now is mapped on its own (the C library's usual
// rule), rather than cut from the heap.
bool bigBlockMappedOnItsOwn()
{
    const size_t mappedBefore = mallinfo2().hblks;
    // Touched, so that the compiler keeps the block.
    auto *block = static_cast<volatile char *>(std::malloc(size_t(64) << 20));
    block[0] = 1;
    const bool mapped = mallinfo2().hblks > mappedBefore;
    std::free(const_cast<char *>(block));
    return mapped;
}
#endif

// LF and CR bytes are counted exactly, at any start, length and number of
// them (beyond what a byte's counter holds).
TEST(SourceViewLineEnds, LineFeedsAndReturnsAreCountedAtAnyStartAndLength)
{
    struct Case {
        const char *name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"shorter than sixteen bytes", "a\nb\rc\r\n"},
        {"line ends only", QByteArray(5000, '\n') + QByteArray(4097, '\r')},
        {"CR LF lines", QByteArray("int a;\r\n").repeated(3000)},
        {"bytes that only look alike", QByteArray("\x0a\x0d\x8a\x8d\xff\x00\x0b\x0c", 8).repeated(1001)},
    };
    for (const Case &c : cases) {
        for (qsizetype skip : {0, 1, 7, 15}) {
            if (skip > c.text.size())
                continue;
            // Read in place: a copy would start at an aligned address again.
            const QByteArray part = QByteArray::fromRawData(c.text.constData() + skip, c.text.size() - skip);
            const SourceView::LineEndCount count = SourceView::countLineEnds(part.constData(), part.size());
            EXPECT_EQ(count.feeds, part.count('\n')) << c.name << ", from " << skip;
            EXPECT_EQ(count.returns, part.count('\r')) << c.name << ", from " << skip;
        }
    }
}

struct LargeCase {
    const char *name;
    QByteArray bytes;
    TextCodec::Encoding encoding;
    QsciScintilla::EolMode eol;
};

// Large files load as the small ones do: the same text, encoding and line
// ends, nothing to undo, unmodified, and saved back byte for byte.
TEST_F(SourceViewTest, LargeFilesLoadWithTheirEncodingAndLineEnds)
{
    const LargeCase cases[] = {
        {"UTF-8, CR LF", largeText("int caf\xc3\xa9 = 1;\r\n"), TextCodec::Encoding::Utf8, QsciScintilla::EolWindows},
        {"UTF-8 with a byte-order mark, LF", "\xef\xbb\xbf" + largeText("x = 1;\n"), TextCodec::Encoding::Utf8WithBom,
         QsciScintilla::EolUnix},
        {"Windows-1252 at the end, CR", largeText("abc\r") + "caf\xe9\r", TextCodec::Encoding::Windows1252,
         QsciScintilla::EolMac},
        {"one long line", QByteArray(LargeBlockHeap::kRoomFromBytes + 7, 'a'), TextCodec::Encoding::Utf8,
         QsciScintilla::EolUnix},
    };
    for (const LargeCase &c : cases) {
        const QString path = TestSupport::writeFile(QStringLiteral("large.txt"), c.bytes);
        SourceView view;
        view.setEolMode(QsciScintilla::EolUnix);
        QSignalSpy changes(&view, &SourceView::Change);
        ASSERT_TRUE(view.OpenFile(path)) << c.name << ": " << view.LastError().toStdString();
        EXPECT_EQ(changes.count(), 1) << c.name;
        EXPECT_EQ(view.fileEncoding(), c.encoding) << c.name;
        EXPECT_EQ(view.eolMode(), c.eol) << c.name;
        EXPECT_FALSE(view.IsModified()) << c.name;
        EXPECT_FALSE(view.isUndoAvailable()) << c.name;
        const QByteArray shown = c.encoding == TextCodec::Encoding::Windows1252
                                     ? TextCodec::fromWindows1252(c.bytes).toUtf8()
                                     : c.bytes.mid(c.encoding == TextCodec::Encoding::Utf8WithBom ? 3 : 0);
        EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), long(shown.size())) << c.name;
        const auto *text = reinterpret_cast<const char *>(
            view.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        EXPECT_TRUE(text && QByteArray::fromRawData(text, shown.size()) == shown) << c.name;
        ASSERT_TRUE(view.SaveFile(path, true)) << c.name;
        EXPECT_EQ(TestSupport::readFile(path), c.bytes) << c.name;
    }
}

// The text of a large file lies in memory the system may back with huge
// pages (a page fault for each 2 MB rather than each 4 KB).
TEST_F(SourceViewTest, ALargeFilesTextLiesInMemoryForHugePages)
{
    if (!kTunedHeap || !hugePagesOffered())
        GTEST_SKIP() << "no huge pages here (or another allocator)";
    // Large enough that no room freed inside the heap by earlier work holds
    // it: such room is used first.
    const QString path = TestSupport::writeFile(QStringLiteral("large.c"), largeText("int a = 1;\n").repeated(8));
    SourceView view;
    ASSERT_TRUE(view.OpenFile(path));
    const auto *text = reinterpret_cast<const char *>(view.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(hugePageEligibility(text + view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2), 1);
}

#ifdef __GLIBC__
// The heap's rules for big blocks last only as long as the load, except
// while a view in the long-line mode keeps them.
TEST_F(SourceViewTest, TheHeapsUsualRulesReturnAfterALargeLoad)
{
    if (!kTunedHeap)
        GTEST_SKIP() << "another allocator";
    ASSERT_TRUE(bigBlockMappedOnItsOwn());
    const QString large = TestSupport::writeFile(QStringLiteral("large.c"), largeText("int a = 1;\n"));
    {
        SourceView view;
        ASSERT_TRUE(view.OpenFile(large));
        EXPECT_TRUE(bigBlockMappedOnItsOwn());
    }
    // A view in the long-line mode keeps big blocks in the heap, across
    // another view's large load, until it leaves the mode.
    const QString longLine = TestSupport::writeFile(QStringLiteral("line.txt"),
                                                    QByteArray(SourceView::kLongLineBytes + 1, 'x'));
    auto longView = std::make_unique<SourceView>();
    ASSERT_TRUE(longView->OpenFile(longLine));
    ASSERT_TRUE(longView->longLineMode());
    EXPECT_FALSE(bigBlockMappedOnItsOwn());
    {
        SourceView view;
        ASSERT_TRUE(view.OpenFile(large));
        EXPECT_FALSE(bigBlockMappedOnItsOwn());
    }
    longView.reset();
    EXPECT_TRUE(bigBlockMappedOnItsOwn());
}
#endif

// Closing a large file gives its memory back to the system.
TEST_F(SourceViewTest, ClosingALargeFileGivesItsMemoryBack)
{
    // The address sanitizer's allocator keeps freed memory in quarantine.
    if (!kTunedHeap)
        GTEST_SKIP() << "another allocator";
    const QByteArray bytes = largeText("int a = 1;\n").repeated(6);
    const QString path = TestSupport::writeFile(QStringLiteral("large.c"), bytes);
    const qint64 before = statusKilobytes("VmRSS:");
    ASSERT_GT(before, 0);
    auto view = std::make_unique<SourceView>();
    ASSERT_TRUE(view->OpenFile(path));
    // The text and its styles, a byte each.
    EXPECT_GT(statusKilobytes("VmRSS:") - before, 2 * bytes.size() / 1024 * 9 / 10);
    view.reset();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return statusKilobytes("VmRSS:") - before < bytes.size() / 1024 / 4; }))
        << statusKilobytes("VmRSS:") - before << " kB stay";
}

} // namespace
