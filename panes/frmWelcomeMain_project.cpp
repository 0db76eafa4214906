// The welcome dialog's New Project pane: the templates and the project made
// from them.
#include "panes/frmWelcomeMain.h"

#include "core/AppState.h"
#include "core/FileNames.h"
#include "core/SettingsKeys.h"
#include "core/TextFiles.h"
#include "core/frmLoad.h"
#include "panes/PaneHost.h"
#include "panes/ProjectTemplates.h"
#include "panes/frmDir.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Dalvex {

namespace {

const QString kInvalidFolder = QStringLiteral("Invalid Folder");

// One trailing separator ("/", or "\" in a text that came from elsewhere) off the box.
void dropTrailingSeparator(QLineEdit *box)
{
    const QString text = box->text();
    if (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\')))
        box->setText(text.left(text.size() - 1));
}

} // namespace

// The fallback of the ProjectFolder setting, used here whenever the stored folder or the chosen
// one is blank.
QString frmWelcomeMain::defaultProjectFolder()
{
    return SettingsKeys::ProjectFolder().fallback.toString();
}

void frmWelcomeMain::buildProjectPage(QWidget *page)
{
    // Every position below is given in twips and turned into pixels with each axis's own logical
    // DPI, so the page keeps its size in inches on any display.
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto place = [&](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(left, dpiX), Twips::toPixels(top, dpiY), Twips::toPixels(width, dpiX),
                       Twips::toPixels(height, dpiY));
    };
    m_lstNew = new QListWidget(page);
    m_lstNew->setObjectName(QStringLiteral("lstNew"));
    m_lstNew->setViewMode(QListView::IconMode);
    m_lstNew->setMovement(QListView::Static);
    m_lstNew->setIconSize(QSize(32, 32));
    place(m_lstNew, 0, 0, 6780, 2520);
    // Events of the template list reach this dialog's eventFilter before the list handles them.
    m_lstNew->installEventFilter(this);
    connect(m_lstNew, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { showTemplateInfo(item); });
    // A template chosen by the arrow keys or a screen reader's action shows
    // its description as a click does.
    connect(m_lstNew, &QListWidget::itemSelectionChanged, this, [this] { showTemplateInfo(chosenTemplate()); });
    // A double-click on a template goes straight to the create-project command.
    connect(m_lstNew, &QListWidget::itemDoubleClicked, this, [this] { runCommand(CreateProjectCommand); });

    m_txtInfo = new QPlainTextEdit(page);
    m_txtInfo->setObjectName(QStringLiteral("txtInfo"));
    place(m_txtInfo, 0, 2640, 6780, 1200);

    // Each row is a caption and a box at the same top; the caption is 45 twips lower and 285 high
    // against the box's 330, so its text lines up with the box's. Enter in any of the three boxes
    // runs the create-project command.
    auto row = [&](const QString &name, const QString &label, int top) {
        auto *caption = new QLabel(label, page);
        place(caption, 0, top + 45, 1080, 285);
        auto *box = new QLineEdit(page);
        box->setObjectName(name);
        place(box, 1140, top, 5160, 330);
        connect(box, &QLineEdit::returnPressed, this, [this] { runCommand(CreateProjectCommand); });
        return box;
    };
    m_txtName = row(QStringLiteral("txtName"), tr("Name :"), 3960);
    // Only the name box is filtered, not the folder or address boxes.
    m_txtName->installEventFilter(this);
    m_txtFolder = row(QStringLiteral("txtFolder"), tr("Folder :"), 4440);
    m_txtUrl = row(QStringLiteral("txtUrl"), tr("Base Url :"), 4920);
    // The ".." button stands right of the Folder box at its top (4440 twips); without auto-default
    // it does not become the dialog's default button when it takes focus.
    auto *chooser = new QPushButton(QStringLiteral(".."), page);
    chooser->setObjectName(QStringLiteral("cmdFolder"));
    chooser->setAutoDefault(false);
    place(chooser, 6360, 4440, 420, 330);
    connect(chooser, &QPushButton::clicked, this, &frmWelcomeMain::cmdFolder_Click);
}

void frmWelcomeMain::LoadFolders()
{
    // The list is rebuilt on each call; each item's UserRole holds its template's folder, which
    // showTemplateInfo and CreateProject read.
    m_lstNew->clear();
    for (const ProjectTemplate &entry : ListProjectTemplates(m_host.appState().Folders.Templates)) {
        auto *item = new QListWidgetItem(entry.caption(), m_lstNew);
        if (!entry.icon.isEmpty())
            item->setIcon(QIcon(entry.icon));
        item->setData(Qt::UserRole, entry.folder);
    }
    // With no templates no row is made current and item(0) is null, so showTemplateInfo only
    // empties the description box.
    if (m_lstNew->count() > 0)
        m_lstNew->setCurrentRow(0);
    showTemplateInfo(m_lstNew->item(0));
    m_txtInfo->setReadOnly(true);

    // A blank or whitespace-only stored folder falls back to the default; the name box is reset to
    // "NewProject" on every call.
    QString folder = ReadSetting(SettingsKeys::ProjectFolder()).toString();
    if (folder.trimmed().isEmpty())
        folder = defaultProjectFolder();
    m_txtFolder->setText(folder);
    m_txtName->setText(QStringLiteral("NewProject"));
}

