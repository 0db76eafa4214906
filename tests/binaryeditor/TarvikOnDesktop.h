#pragma once

// The built binary editor on the test desktop, driven as a person drives it:
// through its accessible objects (clicks, the tree a screen reader reads)
// and keys.
#include "support/FileSizeLimited.h"
#include "support/OrdinaryUser.h"
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include <csignal>
#include <sys/stat.h>

struct TarvikOn {
    RealDesktop &desktop = RealDesktop::shared();
    DesktopProgram tarvik;
    QString window;

    // The main window is waited for unless a question comes first.
    explicit TarvikOn(const QString &file, bool questionFirst = false) : TarvikOn(QStringList{file}, questionFirst) {}
    explicit TarvikOn(const QStringList &arguments, bool questionFirst = false)
        : tarvik(QStringLiteral("Tarvik"), arguments)
    {
        if (!questionFirst)
            window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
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
    bool key(const QString &keys) const
    {
        return desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).has_value();
    }
    bool type(const QString &text) const
    {
        return desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text})
            .has_value();
    }
    // A key to the main window, raised first (Alt+F4 closes it).
    bool keyToWindow(const QString &keys) const
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                      QStringLiteral("--clearmodifiers"), keys})
            .has_value();
    }
    // The role of the first object with this name, as the tree reads it.
    QString roleOf(const QString &name) const
    {
        for (const QString &line : desktop.accessibleTree(tarvik.processId())) {
            const QStringList parts = line.trimmed().split(QStringLiteral(" | "));
            if (parts.size() >= 2 && parts.at(1) == name)
                return parts.at(0);
        }
        return QString();
    }
    // Edit mode, then "41" typed into the first byte's cell.
    testing::AssertionResult typeIntoFirstByte()
    {
        if (!click(QStringLiteral("menu item"), QStringLiteral("Edit"))
            || !click(QStringLiteral("menu item"), QStringLiteral("Edit Mode"))
            || !treeHas(QStringLiteral("label | Edit Mode")))
            return testing::AssertionFailure() << "no edit mode";
        // Typed into the main window, raised first: on a busy desktop the
        // window manager may not have given it the focus yet.
        if (!desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                              QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                              QStringLiteral("41")}))
            return testing::AssertionFailure() << "no typing";
        if (!treeHas(QStringLiteral("text | Byte value in hex | 41")))
            return testing::AssertionFailure() << "not typed";
        return tarvik.running();
    }
    // Ctrl+S, the name proposed (the file's own) taken, and Yes to the
    // question whether to replace it.
    testing::AssertionResult saveOverTheFile()
    {
        if (!key(QStringLiteral("ctrl+s")) || !treeHas(QStringLiteral("dialog | Save As")))
            return testing::AssertionFailure() << "no Save As dialog";
        if (!key(QStringLiteral("Return")) || !treeHas(QStringLiteral("Do you want to replace it?")))
            return testing::AssertionFailure() << "no question whether to replace the file";
        if (!click(QStringLiteral("push button"), QStringLiteral("Yes")))
            return testing::AssertionFailure() << "no Yes";
        return tarvik.running();
    }
};

// The built editor run as an ordinary user (or, with `ordinary` false, as
// the tests' own user), its boxes answered by a script and logged; such a
// user cannot reach the desktop's accessibility bus, so it is driven by keys
// alone.
struct ScriptedRun {
    RealDesktop &desktop = RealDesktop::shared();
    QString log;
    std::unique_ptr<DesktopProgram> tarvik;
    QString window;

    // With `fileSizeLimit`, it runs under that limit on the size of the
    // files it writes (see FileSizeLimited.h).
    ScriptedRun(const QString &name, const QString &file, const QByteArray &script, bool ordinary = true,
                std::optional<qint64> fileSizeLimit = std::nullopt)
    {
        const QString scriptPath = TestSupport::writeFile(name + QStringLiteral(".txt"), script);
        log = TestSupport::path(name + QStringLiteral(".log"));
        if (ordinary)
            OrdinaryUser::handOverHome();
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), scriptPath);
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
        std::optional<std::pair<uid_t, gid_t>> runAs;
        if (const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo(); ids && ordinary)
            runAs = std::pair{ids->user, ids->group};
        if (fileSizeLimit)
            tarvik = std::make_unique<DesktopProgram>(
                FileSizeLimited::prlimit(),
                FileSizeLimited::arguments(*fileSizeLimit, QStringLiteral("Tarvik"), {file}), env, QStringList{},
                runAs);
        else
            tarvik = std::make_unique<DesktopProgram>(QStringLiteral("Tarvik"), QStringList{file}, env, QStringList{},
                                                      runAs);
        window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    }
    bool keys(const QStringList &keys)
    {
        for (const QString &key : keys) {
            if (!desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                  QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}))
                return false;
        }
        return true;
    }
    QString shown() const { return QString::fromUtf8(TestSupport::readFile(log)); }
    // Whether it runs as an ordinary user (not root).
    bool ordinary() const
    {
        struct stat status {};
        return ::stat(QStringLiteral("/proc/%1").arg(tarvik->processId()).toLatin1().constData(), &status) == 0
               && status.st_uid != 0;
    }
};

// The next start on `file` offers its auto-save copy as left by a crash; Yes
// opens it (its size shown as `sizeLabel`, "3,000 bytes"); the program then
// ends on SIGTERM, the file as it was.
inline void expectCrashCopyOfferedAndOpened(const QString &file, const QString &sizeLabel)
{
    const QByteArray bytes = TestSupport::readFile(file);
    TarvikOn next(file, true);
    ASSERT_TRUE(next.treeHas(QStringLiteral("did not shutdown")));
    ASSERT_TRUE(next.click(QStringLiteral("push button"), QStringLiteral("Yes")));
    ASSERT_FALSE(next.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$")).isEmpty());
    ASSERT_TRUE(next.treeHas(QStringLiteral("label | ") + sizeLabel));
    ASSERT_TRUE(next.tarvik.running());
    ::kill(pid_t(next.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(next.tarvik.endsCleanly());
    EXPECT_EQ(TestSupport::readFile(file), bytes);
}

// Writes the binary editor's settings file with these lines of its
// "Misc Settings".
inline void writeTarvikSettings(const QByteArray &misc)
{
    TestSupport::writeFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini"),
                           QByteArray("[Misc Settings]\r\n") + misc);
}
