// A file whose name is not UTF-8 (a Latin-1 "café.bin") in the built binary
// editor on a desktop: started with the name, it shows the file's bytes; a
// byte typed and saved (the Save As dialog shows the name with U+FFFD and
// asks before it replaces the file) goes into that very file, and no file
// under another name appears beside it.
#include "support/NativeNames.h"
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kFolder("work/latin");
const QByteArray kName("caf\xE9.bin");

TEST(TarvikByteNames, AFileWhoseNameIsNotUtf8OpensAndSavesIntoItself)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const NativeNames::Cleanup cleanup;
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(NativeNames::home() + '/' + kFolder)));
    const QByteArray before(300, 'L');
    const QString file = NativeNames::writeFile(kFolder + '/' + kName, before);
    ASSERT_FALSE(file.isEmpty());

    DesktopProgram tarvik(QStringLiteral("Tarvik"), {file});
    const auto treeHas = [&](const QString &line) {
        return TestSupport::waitUntil(
            [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).contains(line); },
            TestSupport::kProgramCeilingMs);
    };
    const auto click = [&](const QString &role, const QString &name) {
        return TestSupport::waitUntil([&] { return desktop.click(tarvik.processId(), role, name); },
                                      TestSupport::kProgramCeilingMs);
    };
    const auto key = [&](const QString &keys) {
        return desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).has_value();
    };

    const QString window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << tarvik.output().toStdString();
    ASSERT_TRUE(tarvik.running());
    ASSERT_TRUE(treeHas(QStringLiteral("label | 300 bytes"))) << tarvik.output().toStdString();
    ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit Mode")));
    ASSERT_TRUE(treeHas(QStringLiteral("label | Edit Mode")));
    ASSERT_TRUE(tarvik.running());
    ASSERT_TRUE(desktop.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("41")}));
    ASSERT_TRUE(treeHas(QStringLiteral("text | Byte value in hex | 41")));
    ASSERT_TRUE(tarvik.running());

    // Ctrl+S proposes the file's own name, and asks before replacing it.
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    ASSERT_TRUE(treeHas(QStringLiteral("dialog | Save As")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(treeHas(QStringLiteral("Do you want to replace it?"))) << tarvik.output().toStdString();
    ASSERT_TRUE(click(QStringLiteral("push button"), QStringLiteral("Yes")));
    // The file's own bytes were loaded: all but the typed one are saved back.
    QByteArray expected = before;
    expected[0] = 'A';
    EXPECT_TRUE(TestSupport::waitUntil([&] { return NativeNames::readFile(kFolder + '/' + kName) == expected; },
                                       TestSupport::kProgramCeilingMs))
        << NativeNames::readFile(kFolder + '/' + kName).left(16).toHex().toStdString();
    ASSERT_TRUE(tarvik.running());
    // Beside it only its backup, under its own name and holding the bytes
    // before the change.
    const QList<QByteArray> beside{kName, kName + ".bak"};
    EXPECT_TRUE(TestSupport::waitUntil([&] { return NativeNames::entries(kFolder) == beside; }))
        << NativeNames::entries(kFolder).join(' ').toStdString();
    EXPECT_EQ(NativeNames::readFile(kFolder + '/' + kName + ".bak"), before);

    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
    EXPECT_TRUE(tarvik.endsCleanly());
    EXPECT_EQ(NativeNames::readFile(kFolder + '/' + kName), expected);
}

// The status bar names such a file as the rest of the window does: each
// byte that is not UTF-8 as U+FFFD, not as "?".
TEST(TarvikByteNames, TheStatusBarShowsEachByteThatIsNotUtf8AsAReplacementCharacter)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const NativeNames::Cleanup cleanup;
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(NativeNames::home() + '/' + kFolder)));
    const QString file = NativeNames::writeFile(kFolder + "/bad\xE9\xE8.bin", QByteArray(300, 'L'));
    ASSERT_FALSE(file.isEmpty());

    DesktopProgram tarvik(QStringLiteral("Tarvik"), {file});
    const QString window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << tarvik.output().toStdString();
    const auto tree = [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')); };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tree().contains(QStringLiteral("label | 300 bytes")); },
                                       TestSupport::kProgramCeilingMs))
        << tarvik.output().toStdString();
    ASSERT_TRUE(tarvik.running());
    const QString shown = QStringLiteral("bad") + QChar(QChar::ReplacementCharacter)
                          + QChar(QChar::ReplacementCharacter) + QStringLiteral(".bin");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return tree().contains(shown); }, TestSupport::kProgramCeilingMs))
        << tree().toStdString();
    EXPECT_FALSE(tree().contains(QStringLiteral("bad??.bin"))) << tree().toStdString();
    ASSERT_TRUE(tarvik.running());
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
    EXPECT_TRUE(tarvik.endsCleanly());
}

} // namespace
