// The design view's working copy in the built editor on the test desktop, as
// root and as an ordinary user: a person's own "<page>.tmp" beside the page
// is never written over or deleted (the copy goes to the program folder), and
// Save As onto the page's working copy
// keeps the file it saved.
#include "EditorOnDesktop.h"
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
// The page's background: no part of the editor has this colour.
const QColor kPagePink(0xd0, 0x40, 0x80);
const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head><title>Copy</title></head>\n"
                         "<body style=\"background:#d04080\">\n<p>Hello there</p>\n</body>\n</html>\n";
const QByteArray kPersonsFile = "the person's own notes, kept beside the page\n";

struct User {
    const char *name;
    bool ordinary;
};
const User kUsers[] = {{"root", false}, {"nobody", true}};

class DesktopDesignCopy : public EditorOnDesktop
{
protected:
    // A page in a folder of its own.
    QString writePage(const QString &folder)
    {
        return TestSupport::writeFile(folder + QStringLiteral("/page.html"), kPage);
    }

    // The settings folder's files, by their paths below it.
    static QHash<QString, QByteArray> settingsNow()
    {
        QHash<QString, QByteArray> files;
        const QDir folder(qEnvironmentVariable("XDG_CONFIG_HOME"));
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                files.insert(folder.relativeFilePath(path), file.readAll());
        }
        return files;
    }

    // Puts the settings folder back as it was: the files it held then, with
    // what they held, and no others.
    static bool restoreSettings(const QHash<QString, QByteArray> &files)
    {
        const QDir folder(qEnvironmentVariable("XDG_CONFIG_HOME"));
        for (const QString &relative : settingsNow().keys()) {
            if (!files.contains(relative) && !QFile::remove(folder.filePath(relative)))
                return false;
        }
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile file(folder.filePath(it.key()));
            if (!folder.mkpath(QFileInfo(file).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(it.value()) != it.value().size())
                return false;
        }
        return true;
    }

    // The editor on the file, as the user: the ordinary user gets the
    // test's home first (and so every file written in it so far). Root's
    // editor starts first; the ordinary user's starts with the settings
    // root's started with, not with those root's left behind: a first start
    // lays the window out unlike a later one, and the ordinary user's editor
    // is clicked where root's showed its objects. The ordinary user's web
    // pages are shown with the web engine's sandbox, as a person's are: the
    // tests' own switch for root is not handed on.
    std::unique_ptr<DesktopProgram> start(const User &user, const QString &file,
                                          const QProcessEnvironment &env = QProcessEnvironment())
    {
        std::optional<std::pair<uid_t, gid_t>> runAs;
        QStringList unset;
        if (!user.ordinary) {
            m_settingsAtRootsStart = settingsNow();
        } else {
            EXPECT_TRUE(m_settingsAtRootsStart.has_value()) << "root's editor was not started first";
            if (m_settingsAtRootsStart) {
                EXPECT_TRUE(restoreSettings(*m_settingsAtRootsStart));
            }
            EXPECT_TRUE(OrdinaryUser::handOverHome());
            unset << QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");
            if (const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo())
                runAs = std::pair{ids->user, ids->group};
        }
        return std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), QStringList{file}, env, unset, runAs);
    }

    std::optional<QRect> windowGeometry(const QString &windowId)
    {
        const std::optional<QString> shell = desktop.xdotool(
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
        if (!shell)
            return std::nullopt;
        QHash<QString, int> values;
        for (const QString &line : shell->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(QLatin1Char('='));
            values.insert(line.left(at), line.mid(at + 1).toInt());
        }
        return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                     values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
    }

    // Clicks an object of the editor's window as a person with a mouse does.
    // Root's editor is on the accessibility bus, which finds the object; the
    // place is kept, measured from the window's nearest bottom or top corner.
    // The ordinary user's editor is not on the bus: it is clicked at the
    // place the object had in root's editor (the same settings, so the same
    // layout).
    bool clickObject(DesktopProgram &editor, const QString &windowId, const User &user, const QString &role,
                     const QString &name)
    {
        const std::optional<QRect> window = windowGeometry(windowId);
        if (!window)
            return false;
        const QString key = role + QLatin1Char('|') + name;
        if (!user.ordinary) {
            std::optional<QRect> object;
            if (!TestSupport::waitUntil(
                    [&] { return (object = desktop.find(editor.processId(), role, name)).has_value(); },
                    TestSupport::kProgramCeilingMs))
                return false;
            const QPoint centre = object->center();
            const bool low = centre.y() > window->center().y();
            m_places.insert(key, {low, centre - (low ? window->bottomLeft() : window->topLeft())});
            return desktop.click(editor.processId(), role, name);
        }
        if (!m_places.contains(key))
            return false;
        const auto [low, offset] = m_places.value(key);
        const QPoint at = (low ? window->bottomLeft() : window->topLeft()) + offset;
        return desktop
            .xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                      QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }

    // How many windows of the program show (a menu that opens is one more).
    int windowsShown(DesktopProgram &program)
    {
        const std::optional<QString> ids = desktop.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--pid"),
                                                            QString::number(program.processId())});
        return ids ? int(ids->split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) : 0;
    }

    // Gives the window the keyboard and types the keys (xdotool's names).
    bool keys(const QString &windowId, const QString &names)
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId, QStringLiteral("key"),
                      QStringLiteral("--clearmodifiers"), names})
            .has_value();
    }
    bool typeInto(const QString &windowId, const QString &text)
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId, QStringLiteral("type"),
                      QStringLiteral("--delay"), QStringLiteral("40"), text})
            .has_value();
    }

    // The design view shows the page: its working copy is written (`copied`
    // tells), and the page is there (on the accessibility bus for root's
    // editor; on the screen, in its colour, for the ordinary user's). The
    // main window is made anew for its first web view: its id afterwards.
    QString showDesign(DesktopProgram &editor, const QString &windowId, const User &user,
                       const std::function<bool()> &copied)
    {
        EXPECT_TRUE(clickObject(editor, windowId, user, QStringLiteral("page tab"), QStringLiteral("Design")));
        EXPECT_TRUE(TestSupport::waitUntil(copied, TestSupport::kProgramCeilingMs))
            << "no working copy was written; the editor wrote:\n"
            << editor.output().toStdString();
        const bool shows = user.ordinary
                               ? screenShows(kPagePink)
                               : TestSupport::waitUntil(
                                   [&] {
                                       return desktop
                                           .find(editor.processId(), QStringLiteral("document web"), QString())
                                           .has_value();
                                   },
                                   TestSupport::kProgramCeilingMs);
        EXPECT_TRUE(shows) << "the design view never showed; the editor wrote:\n" << editor.output().toStdString();
        EXPECT_TRUE(editor.running());
        QString remade;
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                const std::optional<QString> ids = desktop.xdotool(
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), kMainTitle});
                const QStringList found = ids ? ids->trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                              : QStringList();
                remade = found.size() == 1 ? found.first() : QString();
                return !remade.isEmpty();
            },
            TestSupport::kProgramCeilingMs));
        return remade;
    }

    // The design view's working copies in the program folder.
    static QStringList copiesInProgramFolder()
    {
        return QDir(ProgramFolder::path() + QStringLiteral("/temp/autosave/files"))
            .entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    }

    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QHash<QString, std::pair<bool, QPoint>> m_places;
    std::optional<QHash<QString, QByteArray>> m_settingsAtRootsStart;
};

} // namespace

