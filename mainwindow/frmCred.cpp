/*
 * Builds the credits dialog from a constant table of contributors. Each entry gets a name label
 * and a link label whose "Tag" property holds its address. A click passes the entry's index to
 * lblLicense_Click, which reads the Tag back, turns it into a web or mailto address with
 * LinkTarget, and opens it through the shell with the main window as owner.
 */
#include "mainwindow/frmCred.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/LabelControl.h"
#include "core/ShellHelpers.h"
#include "mainwindow/LinkLabelDesign.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

// An entry with a role opens a new heading, and the entries after it with a null role fall under
// that heading.
struct Contributor {
    const char *role; // a new heading, or nullptr under the one before
    const char *name;
    const char *caption;
    const char *tag;
};

// The order of the table is the display order, and each entry's position is its link's index.
const Contributor kContributors[] = {
    {"Concept, Design & Mainstream Development.", "The Orvane editor team", "Website", "https://dalvex.orvane.org"},
    {nullptr, "The Orvane editor team", "E-Mail", "editor@orvane.org"},
    {"Support & Assistant Development", "Orvane support", "Website", "https://dalvex.orvane.org/support"},
    {nullptr, "Orvane support", "Send Mail", "support@orvane.org"},
    {"With Contributions From", "The Qt Project (user interface)", "Website", "https://www.qt.io"},
    {nullptr, "QScintilla (source view)", "Website", "https://www.riverbankcomputing.com/software/qscintilla"},
    {nullptr, "curl (FTP transfers)", "Website", "https://curl.se"},
    {nullptr, "Everyone who reported a fault", "Send Mail", "feedback@orvane.org"},
};

} // namespace

frmCred::frmCred(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCred"));
    setWindowTitle(tr("Quorbel Editor Professional 3.0 Freeware Credits"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(tr("Quorbel Editor Freeware"), this);
    QFont big = heading->font();
    // The heading is 1.4 times the default font size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);

    auto *grid = new QGridLayout;
    int row = 0;
    int index = 0;
    for (const Contributor &person : kContributors) {
        // A heading takes a row of its own across both columns. For example, the first entry fills
        // rows 0 (heading) and 1 (name and link), and the second entry, having no role, goes on
        // row 2.
        if (person.role) {
            auto *role = new QLabel(QString::fromUtf8(person.role), this);
            QFont bold = role->font();
            bold.setBold(true);
            role->setFont(bold);
            grid->addWidget(role, row++, 0, 1, 2);
        }
        grid->addWidget(new QLabel(QString::fromUtf8(person.name), this), row, 0);
        // Links are named lblLicense0, lblLicense1 and so on, by their table position.
        LabelControl *link = NewLinkLabel(this, QStringLiteral("lblLicense%1").arg(index),
                                          QString::fromUtf8(person.caption));
        // lblLicense_Click reads this Tag back, while the tooltip shows the raw tag rather than
        // the address it resolves to.
        link->setProperty("Tag", QString::fromUtf8(person.tag));
        link->setToolTip(QString::fromUtf8(person.tag));
        connect(link, &LabelControl::Click, this, [this, index] { lblLicense_Click(index); });
        grid->addWidget(link, row++, 1);
        m_links << link;
        ++index;
    }
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdClose = new QPushButton(tr("Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_cmdClose);
    layout->addLayout(buttons);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmCred::cmdClose_Click);
    setFixedSize(sizeHint());
}

QString frmCred::LinkTarget(const QString &tag)
{
    const QString trimmed = tag.trimmed();
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("mailto:") + trimmed;
}

void frmCred::lblLicense_Click(int Index)
{
    // An index outside the link list is ignored.
    if (Index < 0 || Index >= m_links.size())
        return;
    // The owner is the main window that opened the credits.
    ShellOpenDocument(LinkTarget(m_links.at(Index)->property("Tag").toString()), parentWidget());
}

void frmCred::cmdClose_Click()
{
    // Close is the cancel button: Esc closes the window too.
    reject();
}

} // namespace Dalvex
