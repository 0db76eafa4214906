/*
 * Runs the "Setup Accounts" dialog, which lists the account files of the FTP folder and edits one
 * record at a time in its fields. ShowAccounts runs it modally and records it in shownDialog for
 * loaded(); Form_Load fills the list and shows the first row. Choosing a row reads its file into
 * the fields, Save validates and writes the record and then rebuilds the list, and Delete removes
 * the selected file. m_filling stops programmatic list changes from reloading the fields. done()
 * refills the caller's account box on every close.
 */
#include "ftp/frmAccount.h"

#include "ftp/FtpAccounts.h"
#include "ftp/modEncrypt.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace Dalvex {

namespace {

// A QPointer, so it becomes null once the stack-held dialog of ShowAccounts is destroyed.
QPointer<frmAccount> &shownDialog()
{
    static QPointer<frmAccount> dialog;
    return dialog;
}

const QString kTitle = QStringLiteral("Setup Accounts");
// Each row keeps its file's own name under this role in column 1, apart from the shown account
// name. Delete, reading and reselection use it to find the file again.
constexpr int kFileRole = Qt::UserRole + 1;

QFrame *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Parses the text as a number in the system locale, rejecting non-numbers, infinities, NaN and
// magnitudes over 1e9 so the int conversion cannot overflow. With "." as the decimal point, "80.5"
// gives 80 and "81.5" gives 82. The 1 to 65535 range is left to the caller.
bool ConvertPortText(const QString &text, int &port)
{
    bool ok = false;
    const double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e9)
        return false;
    port = int(std::nearbyint(value)); // the default rounding: halves to even
    return true;
}

frmAccount::frmAccount(QComboBox *accountBox, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_accountBox(accountBox)
{
    setObjectName(QStringLiteral("frmAccount"));
    buildControls();
}

frmAccount *frmAccount::loaded()
{
    return shownDialog();
}

// The dialog lives only for the duration of exec(), and shownDialog points to it just while it
// exists. It is centred on its screen's available area.
void frmAccount::ShowAccounts(QWidget *owner, QComboBox *accountBox)
{
    frmAccount dialog(accountBox, owner);
    shownDialog() = &dialog;
    dialog.Form_Load();
    if (const QScreen *screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.exec();
}

void frmAccount::buildControls()
{
    setWindowTitle(kTitle);
    auto *layout = new QVBoxLayout(this);

    auto *hint = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    hint->addWidget(picture);
    hint->addWidget(
        new QLabel(QStringLiteral("Click 'New' to create an account and 'Save' after making changes."), this), 1);
    layout->addLayout(hint);
    layout->addWidget(separatorLine(this));

    auto *middle = new QHBoxLayout;
    lstAccounts = new ListView(this);
    lstAccounts->setColumns({QString(), QStringLiteral("Filename")});
    lstAccounts->setRootIsDecorated(false);
    lstAccounts->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAccounts->header()->setStretchLastSection(true);
    lstAccounts->setColumnWidth(0, 24);
    lstAccounts->setMinimumWidth(170);
    middle->addWidget(lstAccounts);

    auto *fields = new QGridLayout;
    const auto addField = [&](int row, const QString &label, QLineEdit *&box) {
        fields->addWidget(new QLabel(label, this), row, 0);
        box = new QLineEdit(this);
        fields->addWidget(box, row, 1);
    };
    addField(0, QStringLiteral("Account :"), txtConnect);
    addField(1, QStringLiteral("URL:"), txtURL);
    addField(2, QStringLiteral("Username:"), txtUserName);
    addField(3, QStringLiteral("Password:"), txtPassword);
    addField(4, QStringLiteral("Port:"), txtPort);
    // Shown as "*" for each character; nothing to copy or drag out.
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setContextMenuPolicy(Qt::NoContextMenu);
    chkAnonym = new QCheckBox(QStringLiteral("Anonymous Connection"), this);
    fields->addWidget(chkAnonym, 5, 1);
    auto *fieldButtons = new QHBoxLayout;
    cmdNew = new QPushButton(QStringLiteral("&New"), this);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    for (QPushButton *button : {cmdNew, cmdSave, cmdDelete}) {
        button->setAutoDefault(false);
        fieldButtons->addWidget(button);
    }
    fields->addLayout(fieldButtons, 6, 0, 1, 2);
    fields->setRowStretch(7, 1);
    middle->addLayout(fields, 1);
    layout->addLayout(middle, 1);

    layout->addWidget(separatorLine(this));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setAutoDefault(false);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);

    // currentItemChanged also fires when the code itself changes the current row; m_filling keeps
    // those changes from overwriting the fields. itemClicked reloads the fields even when the
    // clicked row is already current.
    connect(lstAccounts, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_filling)
            lstAccounts_Click();
    });
    connect(lstAccounts, &QTreeWidget::itemClicked, this, [this] { lstAccounts_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, &frmAccount::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmAccount::cmdDelete_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAccount::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAccount::cmdCancel_Click);
    resize(520, 300);
    setFixedSize(sizeHint().expandedTo(QSize(520, 300)));
}

