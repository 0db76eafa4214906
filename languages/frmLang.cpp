/*
 * Runs the Language Manager, one loaded dialog that lists the language folder's definition files,
 * each item keyed by the file's full path. The New, Edit and Delete buttons hand that path to a
 * short-lived Edit Language dialog, whose ListChanged signal refills the list. load finds or
 * creates the manager through the Forms registry, so ShowManager and ShowGuidance share one
 * instance. However the dialog finishes, unload takes it out of the registry, schedules its
 * deletion and reloads every language through the host.
 */
#include "languages/frmLang.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "languages/DefinitionFolder.h"
#include "languages/LanguageDialogParts.h"
#include "languages/LanguageHost.h"
#include "languages/DocumentTypes.h"
#include "languages/LanguageLoader.h"
#include "languages/frmLangDef.h"
#include "platform/DialogSeam.h"
#include "platform/Paths.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Shown by SetLanguage when the extension has a language; the lines are joined with CR LF.
QString noCommandsText(const QString &language)
{
    return QStringList{
        QStringLiteral("You do not have any commands associated with the language '") + language + QStringLiteral("'."),
        QString(), QStringLiteral("- Goto the 'File And Execution' section of 'Edit Language' Dialog Box"),
        QStringLiteral("- Add few commands to make them available in the Run menu.")}
        .join(kCrLf);
}

// Shown by SetLanguage when no list entry matches the extension's language, or when there is no
// language at all.
QString unknownAssociationText(const QString &extension)
{
    return QStringList{
        QStringLiteral("You should associate files with extension '") + extension
            + QStringLiteral("' to a programming language definition, to perform Compile/Run operations"),
        QString(),
        QStringLiteral("- Use 'Language Manager' to edit a language definition"),
        QStringLiteral("- Goto the 'Files And Execution' section of 'Edit Language' Dialog Box"),
        QStringLiteral("- Add the file extension to the 'File Extensions' text box "),
        QStringLiteral("- Add few commands to make them available in the Run menu")}
        .join(kCrLf);
}

} // namespace

frmLang::frmLang(AppState &state, LanguageHost *host, QWidget *parent)
    : QDialog(parent, kLanguageDialogFlags), m_state(state), m_host(host)
{
    setObjectName(QStringLiteral("frmLang"));
    setWindowTitle(QStringLiteral("Language Manager"));
    buildControls();
    // Close (reject), Esc and the close box all emit finished, so each way out goes through
    // unload.
    connect(this, &QDialog::finished, this, &frmLang::unload);
    // Filled here, so the list is ready before either way in shows the dialog.
    ShowLangs();
}

