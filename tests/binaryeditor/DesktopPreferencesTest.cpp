// Preferences of the built binary editor on the desktop, as a person with
// keys alone and one with a screen reader set them: "E&xit" applies the
// choices and closes, the next opening shows them, and the settings file
// keeps them. The screen reader reads a name for every control, each text
// field the words of its label.
#include "TarvikOnDesktop.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

const QString kDialog = QStringLiteral("dialog | Quorbel BinEditor - Preferences");

// The lines of the tree that stand for the Preferences dialog and what it holds.
QStringList dialogLines(const TarvikOn &run)
{
    const QStringList tree = run.desktop.accessibleTree(run.tarvik.processId());
    QStringList lines;
    int depth = -1;
    for (const QString &line : tree) {
        const int indent = int(line.size() - line.trimmed().size());
        if (depth < 0) {
            if (line.trimmed() == kDialog)
                depth = indent;
            continue;
        }
        if (indent <= depth)
            break;
        lines.append(line.trimmed());
    }
    return lines;
}

// Runs the action of the first showing object with the role and name within
// the Preferences dialog (the main window has its own "Exit"), as a screen
// reader does.
bool actInDialog(const TarvikOn &run, const QString &role, const QString &name, const QString &action)
{
    QProcess actor;
    actor.setProcessEnvironment(run.desktop.environment());
    actor.start(QStringLiteral("/usr/bin/python3"),
                {TestSupport::binaryDir() + QStringLiteral("/accessible_tree.py"),
                 QString::number(run.tarvik.processId()), QStringLiteral("--do"), role, name, action,
                 QStringLiteral("dialog"), QStringLiteral("Quorbel BinEditor - Preferences")});
    return actor.waitForFinished(TestSupport::kProgramCeilingMs) && actor.exitStatus() == QProcess::NormalExit
           && actor.exitCode() == 0;
}

// Opened from the Options menu by the mouse.
testing::AssertionResult openPreferences(TarvikOn &run)
{
    if (!run.click(QStringLiteral("menu item"), QStringLiteral("Options"))
        || !run.click(QStringLiteral("menu item"), QStringLiteral("Preferences...")) || !run.treeHas(kDialog))
        return testing::AssertionFailure() << "no Preferences: " << run.tree().toStdString();
    return run.tarvik.running();
}

// The choices reached the settings file when the program ended.
void expectKeptAtTheEnd(TarvikOn &run)
{
    // Opened again: the choices are shown.
    ASSERT_TRUE(openPreferences(run));
    EXPECT_TRUE(run.treeHas(QStringLiteral("text | Rows | 8"))) << run.tree().toStdString();
    ASSERT_TRUE(run.key(QStringLiteral("Escape")));
    ASSERT_TRUE(run.treeLacks(kDialog));
    ASSERT_TRUE(run.tarvik.running());
    ::kill(pid_t(run.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(run.tarvik.endsCleanly());
    const QString settings = QString::fromUtf8(
        TestSupport::readFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini")));
    EXPECT_TRUE(settings.contains(QStringLiteral("Make Backup Files=False"))) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QRegularExpression(QStringLiteral("Num of Rows *= *8\\r?\\n"))))
        << settings.toStdString();
}

} // namespace

TEST(TarvikPreferences, ExitAppliesChoicesMadeByKeys)
{
    const QString file = TestSupport::writeFile(QStringLiteral("keys.bin"), QByteArray(3000, 'k'));
    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("label | 3,000 bytes")));
    ASSERT_TRUE(openPreferences(run));
    ASSERT_TRUE(run.treeHas(QStringLiteral("text | Rows | 32"))) << run.tree().toStdString();

    // The dialog opens on "Make backup copies": Space unticks it. Tab goes
    // on past the other options, the interval, the colours and the font to
    // Rows, where 8 is typed over 32.
    ASSERT_TRUE(run.key(QStringLiteral("space")));
    for (int tab = 0; tab < 13; ++tab)
        ASSERT_TRUE(run.key(QStringLiteral("Tab")));
    ASSERT_TRUE(run.key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(run.type(QStringLiteral("8")));
    ASSERT_TRUE(run.treeHas(QStringLiteral("text | Rows | 8"))) << run.tree().toStdString();
    ASSERT_TRUE(run.tarvik.running());

    ASSERT_TRUE(run.key(QStringLiteral("alt+x")));
    ASSERT_TRUE(run.treeLacks(kDialog));
    ASSERT_TRUE(run.tarvik.running());
    expectKeptAtTheEnd(run);
}