QString frmAccount::rowFileName(const QTreeWidgetItem *row)
{
    return row ? row->data(1, kFileRole).toString() : QString();
}

// Row 0 is made current with the signal muted, then lstAccounts_Click runs once explicitly. With
// no rows it blanks the fields.
void frmAccount::Form_Load()
{
    LoadAccountList();
    if (lstAccounts->topLevelItemCount() > 0) {
        m_filling = true;
        lstAccounts->setCurrentItem(lstAccounts->topLevelItem(0));
        m_filling = false;
    }
    lstAccounts_Click();
}

// Lists files whose names end in "ftp" in any case, whereas the caller's box gets lower-case ones
// only. The list ends with no current row. m_filling covers clear(), which would otherwise report
// a change of current row.
void frmAccount::LoadAccountList()
{
    m_filling = true;
    lstAccounts->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const FtpAccountFile &account : FtpAccountFiles(true)) {
        QTreeWidgetItem *row = lstAccounts->addItem(QString());
        row->setIcon(0, icon);
        row->setText(1, account.accountName);
        row->setData(1, kFileRole, account.fileName);
    }
    lstAccounts->setCurrentItem(nullptr);
    m_filling = false;
}

void frmAccount::selectRowOf(const QString &fileName)
{
    m_filling = true;
    for (int i = 0; i < lstAccounts->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstAccounts->topLevelItem(i);
        if (rowFileName(row) == fileName)
            lstAccounts->setCurrentItem(row);
    }
    m_filling = false;
}

// Without a selected current row, or when the file cannot be opened, the record stays default: the
// texts are empty, the box is unticked and the port shows "0". The stored Base64 password is
// decoded for display, and the port is read as unsigned, so a stored -1 shows as 65535.
void frmAccount::lstAccounts_Click()
{
    AccountRecord record;
    QTreeWidgetItem *row = lstAccounts->currentItem();
    if (row && row->isSelected())
        ReadAccountRecord(FtpAccountsFolder() + rowFileName(row), record);
    txtConnect->setText(record.accountName);
    txtURL->setText(record.host);
    txtUserName->setText(record.userName);
    txtPassword->setText(Base64Decode(record.password));
    // The field holds ports up to 65535 in 16 bits.
    txtPort->setText(QString::number(quint16(record.port)));
    chkAnonym->setChecked(record.anonymous != 0);
}

// Only fills the fields with defaults; nothing is written until Save, and the list's selection is
// left as it is.
void frmAccount::cmdNew_Click()
{
    txtConnect->setText(QStringLiteral("NewAccount"));
    chkAnonym->setChecked(true);
    txtUserName->setText(QStringLiteral("Anonymous"));
    txtPassword->setText(AnonymousPassword());
    txtPort->setText(QStringLiteral("21"));
    txtURL->setText(QStringLiteral("yoururl"));
}

