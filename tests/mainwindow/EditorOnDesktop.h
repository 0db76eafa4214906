#pragma once

// The built editor on the shared test desktop: waiting for its windows, what
// the screen shows, keys and clicks as a person gives them.
#include "DesktopSession.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QColor>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// What a screen reader finds of a program on one of the test desktops, and
// what it does there.
class AccessibleTreeChecks
{
protected:
    explicit AccessibleTreeChecks(const DesktopSession &session) : m_session(session) {}

    // Waits until a line of the program's accessible tree holds the text.
    bool treeHas(DesktopProgram &program, const QString &line)
    {
        return TestSupport::waitUntil(
            [&] {
                const QStringList tree = m_session.accessibleTree(program.processId());
                return std::any_of(tree.begin(), tree.end(),
                                   [&](const QString &entry) { return entry.contains(line); });
            },
            TestSupport::kProgramCeilingMs);
    }

    // Waits until the program's accessible tree has no line holding the text.
    bool treeLacks(DesktopProgram &program, const QString &text)
    {
        return TestSupport::waitUntil(
            [&] {
                const QStringList tree = m_session.accessibleTree(program.processId());
                return !tree.isEmpty() && std::none_of(tree.begin(), tree.end(), [&](const QString &line) {
                    return line.contains(text);
                });
            },
            TestSupport::kProgramCeilingMs);
    }

    // Whether a line of the program's accessible tree holds the text now.
    bool treeHoldsNow(DesktopProgram &program, const QString &text)
    {
        const QStringList tree = m_session.accessibleTree(program.processId());
        return std::any_of(tree.begin(), tree.end(), [&](const QString &line) { return line.contains(text); });
    }

    // Chooses a view tab through its accessible action, as a screen reader
    // does, once the tab shows.
    bool pressTab(DesktopProgram &program, const QString &tab)
    {
        return TestSupport::waitUntil(
            [&] {
                return m_session.doAction(program.processId(), QStringLiteral("page tab"), tab,
                                          QStringLiteral("press"));
            },
            TestSupport::kProgramCeilingMs);
    }

private:
    const DesktopSession &m_session;
};

// The editor on the shared desktop, with its main window.
class EditorOnDesktop : public testing::Test, protected AccessibleTreeChecks
{
protected:
    EditorOnDesktop() : AccessibleTreeChecks(RealDesktop::shared()) {}

    RealDesktop &desktop = RealDesktop::shared();

    void SetUp() override { ASSERT_EQ(desktop.missing(), QString()); }

    // Waits for a window; its id ("" when it never showed).
    QString window(const QString &title, DesktopProgram &program)
    {
        const QString id = desktop.waitForWindow(title, TestSupport::kProgramCeilingMs);
        EXPECT_FALSE(id.isEmpty()) << "no window " << title.toStdString() << " showed; "
                                   << (program.running() ? "the program runs" : program.output().toStdString());
        return id;
    }

    // Another program that tells every key it gets (xev), its window in
    // `windowId` once it shows ("" when it never did).
    std::unique_ptr<DesktopProgram> startKeyWatcher(QString &windowId)
    {
        const QString xev = QStandardPaths::findExecutable(QStringLiteral("xev"));
        EXPECT_FALSE(xev.isEmpty()) << "xev is not installed";
        auto watcher = std::make_unique<DesktopProgram>(
            xev, QStringList{QStringLiteral("-event"), QStringLiteral("keyboard")});
        windowId = window(QStringLiteral("^Event Tester$"), *watcher);
        return watcher;
    }

    // Waits until the key watcher has got the key of each letter.
    static bool watcherGot(DesktopProgram &watcher, const QString &letters)
    {
        return TestSupport::waitUntil(
            [&] {
                const QString seen = watcher.output();
                return std::all_of(letters.begin(), letters.end(), [&](QChar letter) {
                    return seen.contains(QStringLiteral("(keysym 0x%1, %2)").arg(letter.unicode(), 0, 16).arg(letter));
                });
            },
            TestSupport::kProgramCeilingMs);
    }

    // Waits until the screen shows at least `least` pixels of the colour.
    bool screenShows(QColor colour, int least = 2000)
    {
        return TestSupport::waitUntil(
            [&] { return RealDesktop::countColour(desktop.grab(QStringLiteral("0")), colour) >= least; },
            TestSupport::kProgramCeilingMs);
    }

    bool key(const QString &keys)
    {
        return desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).has_value();
    }

    bool type(const QString &text)
    {
        return desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text})
            .has_value();
    }

    // Clicks an object of the program's accessible tree, once it shows.
    bool click(DesktopProgram &program, const QString &role, const QString &name)
    {
        return TestSupport::waitUntil([&] { return desktop.click(program.processId(), role, name); },
                                      TestSupport::kProgramCeilingMs);
    }

    // Closes a window as a person does (the window manager's Alt+F4).
    bool close(const QString &windowId)
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId, QStringLiteral("key"),
                      QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")})
            .has_value();
    }
};
