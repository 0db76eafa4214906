/*
 * Drives the account dialog, frmAccount, against the real accounts folder. It checks what the
 * dialog lists, shows in its boxes, writes to disk and reports. The fixture makes the folder and
 * opens a dialog given a QComboBox, which the dialog refills with account names when it closes.
 * Its helpers read the list's name column, select a row and run the click handler, fill or read
 * back the six inputs, and read a stored record. Message boxes go through TestSupport::dialogs():
 * a test registers the expected box before the call that raises it, then compares the logged line
 * built by msgboxLine. A parameterised suite runs a table of refused names, ports and passwords.
 */
#include "TestSupport.h"

#include "core/Registry.h"
#include "ftp/FtpAccounts.h"
#include "ftp/frmAccount.h"
#include "ftp/modEncrypt.h"
#include "platform/ListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Rebuilds the line logged for a message box with no extra buttons that was answered OK, so a test
// can compare the whole entry, title and icon included.
QString msgboxLine(const QString &title, int icon, const QString &text)
{
    return QStringLiteral("msgbox | title=%1 | icon=%2 | buttons=0 | text=%3 | answer=OK")
        .arg(title)
        .arg(icon)
        .arg(text);
}

// The helpers act on a dialog the way a user would, by setting its widgets and calling its
// handlers directly.
class AccountDialog : public testing::Test
{
protected:
    // Tests then start from an existing folder that has no accounts in it; mkpath also succeeds
    // when the folder is already there.
    void SetUp() override { QDir().mkpath(FtpAccountsFolder()); }

    // A dialog as the browser shows it, loaded from the folder.
    std::unique_ptr<frmAccount> open()
    {
        // Form_Load runs before show, so the list is filled and its first row is already loaded
        // into the boxes when the test gets the dialog.
        auto dialog = std::make_unique<frmAccount>(&box);
        dialog->Form_Load();
        dialog->show();
        return dialog;
    }

    // Column 1 of each top-level row holds the account name; names come back in list order.
    static QStringList rows(const frmAccount &dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.lstAccounts->topLevelItemCount(); ++i)
            names.append(dialog.lstAccounts->topLevelItem(i)->text(1));
        return names;
    }

    // Makes every row with a matching name current and selected, then runs the click handler,
    // which loads that account into the boxes. A name with no row changes no selection, but the
    // handler still runs.
    static void select(frmAccount &dialog, const QString &name)
    {
        for (int i = 0; i < dialog.lstAccounts->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = dialog.lstAccounts->topLevelItem(i);
            if (row->text(1) == name) {
                dialog.lstAccounts->setCurrentItem(row);
                row->setSelected(true);
            }
        }
        dialog.lstAccounts_Click();
    }

    // The port goes in as text, so fractional and non-numeric entries can be tried.
    static void fill(frmAccount &dialog, const QString &name, const QString &host, const QString &user,
                     const QString &password, const QString &port, bool anonymous)
    {
        dialog.txtConnect->setText(name);
        dialog.txtURL->setText(host);
        dialog.txtUserName->setText(user);
        dialog.txtPassword->setText(password);
        dialog.txtPort->setText(port);
        dialog.chkAnonym->setChecked(anonymous);
    }

    // The checkbox reads as ticked or clear, so one list comparison covers the whole form.
    static QStringList boxes(const frmAccount &dialog)
    {
        return {dialog.txtConnect->text(),
                dialog.txtURL->text(),
                dialog.txtUserName->text(),
                dialog.txtPassword->text(),
                dialog.txtPort->text(),
                dialog.chkAnonym->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear")};
    }

    // Takes the file name with its extension. The result of ReadAccountRecord is dropped, so a
    // missing file yields a default record.
    static AccountRecord read(const QString &fileName)
    {
        AccountRecord record;
        ReadAccountRecord(FtpAccountsFolder() + fileName, record);
        return record;
    }

    // Handed to each dialog as its account box; tests inspect it after Cancel.
    QComboBox box;
};

