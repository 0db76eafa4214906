// The built binary editor's Find and Go To dialogs and its accessible names,
// on a desktop as a person has one (an X display through the xcb platform, a
// window manager, the accessibility bus), checking after every step that the
// program still runs.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

const QColor kHitBox(0, 255, 255);    // a search hit
const QColor kTargetBox(255, 255, 0); // a Go To target

// Tarvik on the shared desktop with the file, and what a person does to it.
class TarvikSession
{
public:
    explicit TarvikSession(const QString &file)
        : desktop(RealDesktop::shared()), tarvik(QStringLiteral("Tarvik"), {file})
    {
    }

    QString tree() const { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')); }
    bool treeHas(const QString &line) const
    {
        return TestSupport::waitUntil([&] { return tree().contains(line); }, TestSupport::kProgramCeilingMs);
    }
    bool treeLacks(const QString &line) const
    {
        return TestSupport::waitUntil([&] { return !tree().contains(line); }, TestSupport::kProgramCeilingMs);
    }
    bool click(const QString &role, const QString &name) const
    {
        return TestSupport::waitUntil([&] { return desktop.click(tarvik.processId(), role, name); },
                                      TestSupport::kProgramCeilingMs);
    }
    bool menu(const QString &menuName, const QString &item) const
    {
        return click(QStringLiteral("menu item"), menuName) && click(QStringLiteral("menu item"), item);
    }
    bool key(const QString &keys) const
    {
        return desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).has_value();
    }
    bool type(const QString &text) const
    {
        return desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text})
            .has_value();
    }
    int boxPixels(const QString &window, QColor colour) const
    {
        return RealDesktop::countColour(desktop.grab(window), colour, 8);
    }

    RealDesktop &desktop;
    DesktopProgram tarvik;
};

// Bytes 'S' with FF FE at offset 100 and 6C 6C at offset 2000.
QString searchFile()
{
    QByteArray bytes(3000, 'S');
    bytes[100] = char(0xFF);
    bytes[101] = char(0xFE);
    bytes[2000] = char(0x6C);
    bytes[2001] = char(0x6C);
    return TestSupport::writeFile(QStringLiteral("search.bin"), bytes);
}