// The person's "page.html.tmp" lies beside the page: it keeps every byte
// through the switch to the design view, typing and saving there, and the
// close. The working copy goes to the program folder meanwhile, and is gone
// after the close.
TEST_F(DesktopDesignCopy, APersonsTmpFileBesideThePageIsLeftAlone)
{
    for (const User &user : kUsers) {
        SCOPED_TRACE(user.name);
        if (user.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the editor as";
        const QString folder = QStringLiteral("site-") + QLatin1String(user.name);
        const QString page = writePage(folder);
        const QString persons = TestSupport::writeFile(folder + QStringLiteral("/page.html.tmp"), kPersonsFile);
        const QStringList before = filesIn(QFileInfo(page).absolutePath());
        auto unchanged = [&] { return TestSupport::readFile(persons) == kPersonsFile; };

        std::unique_ptr<DesktopProgram> editor = start(user, page);
        const QString main = window(QStringLiteral("page\\.html"), *editor);
        ASSERT_FALSE(main.isEmpty());
        const QString remade = showDesign(*editor, main, user, [] { return !copiesInProgramFolder().isEmpty(); });
        ASSERT_FALSE(remade.isEmpty());
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(unchanged()) << "after the switch to the design view";
        EXPECT_EQ(copiesInProgramFolder().size(), 1);

        // A click into the page, and the words go there.
        ASSERT_TRUE(clickObject(*editor, remade, user, QStringLiteral("document web"), QString()));
        ASSERT_TRUE(typeInto(remade, QStringLiteral("Added ")));
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(unchanged()) << "after typing in the design view";

        ASSERT_TRUE(keys(remade, QStringLiteral("ctrl+s")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(page).contains("Added "); },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(page).toStdString();
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(unchanged()) << "after the save";

        ASSERT_TRUE(close(window(kMainTitle, *editor)));
        EXPECT_TRUE(editor->endsCleanly());
        EXPECT_TRUE(unchanged()) << "after the close";
        EXPECT_EQ(filesIn(QFileInfo(page).absolutePath()), before);
        EXPECT_EQ(copiesInProgramFolder(), QStringList());
    }
}

// Text typed in the source, the design view shown, Save As onto the page's
// own working copy ("page.html.tmp", Yes to replace it): the file saved
// holds the text and stays, the document is saved under that name, and
// nothing else is left beside the page after the close.
TEST_F(DesktopDesignCopy, SaveAsOntoThePagesWorkingCopyKeepsTheFileSaved)
{
    for (const User &user : kUsers) {
        SCOPED_TRACE(user.name);
        if (user.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the editor as";
        const QString folder = QStringLiteral("saveas-") + QLatin1String(user.name);
        const QString page = writePage(folder);
        const QString target = page + QStringLiteral(".tmp");
        const QString log = TestSupport::path(folder + QStringLiteral("-dialogs.log"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
                   TestSupport::writeFile(folder + QStringLiteral("-dialogs.txt"),
                                          "save | " + target.toUtf8() + "\nmsgbox | Yes | already exists\n"));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
        const QByteArray typed = "typed words";
        const QByteArray expected = kPage + typed;

        std::unique_ptr<DesktopProgram> editor = start(user, page, env);
        const QString main = window(QStringLiteral("page\\.html"), *editor);
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(keys(main, QStringLiteral("ctrl+End")));
        ASSERT_TRUE(typeInto(main, QString::fromUtf8(typed)));
        ASSERT_TRUE(editor->running());
        const QString remade = showDesign(*editor, main, user, [&] { return QFileInfo::exists(target); });
        ASSERT_FALSE(remade.isEmpty());
        ASSERT_TRUE(editor->running());

        const int shown = windowsShown(*editor);
        ASSERT_TRUE(clickObject(*editor, remade, user, QStringLiteral("menu item"), QStringLiteral("File")));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return windowsShown(*editor) > shown; }, TestSupport::kProgramCeilingMs))
            << "the File menu never opened";
        ASSERT_TRUE(editor->running());
        ASSERT_TRUE(
            clickObject(*editor, remade, user, QStringLiteral("menu item"), QStringLiteral("Save Document As")));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(log).contains("already exists"); },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(log).toStdString();
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(target) == expected; },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(target).toStdString();
        // The caption names the file saved; it is still there afterwards.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return desktop.hasWindow(QStringLiteral("page\\.html\\.tmp")); },
                                           TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(editor->running());
        EXPECT_EQ(TestSupport::readFile(target), expected);

        ASSERT_TRUE(close(window(kMainTitle, *editor)));
        EXPECT_TRUE(editor->endsCleanly()) << TestSupport::readFile(log).toStdString();
        EXPECT_EQ(TestSupport::readFile(target), expected);
        EXPECT_EQ(TestSupport::readFile(page), kPage);
        EXPECT_EQ(filesIn(QFileInfo(page).absolutePath()),
                  (QStringList{QStringLiteral("page.html"), QStringLiteral("page.html.tmp")}));
        EXPECT_EQ(copiesInProgramFolder(), QStringList());
    }
}
