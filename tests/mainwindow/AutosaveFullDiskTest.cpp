// The autosave timer's copy on a real full disk: the copy written before
// stays whole; the new one goes to the program folder's autosave place when
// that has room, and where it has none either, the person is told once for
// the document that its latest changes have no copy.
#include "DocumentFixture.h"
#include "FullDisk.h"

#include "documents/Autosave.h"
#include "documents/AutosavePlaces.h"
#include "documents/LeftBehindFiles.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <cstring>
#include <memory>

using namespace Dalvex;

namespace {

// Points the program folder elsewhere for as long as it lives.
class ProgramFolderAt
{
public:
    explicit ProgramFolderAt(const QString &folder) : m_before(qgetenv("DALVEX_HOME"))
    {
        qputenv("DALVEX_HOME", QFile::encodeName(folder));
        ProgramFolder::makeFolders();
    }
    ~ProgramFolderAt() { qputenv("DALVEX_HOME", m_before); }

private:
    QByteArray m_before;
};

class AutosaveOnAFullDisk : public DocumentsTest
{
protected:
    // Lets the autosave timer tick `count` more times, then lets the copy
    // the last tick started end.
    void waitForTicks(int count)
    {
        const int until = m_ticks + count;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_ticks >= until; }));
        main->timAutosave().stop();
        const auto restart = qScopeGuard([this] { main->timAutosave().start(); });
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            const frmDoc *document = activeDocument();
            return !document || !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning();
        }));
        QApplication::processEvents();
    }

    void startTicking()
    {
        QObject::connect(&main->timAutosave(), &QTimer::timeout, main, [this] { ++m_ticks; });
        main->timAutosave().setInterval(1);
        main->timAutosave().start();
    }

    int m_ticks = 0;
};

// Where the document lies, and where the program folder is, each time on a
// small disk of its own that is then filled.
enum class Layout {
    // The document and the program folder on the same full disk.
    SameDisk,
    // The document on the full disk, the program folder on another with room.
    ProgramFolderElsewhere,
    // The document in a folder that takes no new file, the program folder full.
    ReadOnlyFolderFullProgramFolder,
};

TEST_F(AutosaveOnAFullDisk, TheTicksCopyGoesToTheProgramFolderOrThePersonIsToldOnce)
{
    struct Case {
        const char *what;
        Layout layout;
        // The copy with the new text is in the program folder (else nowhere,
        // and the person is told).
        bool copiedElsewhere;
    } cases[] = {
        {"document and program folder on one full disk", Layout::SameDisk, false},
        {"program folder on a disk with room", Layout::ProgramFolderElsewhere, true},
        {"folder that takes no new file, full program folder", Layout::ReadOnlyFolderFullProgramFolder, false},
    };
    const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
    startTicking();
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        FullDisk disk(TestSupport::path(QStringLiteral("disk-%1").arg(round)));
        if (!disk.mounted())
            GTEST_SKIP() << "no file system can be mounted here";
        std::unique_ptr<ProgramFolderAt> programFolder;
        if (c.layout != Layout::ProgramFolderElsewhere)
            programFolder = std::make_unique<ProgramFolderAt>(
                TestSupport::path(QStringLiteral("disk-%1/program").arg(round)));
        const QString folder = c.layout == Layout::ReadOnlyFolderFullProgramFolder
                                   ? TestSupport::path(QStringLiteral("shut-%1").arg(round))
                                   : TestSupport::path(QStringLiteral("disk-%1/work").arg(round));
        const QString path = file(folder + QStringLiteral("/doc.txt"), "on disk\n");
        std::unique_ptr<TestSupport::LockedFolder> locked;
        if (c.layout == Layout::ReadOnlyFolderFullProgramFolder) {
            locked = std::make_unique<TestSupport::LockedFolder>(folder);
            if (!locked->locked())
                GTEST_SKIP() << "the folder cannot be locked here";
        }
        const QString besideCopy = path + QStringLiteral(".auto");
        const QString elsewhereCopy = AutosavePlaces::copyInProgramFolder(path);
        const QString firstCopy = c.layout == Layout::ReadOnlyFolderFullProgramFolder ? elsewhereCopy : besideCopy;

        frmDoc *document = open(path);
        ASSERT_TRUE(document);
        document->rt()->SetText(QStringLiteral("first words\n"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(firstCopy) == "first words\n"; }));

        disk.fill();
        if (!c.copiedElsewhere)
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                          QStringLiteral("could not be written"));
        document->rt()->SetText(QStringLiteral("second words\n"));
        if (c.copiedElsewhere) {
            EXPECT_TRUE(
                TestSupport::waitUntil([&] { return TestSupport::readFile(elsewhereCopy) == "second words\n"; }));
            EXPECT_TRUE(LeftBehindFiles::noted().contains(elsewhereCopy));
            waitForTicks(3);
            EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
                << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
            // The older copy beside the file went (the room it freed may take
            // the next copy again): a crash brings back the newer text.
            EXPECT_NE(TestSupport::readFile(besideCopy), QByteArray("first words\n"));
            EXPECT_TRUE(TestSupport::readFile(besideCopy) == "second words\n"
                        || TestSupport::readFile(elsewhereCopy) == "second words\n");
        } else {
            ASSERT_TRUE(TestSupport::waitUntil([] { return TestSupport::dialogs().log().size() == 1; }));
            const QString told = TestSupport::dialogs().log().constFirst();
            EXPECT_TRUE(told.contains(QStringLiteral("title=Autosave Feature"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path))) << told.toStdString();
            EXPECT_TRUE(told.contains(noSpace)) << told.toStdString();
            // Once: more ticks, and more words, say nothing more.
            waitForTicks(3);
            document->rt()->SetText(QStringLiteral("third words\n"));
            waitForTicks(3);
            EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
            // The copy written before is whole, and nothing else is left.
            EXPECT_EQ(TestSupport::readFile(firstCopy), QByteArray("first words\n"));
            EXPECT_TRUE(LeftBehindFiles::noted().contains(firstCopy));
        }
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("on disk\n"));
        document->Changed = false;
        document->close();
        QApplication::processEvents();
        TestSupport::dialogs().clear();
    }
    main->timAutosave().stop();
}

} // namespace