TEST(TarvikOnADesktop, HexTextsWithBlanksAreFoundOneAfterAnother)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    TarvikSession t(searchFile());
    const QString window = t.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << t.tarvik.output().toStdString();
    ASSERT_TRUE(t.treeHas(QStringLiteral("label | 3,000 bytes")));
    ASSERT_EQ(t.boxPixels(window, kHitBox), 0);

    ASSERT_TRUE(t.menu(QStringLiteral("Search"), QStringLiteral("Find...")));
    ASSERT_TRUE(t.treeHas(QStringLiteral("dialog | Quorbel BinEditor - Find")));
    ASSERT_TRUE(t.click(QStringLiteral("radio button"), QStringLiteral("Hex")));
    ASSERT_TRUE(t.tarvik.running());
    QImage before = t.desktop.grab(window);
    for (const QString &text : {QStringLiteral("FF FE"), QStringLiteral("6C 6C"), QStringLiteral("ff fe")}) {
        SCOPED_TRACE(text.toStdString());
        // The text box, its old text replaced.
        const std::optional<QRect> box = t.desktop.find(t.tarvik.processId(), QStringLiteral("text"), QString());
        ASSERT_TRUE(box.has_value()) << t.tree().toStdString();
        ASSERT_TRUE(
            t.desktop.xdotool({QStringLiteral("mousemove"), QString::number(box->center().x()),
                               QString::number(box->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(t.key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(t.type(text));
        ASSERT_TRUE(t.treeHas(QStringLiteral("text |  | ") + text));
        ASSERT_TRUE(t.click(QStringLiteral("push button"), QStringLiteral("Find")));
        // The page shows the hit in its cyan box; no message came.
        const QString refused = QStringLiteral("Incorrect hex value entered");
        bool messaged = false;
        const bool shown = TestSupport::waitUntil(
            [&] {
                messaged = t.tree().contains(refused);
                const QImage now = t.desktop.grab(window);
                return messaged || (now != before && RealDesktop::countColour(now, kHitBox, 8) > 0);
            },
            TestSupport::kProgramCeilingMs);
        ASSERT_TRUE(t.tarvik.running());
        EXPECT_TRUE(shown && !messaged) << t.tree().toStdString();
        if (messaged) {
            ASSERT_TRUE(t.click(QStringLiteral("push button"), QStringLiteral("OK")));
        }
        before = t.desktop.grab(window);
    }
    ASSERT_TRUE(t.click(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(t.treeLacks(QStringLiteral("dialog | Quorbel BinEditor - Find")));
    ASSERT_TRUE(t.tarvik.running());
}

// Esc and the window manager's close (the title bar's button, Alt+F4) close
// the Find dialog as "&OK" does: nothing is searched, the text is kept.
TEST(TarvikOnADesktop, TheFindDialogClosesByEscAndByItsTitleBar)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    TarvikSession t(searchFile());
    const QString window = t.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << t.tarvik.output().toStdString();
    ASSERT_TRUE(t.treeHas(QStringLiteral("label | 3,000 bytes")));
    const auto closers = {QStringLiteral("Escape"), QStringLiteral("alt+F4")};
    QString kept;
    for (const QString &closer : closers) {
        SCOPED_TRACE(closer.toStdString());
        ASSERT_TRUE(t.menu(QStringLiteral("Search"), QStringLiteral("Find...")));
        ASSERT_TRUE(t.treeHas(QStringLiteral("dialog | Quorbel BinEditor - Find")));
        const QString dialog = t.desktop.waitForWindow(QStringLiteral("^Quorbel BinEditor - Find$"));
        ASSERT_FALSE(dialog.isEmpty());
        // The text typed before is there again.
        ASSERT_TRUE(t.treeHas(QStringLiteral("text |  | ") + kept));
        ASSERT_TRUE(t.click(QStringLiteral("radio button"), QStringLiteral("Hex")));
        kept = closer == QStringLiteral("Escape") ? QStringLiteral("FFFE") : QStringLiteral("6C6C");
        const std::optional<QRect> box = t.desktop.find(t.tarvik.processId(), QStringLiteral("text"), QString());
        ASSERT_TRUE(box.has_value());
        ASSERT_TRUE(
            t.desktop.xdotool({QStringLiteral("mousemove"), QString::number(box->center().x()),
                               QString::number(box->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(t.key(QStringLiteral("ctrl+a")));
        ASSERT_TRUE(t.type(kept));
        ASSERT_TRUE(t.treeHas(QStringLiteral("text |  | ") + kept));
        ASSERT_TRUE(t.desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog,
                                       QStringLiteral("key"), QStringLiteral("--clearmodifiers"), closer}));
        EXPECT_TRUE(t.treeLacks(QStringLiteral("dialog | Quorbel BinEditor - Find")));
        ASSERT_TRUE(t.tarvik.running());
        EXPECT_FALSE(t.desktop.hasWindow(QStringLiteral("^Quorbel BinEditor - Find$")));
        // Nothing was searched.
        EXPECT_EQ(t.boxPixels(window, kHitBox), 0);
    }
    // F3 searches with what was kept: 6C 6C is found.
    ASSERT_TRUE(t.desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                   QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("F3")}));
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return t.boxPixels(window, kHitBox) > 0; }, TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(t.tarvik.running());
}

// Go To takes a whole decimal offset; any other text gets a message saying
// what is accepted, and the view stays where it was.
TEST(TarvikOnADesktop, GoToRefusesWhatIsNoDecimalOffset)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    TarvikSession t(searchFile());
    const QString window = t.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << t.tarvik.output().toStdString();
    ASSERT_TRUE(t.treeHas(QStringLiteral("label | 3,000 bytes")));
    const auto goTo = [&](const QString &entry) {
        if (!t.menu(QStringLiteral("Search"), QStringLiteral("Go To...")))
            return testing::AssertionFailure() << "no Go To in the menu";
        if (!t.treeHas(QStringLiteral("dialog | Quorbel BinEditor - Go To")))
            return testing::AssertionFailure() << "no Go To box";
        if (!t.type(entry) || !t.treeHas(QStringLiteral(" | ") + entry) || !t.key(QStringLiteral("Return")))
            return testing::AssertionFailure() << "the entry was not typed";
        return testing::AssertionSuccess();
    };
    for (const QString &entry : {QStringLiteral("1F40"), QStringLiteral("FF"), QStringLiteral("0x10")}) {
        SCOPED_TRACE(entry.toStdString());
        ASSERT_TRUE(goTo(entry));
        EXPECT_TRUE(t.treeHas(QStringLiteral("Enter the offset as a whole decimal number from 0 to 2999.")))
            << t.tree().toStdString();
        ASSERT_TRUE(t.tarvik.running());
        ASSERT_TRUE(t.click(QStringLiteral("push button"), QStringLiteral("OK")));
        ASSERT_TRUE(t.treeLacks(QStringLiteral("Enter the offset as")));
        // No target was marked: the page is as it was.
        EXPECT_EQ(t.boxPixels(window, kTargetBox), 0);
        ASSERT_TRUE(t.tarvik.running());
    }
    // A decimal offset is gone to and marked.
    ASSERT_TRUE(goTo(QStringLiteral("16")));
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return t.boxPixels(window, kTargetBox) > 0; }, TestSupport::kProgramCeilingMs));
    EXPECT_FALSE(t.tree().contains(QStringLiteral("Enter the offset as")));
    ASSERT_TRUE(t.tarvik.running());
}

