// Every writer of the editor's own files on a full disk (the file size limit,
// in a child of the test): the write answers false, the old file stays whole,
// nothing is left beside it, and a line on stderr names the file.
#include "FullDisk.h"
#include "TestSupport.h"

#include "core/FtpTempCopy.h"
#include "core/TextFiles.h"
#include "ftp/FtpAccounts.h"
#include "platform/DesktopFiles.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace Dalvex;

namespace {

const QString kLong = QString(3000, QLatin1Char('v'));

struct WriterCase {
    const char *name;
    // Makes the file as it stands before the write (with something in it)
    // and returns its path.
    std::function<QString()> prepare;
    // The write, in the child; its answer.
    std::function<bool()> write;
};

void PrintTo(const WriterCase &c, std::ostream *out)
{
    *out << c.name;
}

QString settingsFile()
{
    return SettingsStore::hiveFile(SettingsStore::Hive::CurrentUser);
}

const QString kSeededFrom = QStringLiteral("shipped");
const QString kSeededTo = QStringLiteral("seeded");

const WriterCase kWriters[] = {
    {"SettingsStore",
     [] {
         SettingsStore::write(SettingsStore::Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Editor"),
                              QStringLiteral("Font"), QStringLiteral("Courier New"));
         return settingsFile();
     },
     [] {
         return SettingsStore::write(SettingsStore::Hive::CurrentUser,
                                     QStringLiteral("Software\\Orvane\\Dalvex\\Editor"), QStringLiteral("Font"), kLong);
     }},
    {"IniFile",
     [] { return TestSupport::writeFile(QStringLiteral("ini/Tarvik.ini"), "[Options]\r\nFont=Courier\r\n"); },
     [] {
         IniFile ini(TestSupport::path(QStringLiteral("ini/Tarvik.ini")));
         return ini.setValue(QStringLiteral("Options"), QStringLiteral("Font"), kLong);
     }},
    {"FtpAccount",
     [] {
         WriteAccountRecord(QStringLiteral("work"), QStringLiteral("ftp.example.org"), QStringLiteral("me"),
                            QStringLiteral("secret"), false, 21);
         return AccountFilePath(QStringLiteral("work"));
     },
     [] {
         return WriteAccountRecord(QStringLiteral("work"), QStringLiteral("ftp.example.org"), kLong,
                                   QStringLiteral("secret"), false, 21);
     }},
    {"FtpTempCopy",
     [] {
         return WriteFtpTempCopy("the server's text\r\n", QStringLiteral("work"), QStringLiteral("/www"),
                                 QStringLiteral("index.html"));
     },
     [] {
         return !WriteFtpTempCopy(kLong.toUtf8(), QStringLiteral("work"), QStringLiteral("/www"),
                                  QStringLiteral("index.html"))
                     .isEmpty();
     }},
    {"ListFile", [] { return TestSupport::writeFile(QStringLiteral("appdata/tasks.dat"), "first task\r\n"); },
     [] { return WriteFileAtomically(TestSupport::path(QStringLiteral("appdata/tasks.dat")), kLong.toUtf8()); }},
    {"ListOfSeededFiles",
     [] {
         // A shipped file the person already made is recorded as seeded: the
         // list grows by its name.
         TestSupport::writeFile(kSeededFrom + QStringLiteral("/a.txt"), "a\n");
         TestSupport::writeFile(kSeededFrom + QStringLiteral("/b.txt"), "b\n");
         TestSupport::writeFile(kSeededTo + QStringLiteral("/a.txt"), "a\n");
         TestSupport::writeFile(kSeededTo + QStringLiteral("/b.txt"), "mine\n");
         return TestSupport::writeFile(kSeededTo + QLatin1Char('/') + ProgramFolder::seededListName(), "a.txt\n");
     },
     [] {
         // The answer: whether the list now names the file.
         ProgramFolder::seed(TestSupport::path(kSeededFrom), TestSupport::path(kSeededTo));
         return TestSupport::readFile(TestSupport::path(kSeededTo + QLatin1Char('/') + ProgramFolder::seededListName()))
             .contains("b.txt");
     }},
    {"DesktopFile",
     [] { return TestSupport::writeFile(QStringLiteral("desktop/dalvex.desktop"), "[Desktop Entry]\n"); },
     [] {
         return DesktopFiles::writeIfChanged(TestSupport::path(QStringLiteral("desktop/dalvex.desktop")),
                                             kLong.toUtf8())
                == DesktopFiles::WriteResult::Written;
     }},
};

class FullDiskWriters : public testing::TestWithParam<WriterCase>
{};

TEST_P(FullDiskWriters, KeepTheOldFileAndTellIt)
{
    const WriterCase &c = GetParam();
    const QString target = c.prepare();
    ASSERT_FALSE(target.isEmpty());
    const QByteArray old = TestSupport::readFile(target);
    ASSERT_FALSE(old.isEmpty());
    const QString folder = QFileInfo(target).absolutePath();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    // No byte fits.
    const LimitedRun run = runWithFileSizeLimit(0, [&] { return c.write() ? 1 : 0; });
    ASSERT_TRUE(run.exited) << "the child ended by a signal";
    EXPECT_EQ(run.code, 0) << "the write answered that it was done";
    EXPECT_EQ(TestSupport::readFile(target), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    const QString told = QString::fromLocal8Bit(run.errors);
    EXPECT_TRUE(told.contains(target + QStringLiteral(" not written: File too large"))) << told.toStdString();

    // With room again the same write goes through: the refusal above was the
    // full disk's.
    EXPECT_TRUE(c.write());
    EXPECT_NE(TestSupport::readFile(target), old);
}

INSTANTIATE_TEST_SUITE_P(Files, FullDiskWriters, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<WriterCase> &info) { return std::string(info.param.name); });

} // namespace
