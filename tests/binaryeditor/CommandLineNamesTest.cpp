// Files named on the command line whose backup cannot be made beside them: a
// name at the file system's length limit (the backup's name is four bytes
// longer) and a file beside a folder that has the backup's name. The file is
// shown; edit mode says why there is no backup.
#include "EditorFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

const QByteArray kBytes("named on the command line");
const QString kNoBackup = QStringLiteral("No backup copy of this file could be made");

} // namespace

TEST(CommandLineNames, AFileWhoseBackupCannotBeMadeOpensAndEditModeSaysWhy)
{
    struct Case {
        const char *what;
        QString name;
        bool folderInTheWay;
        const char *reason; // in the box's text, when given
        // Whether the open says so: a backup whose name has no room beside
        // the file can never be made, which edit mode alone says, once.
        bool toldAtOpen;
    } cases[] = {
        {"a name of 255 bytes", QString(251, QLatin1Char('n')) + QStringLiteral(".bin"), false, "too long", false},
        {"a name of 252 bytes", QString(248, QLatin1Char('m')) + QStringLiteral(".bin"), false, "too long", false},
        {"a folder named as the backup", QStringLiteral("beside.bin"), true, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = TestSupport::writeFile(folder + QLatin1Char('/') + c.name, kBytes);
        ASSERT_TRUE(QFileInfo::exists(path));
        if (c.folderInTheWay) {
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".bak")));
        }
        const qsizetype boxesBefore = dialogs().log().size();

        // Shown, and the open says why no backup was made, unless it never can be.
        if (c.toldAtOpen)
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cmdFileOpen_Click\r\n"));
        const qsizetype toldAtOpen = c.toldAtOpen ? 1 : 0;
        auto window = std::make_unique<frmMain>();
        window->setScreenWidthForFirstRun(1024);
        ASSERT_TRUE(window->startUp({path}));
        BinaryEditorState &s = window->state();
        window->files().settleBackup();
        EXPECT_TRUE(TestSupport::waitUntil([] { return dialogs().pendingCount() == 0; }));
        ASSERT_EQ(dialogs().log().size(), boxesBefore + toldAtOpen)
            << dialogs().log().join(QLatin1Char('|')).toStdString();
        if (c.toldAtOpen) {
            EXPECT_TRUE(dialogs().log().last().contains(c.reason ? QLatin1String(c.reason) : QLatin1String("folder"),
                                                        Qt::CaseInsensitive))
                << dialogs().log().last().toStdString();
        }
        EXPECT_TRUE(s.FileLoaded);
        EXPECT_EQ(s.OpenFilePath, path);
        EXPECT_EQ(s.FileData, kBytes);
        EXPECT_EQ(QFileInfo(path + QStringLiteral(".bak")).isDir(), c.folderInTheWay);

        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kNoBackup);
        window->action(QStringLiteral("mnuEditMode"))->trigger();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_FALSE(s.EditMode);
        ASSERT_EQ(dialogs().log().size(), boxesBefore + toldAtOpen + 1);
        const QString shown = dialogs().log().last();
        EXPECT_TRUE(shown.contains(path + QStringLiteral(".bak"))) << shown.toStdString();
        if (c.reason) {
            EXPECT_TRUE(shown.contains(QLatin1String(c.reason), Qt::CaseInsensitive)) << shown.toStdString();
        }
        window->close();
    }
}
