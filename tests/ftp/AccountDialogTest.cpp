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

QString msgboxLine(const QString &title, int icon, const QString &text)
{
    return QStringLiteral("msgbox | title=%1 | icon=%2 | buttons=0 | text=%3 | answer=OK").arg(title).arg(icon).arg(text);
}

class AccountDialog : public testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(FtpAccountsFolder()); }

    // A dialog as the browser shows it, loaded from the folder.
    std::unique_ptr<frmAccount> open()
    {
        auto dialog = std::make_unique<frmAccount>(&box);
        dialog->Form_Load();
        dialog->show();
        return dialog;
    }

    static QStringList rows(const frmAccount &dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.lstAccounts->topLevelItemCount(); ++i)
            names.append(dialog.lstAccounts->topLevelItem(i)->text(1));
        return names;
    }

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

    static QStringList boxes(const frmAccount &dialog)
    {
        return {dialog.txtConnect->text(), dialog.txtURL->text(), dialog.txtUserName->text(),
                dialog.txtPassword->text(), dialog.txtPort->text(),
                dialog.chkAnonym->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear")};
    }

    static AccountRecord read(const QString &fileName)
    {
        AccountRecord record;
        ReadAccountRecord(FtpAccountsFolder() + fileName, record);
        return record;
    }

    QComboBox box;
};

TEST_F(AccountDialog, WithNoAccountsTheBoxesAreEmptyAndOkIsRefused)
{
    auto dialog = open();
    EXPECT_EQ(rows(*dialog), QStringList());
    EXPECT_EQ(boxes(*dialog), QStringList({"", "", "", "", "0", "clear"}));
    TestSupport::dialogs().expect("msgbox", "OK", "Kindly provide all required fields");
    dialog->cmdOK_Click();
    EXPECT_EQ(TestSupport::dialogs().log().last(),
              msgboxLine("Missing Fields", vbInformation,
                         "Kindly provide all required fields before clicking the Save button"));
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
    for (const Case &c : {Case{QString(), "guestq@"}, Case{"me@example.org", "me@example.org"}}) {
        if (!c.setting.isEmpty()) {
            ASSERT_TRUE(SaveInterfaceSetting(QString(), "FTP", "AnonymousPassword", c.setting));
        }
        auto dialog = open();
        dialog->cmdNew_Click();
        EXPECT_EQ(boxes(*dialog), QStringList({"NewAccount", "yoururl", "Anonymous", c.password, "21", "ticked"}));
        // The password shows as dots and cannot be copied out.
        EXPECT_EQ(dialog->txtPassword->echoMode(), QLineEdit::Password);
        QApplication::clipboard()->setText("before");
        dialog->txtPassword->selectAll();
        dialog->txtPassword->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), "before");
        // New followed by Cancel writes nothing.
        dialog->cmdCancel_Click();
        EXPECT_TRUE(QDir(FtpAccountsFolder()).isEmpty());
    }
}

TEST_F(AccountDialog, AnonymousLoginIsFilledInOnlyWhenTicked)
{
    auto dialog = open();
    fill(*dialog, "anon", "ftp.example.org", "  ", "", "21", true);
    ASSERT_TRUE(dialog->cmdSave_Click());
    EXPECT_EQ(dialog->txtUserName->text(), "Anonymous");
    EXPECT_EQ(dialog->txtPassword->text(), "guestq@");
    const AccountRecord record = read("anon.ftp");
    EXPECT_EQ(record.userName, "Anonymous");
    EXPECT_EQ(Base64Decode(record.password), "guestq@");
    EXPECT_EQ(record.anonymous, 1);
    EXPECT_EQ(rows(*dialog), QStringList({"anon"}));

    fill(*dialog, "plain", "ftp.example.org", "", " ", "21", false);
    TestSupport::dialogs().expect("msgbox", "OK", "Kindly provide all required fields");
    EXPECT_FALSE(dialog->cmdSave_Click());
    EXPECT_EQ(dialog->txtUserName->text(), "");
    EXPECT_FALSE(QFileInfo::exists(AccountFilePath("plain")));
}