TEST_F(AccountDialog, WithNoAccountsTheBoxesAreEmptyAndOkIsRefused)
{
    auto dialog = open();
    // An empty folder gives no rows and blank boxes, except the port box, which shows 0.
    EXPECT_EQ(rows(*dialog), QStringList());
    EXPECT_EQ(boxes(*dialog), QStringList({QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                                           QStringLiteral(""), QStringLiteral("0"), QStringLiteral("clear")}));
    // The expectation carries only the start of the message; the log check below holds the full
    // text.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly provide all required fields"));
    dialog->cmdOK_Click();
    EXPECT_EQ(TestSupport::dialogs().log().last(),
              msgboxLine(QStringLiteral("Missing Fields"), vbInformation,
                         QStringLiteral("Kindly provide all required fields before clicking the Save button")));
    // A refused OK keeps the dialog open and writes no file.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QDir(FtpAccountsFolder()).isEmpty());
    dialog->cmdCancel_Click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AccountDialog, NewFillsTheDefaultsWithThePasswordFromTheSetting)
{
    struct Case {
        QString setting;
        QString password;
    };
    // The first case needs the setting unset, so it must come before the case that saves it;
    // nothing in the loop clears the setting again.
    for (const Case &c : {Case{QString(), QStringLiteral("guestq@")},
                          Case{QStringLiteral("me@example.org"), QStringLiteral("me@example.org")}}) {
        // With no saved setting, New falls back to guestq@ as the anonymous password.
        if (!c.setting.isEmpty()) {
            ASSERT_TRUE(
                SaveInterfaceSetting(QString(), QStringLiteral("FTP"), QStringLiteral("AnonymousPassword"), c.setting));
        }
        auto dialog = open();
        dialog->cmdNew_Click();
        EXPECT_EQ(boxes(*dialog),
                  QStringList({QStringLiteral("NewAccount"), QStringLiteral("yoururl"), QStringLiteral("Anonymous"),
                               c.password, QStringLiteral("21"), QStringLiteral("ticked")}));
        // The password shows as dots and cannot be copied out.
        EXPECT_EQ(dialog->txtPassword->echoMode(), QLineEdit::Password);
        // QLineEdit ignores copy() in password echo mode, so the clipboard keeps the text placed
        // in it beforehand.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        dialog->txtPassword->selectAll();
        dialog->txtPassword->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
        // New followed by Cancel writes nothing.
        dialog->cmdCancel_Click();
        // The dialog is left closed; the next round opens a fresh one.
        EXPECT_TRUE(QDir(FtpAccountsFolder()).isEmpty());
    }
}

TEST_F(AccountDialog, AnonymousLoginIsFilledInOnlyWhenTicked)
{
    auto dialog = open();
    // A user name of only blanks counts as empty, and the password is empty too; with the
    // anonymous box ticked, Save fills both in.
    fill(*dialog, QStringLiteral("anon"), QStringLiteral("ftp.example.org"), QStringLiteral("  "), QStringLiteral(""),
         QStringLiteral("21"), true);
    ASSERT_TRUE(dialog->cmdSave_Click());
    EXPECT_EQ(dialog->txtUserName->text(), QStringLiteral("Anonymous"));
    EXPECT_EQ(dialog->txtPassword->text(), QStringLiteral("guestq@"));
    // The file holds the password Base64-encoded and the anonymous flag as 1.
    const AccountRecord record = read(QStringLiteral("anon.ftp"));
    EXPECT_EQ(record.userName, QStringLiteral("Anonymous"));
    EXPECT_EQ(Base64Decode(record.password), QStringLiteral("guestq@"));
    EXPECT_EQ(record.anonymous, 1);
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("anon")}));

    // With the box clear, an empty user name and a blank password are refused instead of filled
    // in, and no file appears.
    fill(*dialog, QStringLiteral("plain"), QStringLiteral("ftp.example.org"), QStringLiteral(""), QStringLiteral(" "),
         QStringLiteral("21"), false);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly provide all required fields"));
    EXPECT_FALSE(dialog->cmdSave_Click());
    EXPECT_EQ(dialog->txtUserName->text(), QStringLiteral(""));
    EXPECT_FALSE(QFileInfo::exists(AccountFilePath(QStringLiteral("plain"))));
}

