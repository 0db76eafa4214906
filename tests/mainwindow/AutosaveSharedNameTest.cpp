// Two windows never share an autosave copy: where a window comes to hold the
// name of another's file without a Save As (a script sets its file name),
// the copy stays the window's that wrote it; the other writes none there,
// deletes none there, and is told that its changes have no copy.
#include "DocumentFixture.h"

#include "documents/Autosave.h"
#include "platform/sourceview/SourceViewBackgroundSave.h"

#include <QFile>
#include <QFileInfo>

using namespace Dalvex;

namespace {

class AutosaveSharedName : public DocumentsTest
{
protected:
    static void waitForBackgroundCopy(frmDoc *document)
    {
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning(); }));
        QApplication::processEvents();
    }
};

TEST_F(AutosaveSharedName, AWindowGivenAnotherWindowsFileNameNeitherWritesNorDeletesItsCopy)
{
    const struct {
        const char *what;
        bool (*copy)(frmDoc &);
    } cases[] = {
        {"copy at once", [](frmDoc &d) { return Autosave::AutoSave(d); }},
        {"copy in the background", [](frmDoc &d) { return Autosave::StartAutoSave(d); }},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        const QString a = file(QStringLiteral("pair-%1/a.txt").arg(round), "text of a\n");
        const QString b = file(QStringLiteral("pair-%1/b.txt").arg(round), "text of b\n");
        const QString copyOfB = b + QStringLiteral(".auto");
        frmDoc *first = open(a);
        frmDoc *second = open(b);
        ASSERT_TRUE(first && second && first != second);
        second->rt()->SetSelText(QStringLiteral("typed in b "));
        QApplication::processEvents();
        ASSERT_TRUE(c.copy(*second));
        waitForBackgroundCopy(second);
        ASSERT_EQ(TestSupport::readFile(copyOfB), QByteArray("typed in b text of b\n"));

        // A script gives the first window the second's file name.
        first->rt()->SetSelText(QStringLiteral("typed in a "));
        QApplication::processEvents();
        ASSERT_TRUE(first->setProperty("Filename", b));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Another window holds the same file"));
        EXPECT_FALSE(c.copy(*first));
        waitForBackgroundCopy(first);
        EXPECT_TRUE(TestSupport::waitUntil([] { return TestSupport::dialogs().pendingCount() == 0; }))
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(TestSupport::readFile(copyOfB), QByteArray("typed in b text of b\n"));
        EXPECT_FALSE(Autosave::DelAutosaveFile(*first));
        EXPECT_EQ(TestSupport::readFile(copyOfB), QByteArray("typed in b text of b\n"));

        // The copy still follows the second window's text.
        second->rt()->SetCaretPos(0, 0);
        second->rt()->SetSelText(QStringLiteral("more "));
        QApplication::processEvents();
        ASSERT_TRUE(c.copy(*second));
        waitForBackgroundCopy(second);
        EXPECT_EQ(TestSupport::readFile(copyOfB), QByteArray("more typed in b text of b\n"));
        EXPECT_EQ(TestSupport::readFile(b), QByteArray("text of b\n"));

        first->Changed = false;
        first->close();
        second->Changed = false;
        second->close();
        QApplication::processEvents();
        TestSupport::dialogs().clear();
    }
}

} // namespace