TEST_F(AccountDialog, OkWritesTheSelectedAccountBackAndCloses)
{
    ASSERT_TRUE(WriteAccountRecord("site", " host.example ", "me", "p\u00e4ss", false, 2121));
    ASSERT_TRUE(WriteAccountRecord("other", "o.example", "you", "pw", true, 65535));
    const QByteArray before = TestSupport::readFile(AccountFilePath("site"));
    TestSupport::writeFile(AccountFilePath("site"), before + "stale tail");

    auto dialog = open();
    EXPECT_EQ(rows(*dialog), QStringList({"other", "site"}));
    // The first row is loaded at once, the port read as the 16-bit field.
    EXPECT_EQ(boxes(*dialog), QStringList({"other", "o.example", "you", "pw", "65535", "ticked"}));
    select(*dialog, "site");
    EXPECT_EQ(boxes(*dialog), QStringList({"site", " host.example ", "me", "p\u00e4ss", "2121", "clear"}));
    dialog->cmdOK_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(TestSupport::readFile(AccountFilePath("site")), before);
    EXPECT_EQ(QFileInfo(AccountFilePath("site")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(AccountDialog, ANewNameMakesASecondAccountAndTheStoredNameIsSavedUnderItsOwnName)
{
    ASSERT_TRUE(WriteAccountRecord("inside", "h.example", "me", "pw", false, 21));
    ASSERT_TRUE(QFile::rename(AccountFilePath("inside"), AccountFilePath("outside")));

    auto dialog = open();
    EXPECT_EQ(rows(*dialog), QStringList({"outside"}));
    EXPECT_EQ(dialog->txtConnect->text(), "inside");
    ASSERT_TRUE(dialog->cmdSave_Click());
    EXPECT_EQ(rows(*dialog), QStringList({"inside", "outside"}));

    select(*dialog, "outside");
    dialog->txtConnect->setText("third");
    dialog->txtURL->setText("t.example");
    ASSERT_TRUE(dialog->cmdSave_Click());
    EXPECT_EQ(rows(*dialog), QStringList({"inside", "outside", "third"}));
    EXPECT_EQ(read("outside.ftp").host, "h.example");
    EXPECT_EQ(read("third.ftp").host, "t.example");
    EXPECT_EQ(dialog->txtURL->text(), "t.example");  // the boxes keep their values
}

TEST_F(AccountDialog, AnyCaseExtensionIsListedHereButNotInTheBrowsersBox)
{
    ASSERT_TRUE(WriteAccountRecord("Work", "w.example", "me", "pw", false, 21));
    ASSERT_TRUE(QFile::rename(AccountFilePath("Work"), FtpAccountsFolder() + "Work.FTP"));
    ASSERT_TRUE(WriteAccountRecord("home", "h.example", "me", "pw", false, 21));
    box.addItems({"stale", "entries"});
    box.setCurrentIndex(1);

    auto dialog = open();
    EXPECT_EQ(rows(*dialog), QStringList({"home", "Work"}));
    select(*dialog, "Work");
    EXPECT_EQ(dialog->txtURL->text(), "w.example");  // read from Work.FTP itself
    dialog->cmdCancel_Click();
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), "home");
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST_F(AccountDialog, DeleteRemovesTheFileAndStaysDoneAfterCancel)
{
    ASSERT_TRUE(WriteAccountRecord("gone", "g.example", "me", "pw", false, 21));
    ASSERT_TRUE(WriteAccountRecord("kept", "k.example", "me", "pw", false, 21));
    auto dialog = open();
    select(*dialog, "gone");
    dialog->cmdDelete_Click();
    EXPECT_EQ(rows(*dialog), QStringList({"kept"}));
    EXPECT_EQ(dialog->txtConnect->text(), "gone");  // the boxes still show it
    // Nothing is selected now, so a second Delete deletes nothing.
    dialog->cmdDelete_Click();
    EXPECT_EQ(rows(*dialog), QStringList({"kept"}));
    dialog->cmdCancel_Click();
    EXPECT_FALSE(QFileInfo::exists(AccountFilePath("gone")));
    EXPECT_TRUE(QFileInfo::exists(AccountFilePath("kept")));
}

struct Refusal {
    const char *name;
    const char *port;
    const char *password;
    const char *title;
    const char *message;
};

void PrintTo(const Refusal &c, std::ostream *out)
{
    *out << c.name << " / " << c.port << " / " << c.password;
}

class AccountRefusals : public AccountDialog, public testing::WithParamInterface<Refusal> {};

TEST_P(AccountRefusals, ShowTheirMessageAndWriteNothing)
{
    const Refusal &c = GetParam();
    auto dialog = open();
    fill(*dialog, QString::fromUtf8(c.name), "h.example", "me", QString::fromUtf8(c.password), c.port, false);
    TestSupport::dialogs().expect("msgbox", "OK", QString::fromUtf8(c.message));
    dialog->cmdOK_Click();
    EXPECT_EQ(TestSupport::dialogs().log().last(), msgboxLine(c.title, vbInformation, QString::fromUtf8(c.message)));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QDir(FtpAccountsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

const char kBadName[] = "Kindly provide an account name that can be used as a file name, without / or \\ and not "
                        "beginning with a dot";
const char kBadPort[] = "Kindly provide a port number from 1 to 65535";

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
    auto dialog = open();
    for (const Case &c : {Case{"21.5", "pw", 22}, Case{"22.5", "pw", 22}, Case{" 65535 ", "pw", 65535},
                          Case{"1", "p\u00e4ssw\u00f6rd", 1}}) {
        fill(*dialog, "site", "h.example", "me", c.password, c.port, false);
        ASSERT_TRUE(dialog->cmdSave_Click()) << c.port.toStdString();
        const AccountRecord record = read("site.ftp");
        EXPECT_EQ(quint16(record.port), c.stored) << c.port.toStdString();
        EXPECT_EQ(Base64Decode(record.password), c.password);
    }
}

TEST_F(AccountDialog, ASaveThatCannotWriteSaysSoAndKeepsTheDialogOpen)
{
    QDir().mkpath(AccountFilePath("blocked"));
    auto dialog = open();
    fill(*dialog, "blocked", "h.example", "me", "pw", "21", false);
    TestSupport::dialogs().expect("msgbox", "OK", "Unable to save the account. ");
    dialog->cmdOK_Click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(
        "msgbox | title=Setup Accounts | icon=16 | buttons=0 | text=Unable to save the account. "));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QFileInfo(AccountFilePath("blocked")).isDir());
}

TEST_F(AccountDialog, ADeleteThatFailsKeepsItsRow)
{
    ASSERT_TRUE(WriteAccountRecord("stuck", "s.example", "me", "pw", false, 21));
    auto dialog = open();
    select(*dialog, "stuck");
    TestSupport::LockedFolder lock(FtpAccountsFolder());
    if (!lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    TestSupport::dialogs().expect("msgbox", "OK", "Unable to delete the account. ");
    dialog->cmdDelete_Click();
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(
        "msgbox | title=Setup Accounts | icon=16 | buttons=0 | text=Unable to delete the account. "));
    EXPECT_EQ(rows(*dialog), QStringList({"stuck"}));
    EXPECT_TRUE(QFileInfo::exists(AccountFilePath("stuck")));
}

} // namespace
