// Save As onto the name of an auto-save copy with the built binary editor on
// the desktop. The window's own copy, chosen by the person, becomes the saved
// file and is never deleted as a copy afterwards; the copy another window
// keeps of the file it edits is not written over: that window would replace
// or delete it, so the name is refused with a message.
#include "TarvikOnDesktop.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The status bar names the open file (its path shortened at the front when
// it does not fit).
bool namesOpenFile(const TarvikOn &run, const QString &fileName)
{
    return TestSupport::waitUntil(
        [&] {
            for (const QString &line : run.desktop.accessibleTree(run.tarvik.processId())) {
                const QString item = line.trimmed();
                if (item.startsWith(QStringLiteral("label | ")) && item.endsWith(QLatin1Char('/') + fileName))
                    return true;
            }
            return false;
        },
        TestSupport::kProgramCeilingMs);
}

// The Save button pressed as a screen reader presses it (the window that
// has the keys may be another run's), the name typed over the proposed one
// in the Save As dialog, and Yes to the question whether to replace the file
// that has it.
testing::AssertionResult saveAsOverExisting(TarvikOn &run, const QString &path)
{
    // The press waits for the dialog it opens to close: it is not waited for.
    QProcess press;
    press.setProgram(QStringLiteral("/usr/bin/python3"));
    press.setArguments({TestSupport::binaryDir() + QStringLiteral("/accessible_tree.py"),
                        QString::number(run.tarvik.processId()), QStringLiteral("--do"),
                        QStringLiteral("push button"), QStringLiteral("Save"), QStringLiteral("Press")});
    press.setProcessEnvironment(run.desktop.environment());
    if (!press.startDetached() || !run.treeHas(QStringLiteral("dialog | Save As")))
        return testing::AssertionFailure() << "no Save As dialog: " << run.tree().toStdString();
    if (!run.key(QStringLiteral("ctrl+a")) || !run.type(path) || !run.key(QStringLiteral("Return")))
        return testing::AssertionFailure() << "the name was not typed";
    if (!run.treeHas(QStringLiteral("Do you want to replace it?")))
        return testing::AssertionFailure() << "no question whether to replace " << path.toStdString();
    if (!run.click(QStringLiteral("push button"), QStringLiteral("Yes")))
        return testing::AssertionFailure() << "no Yes";
    return run.tarvik.running();
}

// The file opened, its first byte typed and stored (leaving the cell), and
// the auto-save copy with that byte waited for.
testing::AssertionResult editedWithCopy(TarvikOn &run, const QString &file, const QByteArray &changed)
{
    if (!run.desktop.missing().isEmpty())
        return testing::AssertionFailure() << run.desktop.missing().toStdString();
    if (run.window.isEmpty())
        return testing::AssertionFailure() << "no window: " << run.tarvik.output().toStdString();
    if (!run.treeHas(QStringLiteral("label | 3,000 bytes")))
        return testing::AssertionFailure() << "not opened";
    if (const testing::AssertionResult typed = run.typeIntoFirstByte(); !typed)
        return typed;
    if (!run.key(QStringLiteral("Right")))
        return testing::AssertionFailure() << "no Right";
    const QString temp = file + QStringLiteral(".tmp");
    if (!TestSupport::waitUntil([&] { return TestSupport::readFile(temp) == changed; },
                                TestSupport::kProgramCeilingMs))
        return testing::AssertionFailure() << "no auto-save copy";
    return run.tarvik.running();
}

} // namespace

TEST(TarvikSaveOverCopy, TheWindowsOwnAutoSaveCopyChosenBySaveAsBecomesTheSavedFileAndStays)
{
    writeTarvikSettings("Auto Save Interval=1\r\n");
    const QByteArray before(3000, 'K');
    QByteArray changed = before;
    changed[0] = 'A';
    const QString file = TestSupport::writeFile(QStringLiteral("keep.bin"), before);
    const QString temp = file + QStringLiteral(".tmp");

    TarvikOn run(file);
    ASSERT_TRUE(editedWithCopy(run, file, changed));
    ASSERT_TRUE(saveAsOverExisting(run, temp));

    // The window names the saved file, which holds the edit and stays.
    ASSERT_TRUE(namesOpenFile(run, QStringLiteral("keep.bin.tmp")))
        << run.tree().toStdString() << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.tarvik.running());
    EXPECT_EQ(TestSupport::readFile(temp), changed);
    EXPECT_EQ(TestSupport::readFile(file), before);

    // Saved: it closes without a question, and the saved file is kept.
    ASSERT_TRUE(run.keyToWindow(QStringLiteral("alt+F4")));
    EXPECT_TRUE(run.tarvik.endsCleanly());
    EXPECT_TRUE(QFileInfo::exists(temp));
    EXPECT_EQ(TestSupport::readFile(temp), changed);
    EXPECT_EQ(TestSupport::readFile(file), before);
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral(".tmp")));
}

TEST(TarvikSaveOverCopy, AnotherWindowsAutoSaveCopyIsNotTakenAsTheNameToSaveTo)
{
    writeTarvikSettings("Auto Save Interval=1\r\n");
    const QByteArray firstBytes(3000, 'F');
    QByteArray firstChanged = firstBytes;
    firstChanged[0] = 'A';
    const QByteArray secondBytes(3000, 'S');
    const QString firstFile = TestSupport::writeFile(QStringLiteral("first.bin"), firstBytes);
    const QString secondFile = TestSupport::writeFile(QStringLiteral("second.bin"), secondBytes);
    const QString firstCopy = firstFile + QStringLiteral(".tmp");

    // The first window edits its file and keeps its copy.
    TarvikOn first(firstFile);
    ASSERT_TRUE(editedWithCopy(first, firstFile, firstChanged));
    TarvikOn second(secondFile);
    ASSERT_TRUE(second.treeHas(QStringLiteral("/second.bin")));
    ASSERT_TRUE(second.treeHas(QStringLiteral("label | 3,000 bytes")));

    // The second window is told that the name is taken, and writes nothing.
    ASSERT_TRUE(saveAsOverExisting(second, firstCopy));
    ASSERT_TRUE(second.treeHas(QStringLiteral("is the auto-save copy of another window")))
        << second.tree().toStdString();
    ASSERT_TRUE(second.click(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(second.tarvik.running());
    ASSERT_TRUE(first.tarvik.running());
    EXPECT_EQ(TestSupport::readFile(firstCopy), firstChanged);
    // It still names its own file.
    EXPECT_TRUE(namesOpenFile(second, QStringLiteral("second.bin")));

    // Both end; the first keeps its unsaved bytes in its own copy.
    ::kill(pid_t(second.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(second.tarvik.endsCleanly());
    ASSERT_TRUE(first.tarvik.running());
    ::kill(pid_t(first.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(first.tarvik.endsCleanly());
    EXPECT_EQ(TestSupport::readFile(firstCopy), firstChanged);
    EXPECT_EQ(TestSupport::readFile(firstFile), firstBytes);
    EXPECT_EQ(TestSupport::readFile(secondFile), secondBytes);
}