TEST_F(AccountDialog, OkWritesTheSelectedAccountBackAndCloses)
{
    // site has blanks around its host, a non-ASCII password and a port other than 21; other uses
    // the top port, which the file holds as a 16-bit field.
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("site"), QStringLiteral(" host.example "), QStringLiteral("me"),
                                   QStringLiteral("p\u00e4ss"), false, 2121));
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("other"), QStringLiteral("o.example"), QStringLiteral("you"),
                                   QStringLiteral("pw"), true, 65535));
    // Extra bytes after site's record show whether OK rewrites the file whole.
    const QByteArray before = TestSupport::readFile(AccountFilePath(QStringLiteral("site")));
    TestSupport::writeFile(AccountFilePath(QStringLiteral("site")), before + "stale tail");

    auto dialog = open();
    // Rows are sorted by name.
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("other"), QStringLiteral("site")}));
    // The first row is loaded at once, the port read as the 16-bit field.
    EXPECT_EQ(boxes(*dialog), QStringList({QStringLiteral("other"), QStringLiteral("o.example"), QStringLiteral("you"),
                                           QStringLiteral("pw"), QStringLiteral("65535"), QStringLiteral("ticked")}));
    select(*dialog, QStringLiteral("site"));
    EXPECT_EQ(boxes(*dialog),
              QStringList({QStringLiteral("site"), QStringLiteral(" host.example "), QStringLiteral("me"),
                           QStringLiteral("p\u00e4ss"), QStringLiteral("2121"), QStringLiteral("clear")}));
    // OK saves the selected, unchanged account and closes. The rewritten file equals the original
    // record without the tail, with only owner and current-user read and write bits set.
    dialog->cmdOK_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(TestSupport::readFile(AccountFilePath(QStringLiteral("site"))), before);
    EXPECT_EQ(QFileInfo(AccountFilePath(QStringLiteral("site"))).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(AccountDialog, ANewNameMakesASecondAccountAndTheStoredNameIsSavedUnderItsOwnName)
{
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("inside"), QStringLiteral("h.example"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    // Renaming the file makes the list name, taken from the file name, differ from the name stored
    // inside the record.
    ASSERT_TRUE(QFile::rename(AccountFilePath(QStringLiteral("inside")), AccountFilePath(QStringLiteral("outside"))));

    auto dialog = open();
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("outside")}));
    // The boxes show the stored name, not the file name.
    EXPECT_EQ(dialog->txtConnect->text(), QStringLiteral("inside"));
    // Saving writes inside.ftp next to outside.ftp rather than over it, so the list gains a row.
    ASSERT_TRUE(dialog->cmdSave_Click());
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("inside"), QStringLiteral("outside")}));

    // Changing the name of a loaded account and saving creates third.ftp; outside.ftp keeps its
    // old host.
    select(*dialog, QStringLiteral("outside"));
    dialog->txtConnect->setText(QStringLiteral("third"));
    dialog->txtURL->setText(QStringLiteral("t.example"));
    ASSERT_TRUE(dialog->cmdSave_Click());
    EXPECT_EQ(rows(*dialog),
              QStringList({QStringLiteral("inside"), QStringLiteral("outside"), QStringLiteral("third")}));
    EXPECT_EQ(read(QStringLiteral("outside.ftp")).host, QStringLiteral("h.example"));
    EXPECT_EQ(read(QStringLiteral("third.ftp")).host, QStringLiteral("t.example"));
    EXPECT_EQ(dialog->txtURL->text(), QStringLiteral("t.example")); // the boxes keep their values
}

