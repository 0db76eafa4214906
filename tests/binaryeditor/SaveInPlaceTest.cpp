// A save through the main window keeps what the file is beyond its bytes:
// its other names (hard links), a symbolic link that leads to it, its mode.
// A write the disk has no room for names that reason.
#include "EditorFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

const QByteArray kOld("0123456789");
// "41" typed over byte 1 gives "A123456789".
const QByteArray kNew("A123456789");

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

mode_t permissionsOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Types over byte 1 and saves to the path the editor proposes.
void typeAndSave(OpenEditor &e)
{
    e.enterEditMode();
    ASSERT_TRUE(e.s().EditMode);
    e.type(QStringLiteral("41"));
    dialogs().expect(QStringLiteral("save"), e.path);
    e.window.action(QStringLiteral("mnuFileSave"))->trigger();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_FALSE(e.s().SaveFailed);
    EXPECT_FALSE(e.s().Dirty);
}

// The device itself, not a file that took its name.
bool isCharacterDevice(const char *path)
{
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

} // namespace

TEST(SaveInPlace, TheFileKeepsItsOtherNamesItsLinkAndItsMode)
{
    struct Case {
        const char *what;
        // Gives the file its other name (or link), returning the name that
        // must show the saved bytes too; empty when there is none.
        std::function<QString(const QString &file)> otherName;
        bool sameInode; // the saved file is the very file that was opened
    } cases[] = {
        {"a second hard link",
         [](const QString &file) {
             const QString other = file + QStringLiteral(".other");
             return ::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0 ? other
                                                                                                           : QString();
         },
         true},
        {"three names",
         [](const QString &file) {
             const QString second = file + QStringLiteral(".second");
             const QString third = file + QStringLiteral(".third");
             if (::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()) != 0)
                 return QString();
             return ::link(QFile::encodeName(file).constData(), QFile::encodeName(third).constData()) == 0 ? third
                                                                                                           : QString();
         },
         true},
        {"a symbolic link to it",
         [](const QString &file) {
             const QString link = file + QStringLiteral(".link");
             return QFile::link(file, link) ? link : QString();
         },
         false},
        {"one name only", [](const QString &) { return QString(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_'));
        OpenEditor e(kOld, 16, 32, name + QStringLiteral(".bin"));
        ASSERT_TRUE(e.started);
        ASSERT_EQ(e.s().FileData, kOld);
        ASSERT_TRUE(
            QFile::setPermissions(e.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QString other = c.otherName(e.path);
        const ino_t inodeBefore = inodeOf(e.path);

        typeAndSave(e);
        EXPECT_TRUE(e.window.isVisible());

        EXPECT_EQ(TestSupport::readFile(e.path), kNew);
        if (!other.isEmpty()) {
            EXPECT_EQ(TestSupport::readFile(other), kNew) << other.toStdString();
        }
        if (c.sameInode) {
            EXPECT_EQ(inodeOf(e.path), inodeBefore);
        }
        EXPECT_EQ(permissionsOf(e.path), mode_t(0640));
        // The backup holds the bytes as they were opened.
        EXPECT_EQ(TestSupport::readFile(e.path + QStringLiteral(".bak")), kOld);
        EXPECT_TRUE(e.window.close());
    }
}

TEST(DiskFull, TheSaveAndTheBackupNameTheFullDisk)
{
    // /dev/full takes no byte: every write to it fails as on a full disk.
    if (!isCharacterDevice("/dev/full") || ::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    struct Case {
        const char *what;
        bool backupOnTheFullDevice;
    } cases[] = {
        {"the save", false}, {"the backup at the open", true}, // through a link: refused, the device never written
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = TestSupport::writeFile(name + QStringLiteral("/full.bin"), kOld);
        if (c.backupOnTheFullDevice) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path + QStringLiteral(".bak")));
        }
        if (c.backupOnTheFullDevice) {
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                             QStringLiteral("cmdFileOpen_Click\r\n75     "));
        }
        auto window = std::make_unique<frmMain>();
        window->setScreenWidthForFirstRun(1024);
        ASSERT_TRUE(window->startUp({path}));
        ASSERT_TRUE(window->state().FileLoaded);
        const qsizetype boxesBefore = dialogs().log().size();

        if (c.backupOnTheFullDevice) {
            window->files().settleBackup();
            EXPECT_TRUE(TestSupport::waitUntil([] { return dialogs().pendingCount() == 0; }));
            EXPECT_TRUE(dialogs().log().filter(QStringLiteral("symbolic link")).size() == 1)
                << dialogs().log().join(QLatin1Char('|')).toStdString();
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                             QStringLiteral("No backup copy of this file could be made:"));
            window->action(QStringLiteral("mnuEditMode"))->trigger();
            EXPECT_FALSE(window->state().EditMode);
        } else {
            window->state().FileData[0] = 'A';
            window->state().Dirty = true;
            dialogs().expect(QStringLiteral("save"), QStringLiteral("/dev/full"));
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("CmdSave\r\n61     "));
            window->action(QStringLiteral("mnuFileSave"))->trigger();
            EXPECT_TRUE(window->state().SaveFailed);
            EXPECT_TRUE(window->state().Dirty);
        }
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_TRUE(window->isVisible());
        ASSERT_GT(dialogs().log().size(), boxesBefore);
        const QString shown = dialogs().log().last();
        if (!c.backupOnTheFullDevice) {
            EXPECT_TRUE(shown.contains(qt_error_string(ENOSPC))) << shown.toStdString();
        }
        EXPECT_FALSE(shown.contains(QStringLiteral("Unknown error"))) << shown.toStdString();
        // The file itself is untouched, and the device was written, never
        // replaced by a file.
        EXPECT_EQ(TestSupport::readFile(path), kOld);
        EXPECT_TRUE(isCharacterDevice("/dev/full"));
        if (window->state().Dirty) {
            dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"), BinEditor::kChangedQuestion);
        }
        EXPECT_TRUE(window->close());
    }
}
