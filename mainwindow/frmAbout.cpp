/*
 * Builds and runs the About dialog. The constructor lays out a banner, the title and version
 * labels, two link labels and five buttons, and wires each of them to a *_Click method. The
 * version text is set before the window's size is fixed, while the title follows AppTitle at every
 * show. Esc opens the credits instead of closing the dialog, and Enter goes to OK. The system
 * information button tries a fixed list of desktop tools in order and shows a message when none of
 * them starts.
 */
#include "mainwindow/frmAbout.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/ShellHelpers.h"
#include "mainwindow/LinkLabelDesign.h"
#include "mainwindow/frmCred.h"
#include "core/LabelControl.h"
#include "mainwindow/frmQuickHelp.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellActions.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

// Form_Load joins these three numbers with dots, so the version label reads "Version 3.0.0".
constexpr int kMajor = 3;
constexpr int kMinor = 0;
constexpr int kRevision = 0;

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The window has only a title bar and a close button. Together with the setFixedSize call at
    // the end of the constructor, it cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Without autoFillBackground the palette's Window colour would not be painted, and the dialog
    // would not show white.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *layout = new QVBoxLayout(this);
    m_Image1 = new QLabel(this);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    m_Image1->setText(QStringLiteral("Quorbel Editor"));
    QFont banner = m_Image1->font();
    // The banner is 2.2 times the default size: for example, a 9 point font becomes 19.8 points.
    banner.setPointSizeF(banner.pointSizeF() * 2.2);
    banner.setBold(true);
    m_Image1->setFont(banner);
    m_Image1->setStyleSheet(QStringLiteral("color: #1f4e8c; padding: 8px;"));
    m_Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so eventFilter turns a mouse release on the banner into
    // Image1_Click.
    m_Image1->installEventFilter(this);
    layout->addWidget(m_Image1);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    m_lblVersion = new QLabel(this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(m_lblVersion);
    auto *about = new QLabel(tr("A multiple-document editor for source code and web pages, with a binary editor "
                                "and an FTP client. This program is freeware: see the licence agreement for the "
                                "terms of its use."),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);

    // The position in this array is the index that lblLicense_Click receives: 0 shows the licence
    // and 1 opens the credits. The object names become lblLicense0 and lblLicense1.
    const char *const linkCaptions[] = {"License agreement", "Credits"};
    auto *links = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        LabelControl *link = NewLinkLabel(this, QStringLiteral("lblLicense%1").arg(i), tr(linkCaptions[i]));
        // The lambda captures i by value, so each link reports its own index.
        connect(link, &LabelControl::Click, this, [this, i] { lblLicense_Click(i); });
        links->addWidget(link);
        m_lblLicense << link;
    }
    links->addStretch();
    layout->addLayout(links);

    auto *buttons = new QHBoxLayout;
    m_cmdCred = new QPushButton(tr("Credits"), this);
    m_cmdWeb = new QPushButton(tr("&On the web.."), this);
    m_cmdLic = new QPushButton(tr("&License"), this);
    m_cmdSysInfo = new QPushButton(tr("&System Info..."), this);
    m_cmdOK = new QPushButton(tr("OK"), this);
    // These names match the buttons in the loop below, in the same order, and n walks through both
    // together.
    const char *const names[] = {"cmdCred", "cmdWeb", "cmdLic", "cmdSysInfo", "cmdOK"};
    int n = 0;
    for (QPushButton *button : {m_cmdCred, m_cmdWeb, m_cmdLic, m_cmdSysInfo, m_cmdOK}) {
        button->setObjectName(QString::fromLatin1(names[n++]));
        // With autoDefault off, a focused button never becomes the default, so Enter always
        // reaches OK.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_cmdOK->setDefault(true);
    layout->addLayout(buttons);

    connect(m_cmdCred, &QPushButton::clicked, this, &frmAbout::cmdCred_Click);
    connect(m_cmdWeb, &QPushButton::clicked, this, &frmAbout::cmdWeb_Click);
    connect(m_cmdLic, &QPushButton::clicked, this, &frmAbout::cmdLic_Click);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // The version text is set before the next line, so its width counts in the size hint.
    Form_Load();
    // The width is at least 460 pixels; the height comes from the layout's hint.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    // Enter closes the window: the links take the focus only by Tab or a click.
    m_cmdOK->setFocus();
}

void frmAbout::Form_Load()
{
    m_lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision));
}

void frmAbout::Form_Activate()
{
    // Runs at every show, so any change to AppTitle between shows appears here.
    m_lblTitle->setText(AppTitle);
    setWindowTitle(QStringLiteral("About ") + AppTitle);
}

void frmAbout::showEvent(QShowEvent *event)
{
    Form_Activate();
    QDialog::showEvent(event);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // Credits is the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCred_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        // Returning true consumes the release, so the label itself never sees it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::cmdCred_Click()
{
    // The credits dialog lives on the stack: exec blocks until it closes, and it is destroyed when
    // this method returns.
    frmCred credits(this);
    Forms::add(&credits);
    credits.exec();
}

void frmAbout::cmdLic_Click()
{
    // The page path is the program folder followed by docs, hc, pages and i_license.htm.
    frmQuickHelp::ShowDoc(Paths::join({ProgramFolder::path(), QStringLiteral("docs"), QStringLiteral("hc"),
                                       QStringLiteral("pages"), QStringLiteral("i_license.htm")}),
                          QStringLiteral("License.."), this);
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::cmdWeb_Click()
{
    // The owner passed on is the dialog's parent, not the dialog itself.
    OpenWebAddress(MakerWebAddress, parentWidget());
}

void frmAbout::Image1_Click()
{
    cmdWeb_Click();
}

void frmAbout::lblLicense_Click(int Index)
{
    // Any index other than 0 or 1 does nothing.
    if (Index == 0)
        cmdLic_Click();
    else if (Index == 1)
        cmdCred_Click();
}

QStringList frmAbout::systemInfoTools()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("hardinfo2"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor")};
}

void frmAbout::StartSysInfo()
{
    // findExecutable searches PATH and returns an empty string for a tool it cannot find. A tool
    // that is found but fails to start leads on to the next one.
    for (const QString &tool : systemInfoTools()) {
        const QString program = QStandardPaths::findExecutable(tool);
        if (!program.isEmpty() && ShellActions::startProgram(program, {}))
            return;
    }
    // Shown only when no tool in the list was started, which covers both a missing tool and one
    // that failed to start.
    Dialogs::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), vbOKOnly, AppTitle);
}

} // namespace Dalvex