TEST_F(AccountDialog, AnyCaseExtensionIsListedHereButNotInTheBrowsersBox)
{
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("Work"), QStringLiteral("w.example"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    // Work's file is given an upper-case extension.
    ASSERT_TRUE(
        QFile::rename(AccountFilePath(QStringLiteral("Work")), FtpAccountsFolder() + QStringLiteral("Work.FTP")));
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("home"), QStringLiteral("h.example"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    // Stale entries, with one of them current, show whether closing replaces the box's contents.
    box.addItems({QStringLiteral("stale"), QStringLiteral("entries")});
    box.setCurrentIndex(1);

    auto dialog = open();
    // home sorts before Work, so the order ignores case; by character codes W would come first.
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("home"), QStringLiteral("Work")}));
    select(*dialog, QStringLiteral("Work"));
    EXPECT_EQ(dialog->txtURL->text(), QStringLiteral("w.example")); // read from Work.FTP itself
    // Cancel refills the account box only with names whose extension is lower-case ftp, so Work is
    // left out, and it leaves no entry current.
    dialog->cmdCancel_Click();
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("home"));
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST_F(AccountDialog, DeleteRemovesTheFileAndStaysDoneAfterCancel)
{
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("gone"), QStringLiteral("g.example"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("kept"), QStringLiteral("k.example"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    auto dialog = open();
    select(*dialog, QStringLiteral("gone"));
    // Delete removes the file at once and drops its row.
    dialog->cmdDelete_Click();
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("kept")}));
    EXPECT_EQ(dialog->txtConnect->text(), QStringLiteral("gone")); // the boxes still show it
    // Nothing is selected now, so a second Delete deletes nothing.
    dialog->cmdDelete_Click();
    // The list is unchanged and kept is not touched.
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("kept")}));
    // Cancel does not bring the deleted file back.
    dialog->cmdCancel_Click();
    EXPECT_FALSE(QFileInfo::exists(AccountFilePath(QStringLiteral("gone"))));
    EXPECT_TRUE(QFileInfo::exists(AccountFilePath(QStringLiteral("kept"))));
}

// One row of the refusal table: the inputs that vary, and the title and text of the box expected
// in reply.
struct Refusal {
    const char *name;
    const char *port;
    const char *password;
    const char *title;
    const char *message;
};

// Lets gtest name a failing case by its inputs.
void PrintTo(const Refusal &c, std::ostream *out)
{
    *out << c.name << " / " << c.port << " / " << c.password;
}

// Reuses the dialog fixture and adds the table of refused inputs.
class AccountRefusals : public AccountDialog, public testing::WithParamInterface<Refusal>
{};