// Every button and picture a person can reach in the main window has a name
// a screen reader can read: its tip or its caption.
TEST(TarvikOnADesktop, EveryButtonAndPictureHasAnAccessibleName)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    TarvikSession t(searchFile());
    const QString window = t.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << t.tarvik.output().toStdString();
    ASSERT_TRUE(t.treeHas(QStringLiteral("label | 3,000 bytes")));
    const QStringList unnamedRoles{QStringLiteral("push button"), QStringLiteral("toggle button"),
                                   QStringLiteral("check box"),   QStringLiteral("radio button"),
                                   QStringLiteral("image"),       QStringLiteral("icon")};
    const auto unnamed = [&] {
        QStringList found;
        for (const QString &line : t.desktop.accessibleTree(t.tarvik.processId())) {
            // "role | name", or "role | name | text"; an empty name leaves "role |".
            const qsizetype bar = line.indexOf(QLatin1String(" |"));
            const QString role = line.left(bar).trimmed();
            const QString name = line.mid(bar + 2).section(QStringLiteral(" | "), 0, 0).trimmed();
            if (bar >= 0 && unnamedRoles.contains(role) && name.isEmpty())
                found << line.trimmed();
        }
        return found;
    };
    // In view mode, then in edit mode (which shows the overwrite picture).
    EXPECT_TRUE(t.treeHas(QStringLiteral("push button | Open file")));
    EXPECT_TRUE(t.treeHas(QStringLiteral("push button | Go to")));
    EXPECT_TRUE(t.treeHas(QStringLiteral("push button | Display the first page (Home or Ctrl+Home)")));
    EXPECT_EQ(unnamed(), QStringList());
    ASSERT_TRUE(t.menu(QStringLiteral("Edit"), QStringLiteral("Edit Mode")));
    ASSERT_TRUE(t.treeHas(QStringLiteral("label | Edit Mode")));
    EXPECT_TRUE(t.treeHas(QStringLiteral("Overwrite On (Use popup menu to change)")));
    EXPECT_EQ(unnamed(), QStringList());
    ASSERT_TRUE(t.tarvik.running());
}

// The bytes of the process's shared memory (its memory files) that are in
// memory, as /proc says; nullopt when it cannot be read.
std::optional<qint64> sharedMemoryBytes(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssShmem:"))
            return line.mid(9).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return std::nullopt;
}

qint64 bytesOnDisk(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) * 512 : -1;
}

// A search through a sparse file of 2 GB (a few bytes on the disk) finds a
// text that begins in a hole and ends in the bytes after it; neither the
// search nor the backup copy made at the open gives the holes memory or
// room on the disk.
TEST(TarvikOnADesktop, ASearchThroughASparseFileLeavesItsHolesOutOfMemory)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    const qint64 size = 2'000'000'000;
    const qint64 data = qint64(4096) * 488'000; // the start of a block, after a hole
    const qint64 small = qint64(64) * 1024 * 1024;
    const QString file = TestSupport::path(QStringLiteral("sparse.bin"));
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        ASSERT_TRUE(made.resize(size));
        ASSERT_TRUE(made.seek(data));
        ASSERT_EQ(made.write("ABCD"), 4);
    }
    if (bytesOnDisk(file) > small)
        GTEST_SKIP() << "the file system keeps no holes";

    TarvikSession t(file);
    const QString window = t.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << t.tarvik.output().toStdString();
    ASSERT_TRUE(t.treeHas(QStringLiteral("label | 2,000,000,000 bytes"))) << t.tree().toStdString();
    // The backup, copied meanwhile, takes its name once whole.
    const QString backup = file + QStringLiteral(".bak");
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return QFileInfo(backup).size() == size; }, TestSupport::kProgramCeilingMs));
    EXPECT_LT(bytesOnDisk(backup), small);
    ASSERT_TRUE(t.tarvik.running());

    ASSERT_TRUE(t.menu(QStringLiteral("Search"), QStringLiteral("Find...")));
    ASSERT_TRUE(t.treeHas(QStringLiteral("dialog | Quorbel BinEditor - Find")));
    ASSERT_TRUE(t.click(QStringLiteral("radio button"), QStringLiteral("Hex")));
    const std::optional<QRect> box = t.desktop.find(t.tarvik.processId(), QStringLiteral("text"), QString());
    ASSERT_TRUE(box.has_value()) << t.tree().toStdString();
    ASSERT_TRUE(t.desktop.xdotool({QStringLiteral("mousemove"), QString::number(box->center().x()),
                                   QString::number(box->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    const QString text = QStringLiteral("0000414243");
    ASSERT_TRUE(t.type(text));
    ASSERT_TRUE(t.treeHas(QStringLiteral("text |  | ") + text));
    ASSERT_EQ(t.boxPixels(window, kHitBox), 0);
    ASSERT_TRUE(t.click(QStringLiteral("push button"), QStringLiteral("Find")));
    // The dialog closed, the hit is shown in its box; the search did not end
    // without one.
    ASSERT_TRUE(t.click(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(t.treeLacks(QStringLiteral("dialog | Quorbel BinEditor - Find")));
    bool ended = false;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            ended = t.tree().contains(QStringLiteral("Searched to end"));
            return ended || t.boxPixels(window, kHitBox) > 0;
        },
        TestSupport::kProgramCeilingMs))
        << t.tree().toStdString();
    EXPECT_FALSE(ended);
    ASSERT_TRUE(t.tarvik.running());
    const std::optional<qint64> shared = sharedMemoryBytes(t.tarvik.processId());
    ASSERT_TRUE(shared.has_value());
    EXPECT_LT(*shared, small);
    EXPECT_LT(bytesOnDisk(backup), small);
}

} // namespace
