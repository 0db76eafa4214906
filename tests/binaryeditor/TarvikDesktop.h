#pragma once

// The built binary editor started with a file on the shared test desktop,
// and what the desktop tests ask of it through the accessibility bus.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

struct TarvikDesktop {
    RealDesktop &desktop = RealDesktop::shared();
    DesktopProgram tarvik;
    QString window; // "" when the main window did not show

    explicit TarvikDesktop(const QString &file) : tarvik(QStringLiteral("Tarvik"), {file})
    {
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
};