// For an anonymous account, a blank user name and password are filled in before the emptiness
// check so they pass it; whitespace-only fields count as blank. The first failing check shows its
// message and returns false, and `port` is meaningful only on true. Only the password's characters
// are checked here; WriteAccountRecord rejects other texts Windows-1252 cannot hold through its
// `error`.
bool frmAccount::checkFields(int &port)
{
    if (chkAnonym->isChecked()) {
        if (txtUserName->text().trimmed().isEmpty())
            txtUserName->setText(QStringLiteral("Anonymous"));
        if (txtPassword->text().trimmed().isEmpty())
            txtPassword->setText(AnonymousPassword());
    }
    for (const QLineEdit *box : {txtConnect, txtUserName, txtPassword, txtPort, txtURL}) {
        if (box->text().trimmed().isEmpty()) {
            Dialogs::MsgBox(QStringLiteral("Kindly provide all required fields before clicking the Save button"),
                            vbInformation, QStringLiteral("Missing Fields"));
            return false;
        }
    }
    if (!IsPlainAccountName(txtConnect->text())) {
        Dialogs::MsgBox(QStringLiteral("Kindly provide an account name that can be used as a file name, "
                                       "without / or \\ and not beginning with a dot"),
                        vbInformation, QStringLiteral("Invalid Account Name"));
        return false;
    }
    if (!ConvertPortText(txtPort->text(), port) || port < 1 || port > 65535) {
        Dialogs::MsgBox(QStringLiteral("Kindly provide a port number from 1 to 65535"), vbInformation,
                        QStringLiteral("Invalid Port"));
        return false;
    }
    if (!IsWindows1252Text(txtPassword->text())) {
        Dialogs::MsgBox(QStringLiteral("Kindly use only Western European (Windows-1252) characters in the "
                                       "password"),
                        vbInformation, QStringLiteral("Invalid Password"));
        return false;
    }
    return true;
}

// Saving under a name that already exists replaces that file. After the reload, the saved file's
// row becomes current with m_filling set, so the fields keep the typed values. Returning false
// lets OK keep the dialog open.
bool frmAccount::cmdSave_Click()
{
    int port = 0;
    if (!checkFields(port))
        return false;
    QString error;
    const QString name = txtConnect->text();
    if (!WriteAccountRecord(name, txtURL->text(), txtUserName->text(), txtPassword->text(), chkAnonym->isChecked(),
                            port, &error)) {
        Dialogs::MsgBox(QStringLiteral("Unable to save the account. ") + error, vbCritical, kTitle);
        return false;
    }
    LoadAccountList();
    selectRowOf(QFileInfo(AccountFilePath(name)).fileName());
    return true;
}

// OK always saves the fields first and closes only when that succeeds.
void frmAccount::cmdOK_Click()
{
    if (cmdSave_Click())
        accept();
}

// Deletes without asking. Afterwards no row is current, and the fields keep their texts because
// m_filling mutes the change.
void frmAccount::cmdDelete_Click()
{
    QTreeWidgetItem *row = lstAccounts->currentItem();
    if (!row || !row->isSelected())
        return;
    const QString path = FtpAccountsFolder() + rowFileName(row);
    QFile file(path);
    // A file already gone by other means leaves its row quietly.
    if (QFileInfo::exists(path) && !file.remove()) {
        Dialogs::MsgBox(QStringLiteral("Unable to delete the account. ") + file.errorString(), vbCritical, kTitle);
        return;
    }
    m_filling = true;
    delete row;
    lstAccounts->setCurrentItem(nullptr);
    lstAccounts->clearSelection();
    m_filling = false;
}

void frmAccount::cmdCancel_Click()
{
    reject();
}

// Runs for OK, Cancel and the close button alike. shownDialog is cleared only while it still names
// this dialog. The caller's box is then reloaded so that saved or deleted accounts appear there.
void frmAccount::done(int result)
{
    QDialog::done(result);
    if (shownDialog() == this)
        shownDialog() = nullptr;
    LoadFtpAccountNames(m_accountBox);
}

} // namespace Dalvex
