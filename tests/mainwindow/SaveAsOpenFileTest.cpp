// Save As onto a file that another window holds (by its name, or as the same
// file by another name) is refused before anything is written: the person is
// told that the file is open in another window, and the save dialog opens
// again. The other window keeps its file, its text and its autosave copy.
#include "DocumentFixture.h"

#include "documents/Autosave.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace Dalvex;

namespace {

using SaveAsOpenFile = DocumentsTest;

TEST_F(SaveAsOpenFile, SaveAsOntoAFileAnotherWindowHoldsIsRefused)
{
    // The three ways the chosen target can name the other window's file.
    enum class Name { Same, SymbolicLink, HardLink };
    const struct {
        const char *what;
        Name name;
        bool otherChanged;
    } cases[] = {
        {"its name, the other window changed", Name::Same, true},
        {"its name, the other window unchanged", Name::Same, false},
        {"a symbolic link to it", Name::SymbolicLink, true},
        {"a hard link to it", Name::HardLink, true},
    };
    // The round number gives each case its own folder, so links and autosave copies from earlier
    // cases stay apart.
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        const QString a = file(QStringLiteral("round-%1/a.txt").arg(round), "text of a\n");
        const QString b = file(QStringLiteral("round-%1/b.txt").arg(round), "text of b\n");
        QString target = b;
        if (c.name == Name::SymbolicLink) {
            target = TestSupport::path(QStringLiteral("round-%1/link.txt").arg(round));
            // The link's relative target "b.txt" resolves inside the round's folder, beside
            // link.txt.
            ASSERT_EQ(::symlink("b.txt", QFile::encodeName(target).constData()), 0);
        } else if (c.name == Name::HardLink) {
            target = TestSupport::path(QStringLiteral("round-%1/second.txt").arg(round));
            // The hard link is b's own file under a second name: the two paths differ as text but
            // are one file.
            ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(target).constData()), 0);
        }
        frmDoc *other = open(b);
        ASSERT_TRUE(other);
        if (c.otherChanged) {
            other->rt()->SetSelText(QStringLiteral("typed in b "));
            QApplication::processEvents();
            // The changed case leaves an autosave copy of b beside it, checked to be untouched at
            // the end.
            ASSERT_TRUE(Autosave::AutoSave(*other));
        }
        frmDoc *document = open(a);
        ASSERT_TRUE(document && document != other);
        document->rt()->SetSelText(QStringLiteral("typed in a "));
        QApplication::processEvents();

        // Three dialogs answered in order: the save dialog picks the target, the refusal box gets
        // OK, and the reopened save dialog is cancelled.
        TestSupport::dialogs().expect(QStringLiteral("save"), target);
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("is open in another window"));
        TestSupport::dialogs().expect(QStringLiteral("save"), QStringLiteral("<cancel>"));
        main->ExecM(QStringLiteral("save_document_as"));
        // Every expected dialog was used up.
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        const QStringList shown = TestSupport::dialogs().log();
        ASSERT_EQ(shown.size(), 3) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.at(1).contains(QStringLiteral("title=File Already Open")));
        EXPECT_TRUE(
            shown.at(1).contains(QStringLiteral("The file ") + target + QStringLiteral(" is open in another window")))
            << shown.at(1).toStdString();
        // The refusal mentions unsaved changes only when the other window has them.
        EXPECT_EQ(shown.at(1).contains(QStringLiteral("with changes that are not saved")), c.otherChanged);

        // Nothing was written; each window keeps its file and its text.
        EXPECT_EQ(TestSupport::readFile(b), QByteArray("text of b\n"));
        EXPECT_EQ(TestSupport::readFile(a), QByteArray("text of a\n"));
        EXPECT_EQ(document->Filename, a);
        EXPECT_TRUE(document->Changed);
        EXPECT_EQ(other->Filename, b);
        EXPECT_EQ(other->Changed, c.otherChanged);
        // The copy holds the typed text in front of b's own text, where the cursor stood on
        // opening; it reads as empty when b was left unchanged.
        EXPECT_EQ(TestSupport::readFile(b + QStringLiteral(".auto")),
                  c.otherChanged ? QByteArray("typed in b text of b\n") : QByteArray());

        // With Changed cleared, each window closes without asking to save.
        document->Changed = false;
        document->close();
        other->Changed = false;
        other->close();
        QApplication::processEvents();
        // The log is emptied so the next round counts only its own dialogs.
        TestSupport::dialogs().clear();
    }
}

} // namespace