QListWidgetItem *frmWelcomeMain::chosenTemplate() const
{
    // A selected item wins; the current item is the answer when nothing is selected, and null
    // comes back when the list has neither.
    const QList<QListWidgetItem *> selected = m_lstNew->selectedItems();
    return selected.isEmpty() ? m_lstNew->currentItem() : selected.constFirst();
}

void frmWelcomeMain::showTemplateInfo(const QListWidgetItem *item)
{
    // Cleared first, so a null item leaves the description box empty.
    m_txtInfo->clear();
    if (!item)
        return;
    m_txtInfo->setPlainText(ReadTextFile(TemplateInfoFile(item->data(Qt::UserRole).toString())));
}

void frmWelcomeMain::cmdFolder_Click()
{
    // The folder chooser over the whole computer, a new one each time, so a
    // Cancel returns no folder (the box then shows the default one) and no name.
    frmDir chooser(m_host.appState().Folders.Library, this);
    QString folder;
    // GetLibPath fills `folder` through its reference and returns the name typed in the chooser.
    const QString name = chooser.GetLibPath(folder, QStringLiteral("New Project Folder"), QStringLiteral("Name :"),
                                            QStringLiteral("Save Project In.."), false, false);
    if (folder.trimmed().isEmpty())
        folder = defaultProjectFolder();
    m_txtFolder->setText(folder);
    m_txtName->setText(name);
}

bool frmWelcomeMain::CreateProject()
{
    // The check is on trimmed text, so a whitespace-only box fails it, but the untrimmed text is
    // what forms the path below.
    if (m_txtFolder->text().trimmed().isEmpty() || m_txtName->text().trimmed().isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("Invalid Project Name Or Project Folder\r\n\r\n"
                                       "Kindly specify a valid Project Name or Project Folder to create the project"),
                        vbInformation, kInvalidFolder);
        return false;
    }
    dropTrailingSeparator(m_txtFolder);
    dropTrailingSeparator(m_txtName);
    // With the folder "D:/Projects/" and the name "Site", one separator is dropped and the path
    // becomes "D:/Projects/Site".
    const QString path = m_txtFolder->text() + QLatin1Char('/') + m_txtName->text();
    // QFileInfo::exists is false for a link whose target is gone, so isSymLink also turns away
    // such a link.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        Dialogs::MsgBox(path
                            + QStringLiteral(" already exists..\r\n\r\n"
                                             "Kindly specify a different Project Name or Project Folder to "
                                             "create the project"),
                        vbInformation, kInvalidFolder);
        return false;
    }
    // CreateFolderPath takes a non-const reference, so it gets a copy and `path` stays as joined;
    // isDir then confirms a folder really stands there.
    QString folderPath = path;
    if (!CreateFolderPath(folderPath) || !QFileInfo(path).isDir()) {
        Dialogs::MsgBox(QStringLiteral("Kindly specify a valid folder path to create the project"), vbCritical,
                        QStringLiteral("Invalid Folder Path"));
        return false;
    }

    // `missing` gathers the files that could not be written; with no template chosen nothing is
    // copied and only web.inf can be written.
    QStringList missing;
    if (QListWidgetItem *chosen = chosenTemplate())
        missing = CopyTemplateFiles(chosen->data(Qt::UserRole).toString(), path);
    // The base address is written as web.inf only when its box is not blank.
    if (!m_txtUrl->text().trimmed().isEmpty()) {
        QString address = m_txtUrl->text();
        if (!WriteTextFile(path + QStringLiteral("/web.inf"), address))
            missing << QStringLiteral("web.inf");
    }
    // The new folder becomes the project folder before the dialog closes; the list of unwritten
    // files shows only once finish has closed it, and not at all when every file was written.
    frmLoad::UseProjectFolder(m_host.projectFolderHost(), path);
    finish([missing] {
        if (missing.isEmpty())
            return;
        Dialogs::MsgBox(QStringLiteral("The project was created, but these files could not be written:\r\n")
                            + missing.join(QStringLiteral("\r\n")),
                        vbInformation, QStringLiteral("New Project"));
    });
    // Each failure above returns false before finish, so the dialog stays open for the user to
    // change the boxes.
    return true;
}

} // namespace Dalvex
