// A save through the main window keeps what the file is beyond its bytes:
// its other names (hard links), a symbolic link that leads to it, its mode.
// A write the disk has no room for names that reason.
#include "EditorFixture.h"

#include "binaryeditor/FileBytes.h"
#include "binaryeditor/FileWriting.h"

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

// A file written in place is read back once written: one that another
// program shortened or wrote meanwhile is a failed save, whatever it holds.
TEST(SaveInPlace, AFileShortenedOrWrittenByAnotherProgramMeanwhileIsAFailedSave)
{
    const QByteArray before(3 * 1024 * 1024, 'o');
    QByteArray saved = before;
    saved[0] = 'A';
    const FileBytes bytes(saved);
    struct Case {
        const char *what;
        // What the other program does once half of the new bytes are written.
        std::function<void(const QString &file)> meanwhile;
        bool fails;
    } cases[] = {
        {"shortened to nothing", [](const QString &file) { ::truncate(QFile::encodeName(file).constData(), 0); }, true},
        // Cut after the bytes written so far: the rest is written again.
        {"shortened to two thirds",
         [&](const QString &file) { ::truncate(QFile::encodeName(file).constData(), before.size() * 2 / 3); }, false},
        {"a byte written over",
         [](const QString &file) {
             QFile other(file);
             if (other.open(QIODevice::ReadWrite) && other.seek(10))
                 other.write("X", 1);
         },
         true},
        // Cut back to its length by the save itself.
        {"lengthened", [&](const QString &file) { ::truncate(QFile::encodeName(file).constData(), before.size() * 2); },
         false},
        {"left alone", [](const QString &) {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = TestSupport::writeFile(QStringLiteral("linked.bin"), before);
        const QString other = file + QStringLiteral(".other");
        QFile::remove(other);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        ASSERT_TRUE(FileWriting::writesInPlaceForLinks(file));
        FileWriting::Content content;
        content.size = saved.size();
        // Written at the descriptor's own offset, as the program writes: the
        // second half lands where the first ended, whatever the file is then.
        content.writeTo = [&](int fd) {
            const qint64 half = saved.size() / 2;
            if (::write(fd, saved.constData(), size_t(half)) != half)
                return EIO;
            c.meanwhile(file);
            return ::write(fd, saved.constData() + half, size_t(saved.size() - half)) == saved.size() - half ? 0 : EIO;
        };
        bool differs = false;
        content.checkWritten = [&](int fd) { return bytes.compareWithFile(fd, saved.size(), differs); };
        int number = 0;
        QString description;
        const bool written = FileWriting::writeWhole(file, content, number, description);
        EXPECT_EQ(written, !c.fails) << description.toStdString();
        EXPECT_EQ(differs, c.fails);
        if (c.fails) {
            EXPECT_EQ(number, 57);
        } else {
            // What was cut was written again whole: the save holds.
            EXPECT_EQ(TestSupport::readFile(file), saved);
        }
        QFile::remove(other);
    }
}

// Read back, a file is the bytes only when it holds all of them and no more.
TEST(SaveInPlace, ReadBackAFileHoldsTheBytesOnlyWhenWholeAndNoLonger)
{
    const QByteArray bytes("0123456789");
    const FileBytes held(bytes);
    struct Case {
        QByteArray file;
        bool same;
    } cases[] = {{bytes, true}, {"012345678", false}, {"0123456789!", false}, {"0123X56789", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.constData());
        const QString path = TestSupport::writeFile(QStringLiteral("readback.bin"), c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bool differs = false;
        const int failure = held.compareWithFile(file.handle(), bytes.size(), differs);
        EXPECT_EQ(failure == 0, c.same);
        EXPECT_EQ(differs, !c.same);
    }
}