void frmLang::buildControls()
{
    auto *layout = new QHBoxLayout(this);
    fr = new QGroupBox(QStringLiteral("Available Definitions"), this);
    fr->setObjectName(QStringLiteral("fr"));
    auto *inFrame = new QVBoxLayout(fr);
    lstMain = new QListWidget(fr);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setViewMode(QListView::IconMode);
    lstMain->setIconSize(QSize(32, 32));
    lstMain->setResizeMode(QListView::Adjust);
    lstMain->setMovement(QListView::Static);
    lstMain->setWordWrap(true);
    lstMain->setSelectionMode(QAbstractItemView::SingleSelection);
    inFrame->addWidget(lstMain);
    layout->addWidget(fr, 1);

    auto *buttons = new QVBoxLayout;
    cmdNew = PlainButton(QStringLiteral("&New "), this);
    cmdEdit = new QPushButton(QStringLiteral("&Edit "), this);
    // As the default button, Enter edits the selected definition.
    cmdEdit->setDefault(true);
    cmdDel = PlainButton(QStringLiteral("&Delete"), this);
    cmdClose = PlainButton(QStringLiteral("&Close"), this);
    for (QPushButton *b : {cmdNew, cmdEdit, cmdDel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, this, &frmLang::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmLang::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmLang::cmdDel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLang::cmdClose_Click);
    connect(lstMain, &QListWidget::itemDoubleClicked, this, &frmLang::lstMain_DblClick);
    resize(460, 300);
    // Freezes the dialog at 460 by 300 pixels.
    setFixedSize(size());
}

frmLang *frmLang::loaded()
{
    for (QWidget *window : Forms::loaded()) {
        if (auto *manager = qobject_cast<frmLang *>(window))
            return manager;
    }
    return nullptr;
}

frmLang *frmLang::load(AppState &state, LanguageHost *host)
{
    // An already loaded manager is reused, and it keeps the state and host it was created with.
    if (frmLang *manager = loaded())
        return manager;
    auto *manager = new frmLang(state, host);
    // Registered so loaded() finds it and unload can remove it.
    Forms::add(manager);
    return manager;
}

void frmLang::centreOnScreen()
{
    // The window may have no screen yet; then it is left where it is.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmLang::ShowManager(AppState &state, LanguageHost *host)
{
    frmLang *manager = load(state, host);
    // If the manager is already showing, modelessly from SetLanguage or inside an earlier exec, no
    // second exec is started.
    if (manager->isVisible())
        return;
    manager->centreOnScreen();
    manager->exec();
}

void frmLang::ShowGuidance(AppState &state, LanguageHost *host, const QString &extension)
{
    load(state, host)->SetLanguage(extension);
}

void frmLang::unload()
{
    // The flag is set before anything else, so a second finished signal does nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The shut-down unloads the manager by name (it is no longer among the
    // loaded windows then): the editor is going, nothing is reloaded.
    if (!Forms::loaded().contains(this))
        return;
    // Deletion waits for the event loop, so m_state and m_host can still be used by the reload on
    // the next line.
    Forms::remove(this);
    deleteLater();
    LoadLanguages(m_state, m_host.get());
}

void frmLang::ShowLangs()
{
    // The count goes up before clear() deletes the items, so an edit in progress can tell that its
    // item pointer is gone.
    ++m_refills;
    lstMain->clear();
    const QString &languageFolder = m_state.Folders.Language;
    const QDir folder(languageFolder);
    // With an empty, missing or unreadable folder the list stays empty and the frame keeps its old
    // title.
    if (languageFolder.isEmpty() || !folder.exists() || !folder.isReadable())
        return;
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    const QStringList names = DefinitionFileNames(languageFolder);
    for (const QString &name : names) {
        // The caption comes from GetPathHead on the file name, and SetLanguage compares it with
        // the language name; the full path goes into kKeyRole.
        auto *entry = new QListWidgetItem(icon, GetPathHead(name, QStringLiteral(".")), lstMain);
        entry->setData(kKeyRole, Paths::join({languageFolder, name}));
    }
    // Twelve files, for example, give "Language Definitions - [12 Total]".
    fr->setTitle(QStringLiteral("Language Definitions - [") + QString::number(names.size())
                 + QStringLiteral(" Total]"));
}

void frmLang::SetLanguage(const QString &ext)
{
    // A non-empty result means some language claims the extension; an empty one goes straight to
    // the association message.
    const QString language = GetLangForExt(ext);
    bool shownModeless = false;
    if (!language.isEmpty()) {
        Dialogs::MsgBox(noCommandsText(language), vbInformation | vbOKOnly, QStringLiteral("No Commands"));
        if (!isVisible()) {
            // Modeless, over the main window.
            if (QWidget *owner = Dialogs::parentWindow(); owner && owner != parentWidget())
                setParent(owner, windowFlags());
            centreOnScreen();
            show();
        }
        // From here on the dialog is modeless, so the exec at the end is skipped.
        shownModeless = true;
        for (int i = 0; i < lstMain->count(); ++i) {
            QListWidgetItem *entry = lstMain->item(i);
            // The language name is matched against the captions ignoring case; the first match is
            // selected and opened for editing.
            if (entry->text().compare(language, Qt::CaseInsensitive) == 0) {
                lstMain->setCurrentItem(entry);
                entry->setSelected(true);
                cmdEdit_Click();
                return;
            }
        }
    }
    // Reached with no language, or with a language that has no list entry; in that case both
    // messages show, and the dialog stays modeless.
    Dialogs::MsgBox(unknownAssociationText(ext), vbInformation | vbOKOnly,
                    QStringLiteral("Unknown Language Association"));
    if (shownModeless || isVisible())
        return;
    centreOnScreen();
    exec();
}

void frmLang::runDefinitionAction(const QString &action, const QString &file)
{
    // The editor lives on the stack with the manager as parent; DoAction returns when it is done,
    // and the dialog is destroyed at the end of this scope.
    frmLangDef dialog(m_state.Folders.Language, m_host.get(), this);
    // Connected before DoAction, so refills happen while the action runs.
    connect(&dialog, &frmLangDef::ListChanged, this, &frmLang::ShowLangs);
    dialog.DoAction(action, file);
}

void frmLang::cmdNew_Click()
{
    runDefinitionAction(QStringLiteral("new"), QString());
}

void frmLang::cmdEdit_Click()
{
    lstMain_DblClick();
}

void frmLang::lstMain_DblClick()
{
    QListWidgetItem *entry = lstMain->currentItem();
    // An item must be both current and selected; a current item with its selection cleared does
    // nothing.
    if (!entry || !entry->isSelected())
        return;
    // This snapshot is compared after the edit; a refill in between means clear() has deleted the
    // entry, and it must not be touched.
    const int refills = m_refills;
    runDefinitionAction(QStringLiteral("edit"), entry->data(kKeyRole).toString());
    // A refilled list no longer holds the entry: nothing is marked then.
    if (refills == m_refills) {
        lstMain->setCurrentItem(entry);
        entry->setSelected(true);
    }
}

void frmLang::cmdDel_Click()
{
    QListWidgetItem *entry = lstMain->currentItem();
    if (!entry || !entry->isSelected())
        return;
    runDefinitionAction(QStringLiteral("delete"), entry->data(kKeyRole).toString());
}

void frmLang::cmdClose_Click()
{
    // reject emits finished, which runs unload and the reload of the languages.
    reject();
}

} // namespace Dalvex