TEST_P(AccountRefusals, ShowTheirMessageAndWriteNothing)
{
    const Refusal &c = GetParam();
    auto dialog = open();
    // Host and user are fixed and the anonymous box is clear, so only the tabled field can cause
    // the refusal.
    fill(*dialog, QString::fromUtf8(c.name), QStringLiteral("h.example"), QStringLiteral("me"),
         QString::fromUtf8(c.password), QString::fromUtf8(c.port), false);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(c.message));
    dialog->cmdOK_Click();
    EXPECT_EQ(TestSupport::dialogs().log().last(),
              msgboxLine(QString::fromUtf8(c.title), vbInformation, QString::fromUtf8(c.message)));
    EXPECT_TRUE(dialog->isVisible());
    // Hidden entries are listed too, so a refused name beginning with a dot cannot slip through as
    // a hidden file.
    EXPECT_TRUE(QDir(FtpAccountsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Shared by the four name cases.
const char kBadName[] = "Kindly provide an account name that can be used as a file name, without / or \\ and not "
                        "beginning with a dot";
const char kBadPort[] = "Kindly provide a port number from 1 to 65535";

// The name cases hold a separator, are .., or start with a dot. The port cases are too low, too
// high or not a number. The last password holds a character outside Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountRefusals,
    testing::Values(Refusal{"a/b", "21", "pw", "Invalid Account Name", kBadName},
                    Refusal{"a\\b", "21", "pw", "Invalid Account Name", kBadName},
                    Refusal{"..", "21", "pw", "Invalid Account Name", kBadName},
                    Refusal{".x", "21", "pw", "Invalid Account Name", kBadName},
                    Refusal{"site", "0", "pw", "Invalid Port", kBadPort},
                    Refusal{"site", "70000", "pw", "Invalid Port", kBadPort},
                    Refusal{"site", "abc", "pw", "Invalid Port", kBadPort},
                    Refusal{"site", "21", "\xce\xa9mega", "Invalid Password",
                            "Kindly use only Western European (Windows-1252) characters in the password"}));

TEST_F(AccountDialog, AcceptedPortsAndPasswordsAreStored)
{
    struct Case {
        QString port;
        QString password;
        int stored;
    };
    // One dialog saves site again for each case, so each round overwrites the last file.
    auto dialog = open();
    // Halves round to the even number, so 21.5 and 22.5 both store 22; blanks around the port are
    // trimmed.
    for (const Case &c : {Case{QStringLiteral("21.5"), QStringLiteral("pw"), 22},
                          Case{QStringLiteral("22.5"), QStringLiteral("pw"), 22},
                          Case{QStringLiteral(" 65535 "), QStringLiteral("pw"), 65535},
                          Case{QStringLiteral("1"), QStringLiteral("p\u00e4ssw\u00f6rd"), 1}}) {
        fill(*dialog, QStringLiteral("site"), QStringLiteral("h.example"), QStringLiteral("me"), c.password, c.port,
             false);
        ASSERT_TRUE(dialog->cmdSave_Click()) << c.port.toStdString();
        const AccountRecord record = read(QStringLiteral("site.ftp"));
        // The record holds the port as a signed 16-bit field, so it is compared through quint16 to
        // read back 65535 rather than -1.
        EXPECT_EQ(quint16(record.port), c.stored) << c.port.toStdString();
        EXPECT_EQ(Base64Decode(record.password), c.password);
    }
}

TEST_F(AccountDialog, ASaveThatCannotWriteSaysSoAndKeepsTheDialogOpen)
{
    // A folder made where blocked's file would go makes the write fail.
    QDir().mkpath(AccountFilePath(QStringLiteral("blocked")));
    auto dialog = open();
    fill(*dialog, QStringLiteral("blocked"), QStringLiteral("h.example"), QStringLiteral("me"), QStringLiteral("pw"),
         QStringLiteral("21"), false);
    // The message goes on past the fixed text, so both the expectation and the log check match
    // only its start.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to save the account. "));
    dialog->cmdOK_Click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(
        QStringLiteral("msgbox | title=Setup Accounts | icon=16 | buttons=0 | text=Unable to save the account. ")));
    EXPECT_TRUE(dialog->isVisible());
    // The failed save leaves the folder in place.
    EXPECT_TRUE(QFileInfo(AccountFilePath(QStringLiteral("blocked"))).isDir());
}

TEST_F(AccountDialog, ADeleteThatFailsKeepsItsRow)
{
    ASSERT_TRUE(WriteAccountRecord(QStringLiteral("stuck"), QStringLiteral("s.example"), QStringLiteral("me"),
                                   QStringLiteral("pw"), false, 21));
    auto dialog = open();
    select(*dialog, QStringLiteral("stuck"));
    // The lock is taken after the dialog has loaded and the account is selected, so only the
    // removal meets it.
    TestSupport::LockedFolder lock(FtpAccountsFolder());
    // If the lock did not take effect, the test is skipped rather than failed.
    if (!lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to delete the account. "));
    dialog->cmdDelete_Click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(
        QStringLiteral("msgbox | title=Setup Accounts | icon=16 | buttons=0 | text=Unable to delete the account. ")));
    // The failed delete keeps both the row and the file.
    EXPECT_EQ(rows(*dialog), QStringList({QStringLiteral("stuck")}));
    EXPECT_TRUE(QFileInfo::exists(AccountFilePath(QStringLiteral("stuck"))));
}

} // namespace
