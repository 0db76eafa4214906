// The open and save of the binary editor through the real Qt file dialogs, as
// a person uses them, with file names that hold double quotes and blanks.
#include "EditorFixture.h"

#include "NativeNames.h"
#include "RealDialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace Tarvik;

namespace {

// Types the text into the file dialog's name box (empty: keeps what the
// dialog proposes) and presses Return there, as a person does.
// `acceptEnabled` receives whether its Open or Save button could be clicked.
RealDialogs::Step acceptFileDialog(const QString &typed = QString(), bool *acceptEnabled = nullptr)
{
    return [typed, acceptEnabled](QWidget &window) {
        auto *dialog = qobject_cast<QFileDialog *>(&window);
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!name || !buttons)
            return false;
        if (!typed.isEmpty())
            name->setText(typed);
        if (acceptEnabled) {
            const auto role = dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                              : QDialogButtonBox::Open;
            *acceptEnabled = buttons->button(role) && buttons->button(role)->isEnabled();
        }
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        return true;
    };
}

// Answers Yes in the question whose text holds the fragment.
RealDialogs::Step answerYes(const QString &fragment)
{
    return [fragment](QWidget &window) {
        auto *box = qobject_cast<QMessageBox *>(&window);
        if (!box || !box->text().contains(fragment))
            return false;
        QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click);
        return true;
    };
}

const QString kQuotedName = QStringLiteral("name with \"quotes\" and blanks.bin");

} // namespace

TEST(RealFileDialogs, AQuotedNameIsOneFileFromOpenToSave)
{
    struct Case {
        const char *what;
        bool typedIntoOpen; // else opened from the command line
    } cases[] = {{"opened from the command line", false}, {"its path typed into the Open box", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestSupport::writeFile(kQuotedName, QByteArray("0123456789"));
        const QString stray = TestSupport::path(QStringLiteral("quotes"));
        OpenEditor e(QByteArray("other"), 16, 32, QStringLiteral("other.bin"));
        ASSERT_TRUE(e.started);
        e.window.show();
        RealDialogs real;
        if (c.typedIntoOpen) {
            bool openEnabled = false;
            real.then(acceptFileDialog(path, &openEnabled));
            e.child<QToolButton>("cmdFileOpen")->click();
            ASSERT_EQ(real.stepsLeft(), 0);
            EXPECT_TRUE(openEnabled);
        } else {
            e.s().CmdFile = path;
            e.window.cmdFileOpen_Click();
        }
        ASSERT_EQ(e.s().OpenFilePath, path) << real.unexpected().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(e.s().FileData, QByteArray("0123456789"));

        // Edit mode, two bytes typed, File > Save (Ctrl+S), Save on the proposed name.
        e.enterEditMode();
        e.type(QStringLiteral("41"));
        e.window.cmdRight_Click();
        e.type(QStringLiteral("42"));
        real.then(acceptFileDialog());
        real.then(answerYes(QStringLiteral("already exists")));
        e.window.action(QStringLiteral("mnuFileSave"))->trigger();
        EXPECT_EQ(real.stepsLeft(), 0);
        EXPECT_TRUE(real.unexpected().isEmpty()) << real.unexpected().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("AB23456789"));
        EXPECT_FALSE(QFileInfo::exists(stray));
        EXPECT_FALSE(e.s().Dirty);
        EXPECT_FALSE(e.s().SaveFailed);
        QFile::remove(path);
        QFile::remove(stray);
    }
}

TEST(RealFileDialogs, SeveralQuotedNamesStillChooseSeveralFiles)
{
    const QString first = TestSupport::writeFile(QStringLiteral("pick/a.bin"), "a");
    const QString second = TestSupport::writeFile(QStringLiteral("pick/b.bin"), "b");
    const QString quoted = TestSupport::writeFile(QStringLiteral("pick/say \"hi\".bin"), "q");
    RealDialogs real;
    Dialogs::FileDialogRequest request;
    request.multiSelect = true;
    request.initialDir = QFileInfo(first).absolutePath();

    real.then(acceptFileDialog(QStringLiteral("\"a.bin\" \"b.bin\"")));
    EXPECT_EQ(Dialogs::provider().openFile(request), QStringList({first, second}));
    real.then(acceptFileDialog(QStringLiteral("say \"hi\".bin")));
    EXPECT_EQ(Dialogs::provider().openFile(request), QStringList({quoted}));
    EXPECT_TRUE(real.unexpected().isEmpty()) << real.unexpected().join(QLatin1Char('|')).toStdString();
}

// A file whose name is not UTF-8 shows in the dialogs with U+FFFD for the
// byte: chosen in the Open dialog by that name, it opens; saved on the name
// the Save dialog proposes, it is asked about and written, as any file.
TEST(RealFileDialogs, ANameThatIsNotUtf8IsChosenAsTheDialogShowsIt)
{
    const NativeNames::Cleanup cleanup;
    const QString path = NativeNames::writeFile("work/caf\xE9.bin", "0123456789");
    ASSERT_FALSE(path.isEmpty());
    const QString shown = QFile::decodeName(NativeNames::home() + "/work/caf\xE9.bin");
    OpenEditor e(QByteArray("other"), 16, 32, QStringLiteral("other.bin"));
    ASSERT_TRUE(e.started);
    e.window.show();
    RealDialogs real;
    real.then(acceptFileDialog(shown));
    e.child<QToolButton>("cmdFileOpen")->click();
    ASSERT_EQ(real.stepsLeft(), 0);
    ASSERT_EQ(e.s().OpenFilePath, path) << real.unexpected().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(e.s().FileData, QByteArray("0123456789"));

    e.enterEditMode();
    e.type(QStringLiteral("41"));
    real.then(acceptFileDialog());
    real.then(answerYes(QStringLiteral("already exists")));
    e.window.action(QStringLiteral("mnuFileSave"))->trigger();
    EXPECT_EQ(real.stepsLeft(), 0);
    EXPECT_TRUE(real.unexpected().isEmpty()) << real.unexpected().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(NativeNames::readFile("work/caf\xE9.bin"), QByteArray("A123456789"));
    EXPECT_FALSE(e.s().SaveFailed);
    const QList<QByteArray> beside = NativeNames::entries("work");
    // Beside the file only its backup, under its own name.
    QList<QByteArray> named;
    std::copy_if(beside.begin(), beside.end(), std::back_inserter(named),
                 [](const QByteArray &name) { return name.startsWith("caf"); });
    EXPECT_EQ(named, QList<QByteArray>({"caf\xE9.bin", "caf\xE9.bin.bak"})) << beside.join(' ').toStdString();
}