TEST(TarvikPreferences, ExitAppliesChoicesMadeByAccessibleActions)
{
    const QString file = TestSupport::writeFile(QStringLiteral("reader.bin"), QByteArray(3000, 'r'));
    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("label | 3,000 bytes")));
    ASSERT_TRUE(openPreferences(run));

    // Every control is read with a name; the text fields with their labels'.
    const QStringList lines = dialogLines(run);
    for (const char *field : {"text | Interval in seconds | ", "text | Font Name | ", "text | Font Size | ",
                              "text | Rows | ", "text | Columns | "}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString &line) { return line.startsWith(QLatin1String(field)); }))
            << field << "\n"
            << lines.join(QLatin1Char('\n')).toStdString();
    }
    int controls = 0;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QStringLiteral(" | "));
        static const QStringList roles = {QStringLiteral("text"), QStringLiteral("combo box"),
                                          QStringLiteral("check box"), QStringLiteral("push button")};
        if (!roles.contains(parts.at(0)))
            continue;
        ++controls;
        EXPECT_FALSE(parts.value(1).trimmed().isEmpty()) << line.toStdString();
    }
    EXPECT_GE(controls, 20) << lines.join(QLatin1Char('\n')).toStdString();

    // "Make backup copies" unticked, the focus put on Rows and 8 typed, and
    // "E&xit" pressed, as a screen reader does.
    auto act = [&](const QString &role, const QString &name, const QString &action) {
        return TestSupport::waitUntil([&] { return actInDialog(run, role, name, action); },
                                      TestSupport::kProgramCeilingMs);
    };
    ASSERT_TRUE(act(QStringLiteral("check box"), QStringLiteral("Make backup copies"), QStringLiteral("Toggle")));
    ASSERT_TRUE(act(QStringLiteral("text"), QStringLiteral("Rows"), QStringLiteral("SetFocus")));
    ASSERT_TRUE(run.key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(run.type(QStringLiteral("8")));
    ASSERT_TRUE(run.treeHas(QStringLiteral("text | Rows | 8"))) << run.tree().toStdString();
    ASSERT_TRUE(run.tarvik.running());
    ASSERT_TRUE(act(QStringLiteral("push button"), QStringLiteral("Exit"), QStringLiteral("Press")));
    ASSERT_TRUE(run.treeLacks(kDialog));
    ASSERT_TRUE(run.tarvik.running());
    expectKeptAtTheEnd(run);
}

// An auto-save interval in the settings file too large for the setting is
// shown as the largest the dialog takes, and kept so at the end; one below
// the range as 0.
TEST(TarvikPreferences, AnIntervalOutOfRangeInTheSettingsFileIsHeldAtTheNearerEnd)
{
    const struct {
        const char *stored;
        const char *shown;
    } cases[] = {{"1e308", "2147483647"}, {"-99999999999999999999", "0"}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ++n;
        writeTarvikSettings(QByteArray("Auto Save Interval=") + c.stored + "\r\n");
        const QString file = TestSupport::writeFile(QStringLiteral("interval%1.bin").arg(n), QByteArray(3000, 'i'));
        TarvikOn run(file);
        ASSERT_EQ(run.desktop.missing(), QString());
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | 3,000 bytes")));
        ASSERT_TRUE(openPreferences(run));
        EXPECT_TRUE(run.treeHas(QStringLiteral("text | Interval in seconds | ") + QLatin1String(c.shown)))
            << run.tree().toStdString();
        ASSERT_TRUE(run.key(QStringLiteral("Escape")));
        ASSERT_TRUE(run.treeLacks(kDialog));
        ASSERT_TRUE(run.tarvik.running());
        ::kill(pid_t(run.tarvik.processId()), SIGTERM);
        EXPECT_TRUE(run.tarvik.endsCleanly());
        const QString settings = QString::fromUtf8(
            TestSupport::readFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini")));
        EXPECT_TRUE(settings.contains(QStringLiteral("Auto Save Interval=") + QLatin1String(c.shown)))
            << settings.toStdString();
    }
}
