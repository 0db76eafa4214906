#pragma once

// The built editor on the test desktop with the design page, driven with a
// real mouse and keyboard: the place of the Design tab, clicks as xdotool
// steps, dead keys put on the keyboard for one test, and the check that what
// they composed was saved once inside the page's body.
#include "DesignPageOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QChar>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class DesignKeysOnDesktop : public DesignPageOnDesktop
{
public:
    // A keyboard with dead keys (US International): the keysyms of a dead
    // acute, grave and diaeresis (dead_acute, dead_grave, dead_diaeresis),
    // the keys typed (each dead key before its letter, and an "x"), and the
    // letters they compose.
    static inline const QStringList kDeadKeysyms{QStringLiteral("0xfe51"), QStringLiteral("0xfe50"),
                                                 QStringLiteral("0xfe57")};
    static inline const QStringList kDeadKeys{
        QStringLiteral("dead_acute"),     QStringLiteral("e"), QStringLiteral("dead_grave"), QStringLiteral("a"),
        QStringLiteral("dead_diaeresis"), QStringLiteral("u"), QStringLiteral("x")};
    static inline const QByteArray kComposed = QStringLiteral("\u00e9\u00e0\u00fcx").toUtf8();

protected:
    void TearDown() override
    {
        // The keys taken for other keysyms have none again.
        if (!m_keysPut.isEmpty()) {
            DesktopProgram clear(QStringLiteral("keyboard_keysyms"), QStringList{QStringLiteral("clear")} << m_keysPut);
            EXPECT_TRUE(clear.endsCleanly()) << clear.output().toStdString();
        }
    }

    // Puts the keysyms (dead keys, say) on keys of the desktop's keyboard
    // that have none, as a layout that has them does, until the test's end;
    // xdotool then types them as a person does, without a change of the
    // keyboard's map around each key.
    bool putOnTheKeyboard(const QStringList &keysyms)
    {
        DesktopProgram put(QStringLiteral("keyboard_keysyms"), QStringList{QStringLiteral("put")} << keysyms);
        const bool done = put.endsCleanly();
        m_keysPut << put.output().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(done) << put.output().toStdString();
        return done && m_keysPut.size() == keysyms.size();
    }

    // Waits until the editor shows its Design tab; where it is on the screen.
    std::optional<QRect> designTab(DesktopProgram &editor)
    {
        std::optional<QRect> tab;
        TestSupport::waitUntil(
            [&] {
                return (tab = desktop.find(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Design")))
                    .has_value();
            },
            TestSupport::kProgramCeilingMs);
        return tab;
    }

    // The xdotool steps of a click into the middle of the rectangle, and of a
    // person's pause after it (none for 0).
    static QStringList clickSteps(const QRect &where, int pauseMs = 0)
    {
        QStringList steps{QStringLiteral("mousemove"), QString::number(where.center().x()),
                          QString::number(where.center().y()), QStringLiteral("click"), QStringLiteral("1")};
        if (pauseMs > 0)
            steps << QStringLiteral("sleep") << QString::number(pauseMs / 1000.0);
        return steps;
    }

    // Ctrl+S, and the file then holds the letters the dead keys composed,
    // once, inside its body, and nothing else typed: no accent of its own, no
    // letter twice.
    void composedSavedOnceInsideTheBody(DesktopProgram &editor, const QString &path)
    {
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path).contains(kComposed); },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(path).toStdString();
        ASSERT_TRUE(editor.running());
        const QByteArray saved = TestSupport::readFile(path);
        EXPECT_GT(saved.indexOf(kComposed), saved.indexOf("<body")) << saved.toStdString();
        EXPECT_LT(saved.indexOf(kComposed), saved.indexOf("</body>")) << saved.toStdString();
        EXPECT_EQ(saved.count(kComposed), 1) << saved.toStdString();
        EXPECT_EQ(QByteArray(saved).replace(kComposed, QByteArray()), kPage) << saved.toStdString();
    }

    // Another program that watches its keys (started in `other`, its window
    // in `otherWindow`), its small window moved over the right of the
    // editor's, whose main window `main` then has the keyboard; `raised`:
    // and the other window raised over it in the same xdotool call.
    void keyWatcherBesideTheEditor(const QString &main, std::unique_ptr<DesktopProgram> &other, QString &otherWindow,
                                   bool raised = false)
    {
        other = startKeyWatcher(otherWindow);
        ASSERT_FALSE(otherWindow.isEmpty());
        QStringList steps{QStringLiteral("windowmove"), otherWindow, QStringLiteral("1000"), QStringLiteral("100")};
        steps << QStringLiteral("windowactivate") << QStringLiteral("--sync") << main;
        if (raised)
            steps << QStringLiteral("windowraise") << otherWindow;
        ASSERT_TRUE(desktop.xdotool(steps));
    }

    // The other program has the keyboard still, the editor runs on with the
    // document (`name` at `path`) unchanged, and then closes cleanly.
    void keyboardStayedElsewhere(DesktopProgram &editor, const QString &otherWindow, const QString &name,
                                 const QString &path)
    {
        EXPECT_EQ(desktop.xdotool({QStringLiteral("getactivewindow")}).value_or(QString()).trimmed(), otherWindow);
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeLacks(editor, name + QStringLiteral(" *")));
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_EQ(TestSupport::readFile(path), kPage);
    }

private:
    // The keys putOnTheKeyboard() took.
    QStringList m_keysPut;
};
