/*
 * Shows a fixed-size folder tree with New, Load and Cancel buttons. The tree opens at the
 * workdesk's project folder, falling back to the stored path and then to the home folder. Load
 * passes the tree's current folder to UseProjectFolder and then closes. Closing deletes the
 * dialog, and a workdesk that has gone meanwhile is treated as null. UseProjectFolder points the
 * shared file dialog at the folder, roots the workdesk's tree there, stores the path and issues a
 * change-directory command.
 */
#include "core/frmLoad.h"

#include "core/CommandText.h"
#include "core/CommonDialog.h"
#include "core/Forms.h"
#include "core/ProjectFolderHost.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "platform/Twips.h"
#include "platform/explorer/FolderFileTree.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>

namespace Dalvex {

frmLoad::frmLoad(ProjectFolderHost *workdesk, QWidget *parent) : QDialog(parent), m_workdesk(workdesk)
{
    setObjectName(QStringLiteral("frmLoad"));
    // Both Load and Cancel end in close(), which destroys the dialog, so no caller should keep a
    // pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Load Project Directory"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    setFixedSize(px(4245), py(4920));

    auto *frame = new QGroupBox(tr("Directories"), this);
    frame->setGeometry(px(120), py(60), px(4020), py(4320));
    m_tree = new FolderFileTree(frame);
    m_tree->setObjectName(QStringLiteral("fftMain"));
    m_tree->setGeometry(px(90), py(270), px(3810), py(3945));
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    auto button = [&](const QString &name, const QString &text, int left) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(px(left), py(4455), px(1215), py(375));
        // With auto-default off, a button does not become the default when it gets focus, so
        // Return is not taken by whichever button has focus.
        b->setAutoDefault(false);
        return b;
    };
    connect(button(QStringLiteral("cmdNew"), tr("&New"), 270), &QPushButton::clicked, this, &frmLoad::cmdNew_Click);
    connect(button(QStringLiteral("cmdLoad"), tr("&Load"), 1590), &QPushButton::clicked, this, &frmLoad::cmdLoad_Click);
    connect(button(QStringLiteral("cmdCancel"), tr("&Cancel"), 2910), &QPushButton::clicked, this,
            &frmLoad::cmdCancel_Click);

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    Forms::add(this);
    m_tree->SetRoot(QStringLiteral("ROOT"), QString(), false);
    // The whole hierarchy shows, opened at the project folder (else the
    // home folder), so the usual choice is at hand.
    if (!m_tree->selectNode(startFolder()))
        m_tree->selectNode(QDir::homePath());
}

// An empty project folder from the host counts as none, and the stored path is used instead. If
// that path is not in the tree as well, the constructor falls back to the home folder.
QString frmLoad::startFolder() const
{
    if (ProjectFolderHost *host = m_workdesk.get()) {
        if (const QString folder = host->projectTreeFolder(); !folder.isEmpty())
            return folder;
    }
    return ReadSetting(SettingsKeys::ProjectPath).toString();
}

frmLoad::~frmLoad() = default;

void frmLoad::cmdNew_Click()
{
    m_tree->NewFolder();
}

void frmLoad::cmdCancel_Click()
{
    close();
}

void frmLoad::cmdLoad_Click()
{
    // The folder is applied before close(), since closing deletes this dialog together with
    // m_tree.
    UseProjectFolder(m_workdesk.get(), m_tree->CurrentFolder());
    close();
}

void frmLoad::UseProjectFolder(ProjectFolderHost *workdesk, const QString &selected)
{
    SharedFileDialog().initialDir = selected;
    if (workdesk)
        workdesk->showProjectFolder(selected);
    SaveInterfaceSetting(QString(), SettingsKeys::ProjectPath.section, SettingsKeys::ProjectPath.value, selected);
    // The command text is "cd " followed by the folder, for example "cd /home/me/proj".
    QString command = QStringLiteral("cd ") + selected;
    ChangeDirCommand(command);
}

} // namespace Dalvex
