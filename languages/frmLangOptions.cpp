/*
 * Builds the Add Command dialog in code and edits one Run command row of the Edit Language
 * dialog's command list in place. DoAction sets the mode: "delete" removes the given row without
 * showing anything, "edit" fills both fields from the row and keeps a pointer to it, and "new"
 * shows the fields as they are; edit and new then run the dialog modally. Done checks the two
 * fields and writes the name to column 0 and the lines to column 1, of a new row or of the kept
 * one. The mode and the kept row last between calls, so DoAction must run before the buttons act.
 */
#include "languages/frmLangOptions.h"

#include "core/AppState.h"
#include "core/EditorSettings.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "languages/DefinitionFolder.h"
#include "languages/LanguageDialogParts.h"
#include "languages/LanguageHost.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/SourceView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

QPointer<frmLangOptions> &shownDialog()
{
    static QPointer<frmLangOptions> dialog;
    return dialog;
}

} // namespace

frmLangOptions::frmLangOptions(LanguageHost *host, ListView *commands, QWidget *owner)
    : QDialog(owner, kLanguageDialogFlags), m_host(host), m_commands(commands)
{
    setObjectName(QStringLiteral("frmLangOptions"));
    // This creates txtCom, so it must come before ApplyEditorSettings uses it below.
    buildControls();
    // The lines box looks like every other source view of the editor; it
    // colours no language.
    ApplyEditorSettings(*txtCom);
}

frmLangOptions *frmLangOptions::loaded()
{
    return shownDialog();
}

void frmLangOptions::buildControls()
{
    setWindowTitle(QStringLiteral("Add Command"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    // The current style's command-link icon, drawn at 32 by 32 pixels.
    image->setPixmap(style()->standardIcon(QStyle::SP_CommandLink).pixmap(32, 32));
    top->addWidget(image, 0, Qt::AlignTop);
    auto *explanation = new QLabel(
        QStringLiteral("Add a command to this language definition, and it will appear under the Run menu."), this);
    explanation->setObjectName(QStringLiteral("Label1"));
    explanation->setWordWrap(true);
    // Stretch 1 gives the text all the width left beside the icon, where it wraps.
    top->addWidget(explanation, 1);
    layout->addLayout(top);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("frMain"));
    auto *fields = new QVBoxLayout(frame);
    fields->addWidget(new QLabel(QStringLiteral("Menu Name:"), frame));
    txtCommand = new QLineEdit(frame);
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->setToolTip(
        QStringLiteral("A Friendly Name Of This Command To Make It Available Under 'Run' Menu. Eg. Compile File"));
    fields->addWidget(txtCommand);
    fields->addWidget(new QLabel(QStringLiteral("Commands To Execute Line By Line:"), frame));
    txtCom = new SourceView(frame);
    txtCom->setObjectName(QStringLiteral("txtCom"));
    txtCom->setMinimumHeight(120);
    // Stretch 1 gives the lines box any extra height inside the group.
    fields->addWidget(txtCom, 1);
    layout->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    cmdHelp = PlainButton(QStringLiteral("&Help"), this);
    buttons->addWidget(cmdHelp);
    // The stretch keeps Help on the left and pushes Done and Cancel to the right.
    buttons->addStretch(1);
    cmdOK = PlainButton(QStringLiteral("&Done"), this);
    cmdCancel = PlainButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLangOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLangOptions::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmLangOptions::cmdHelp_Click);
    resize(440, 320);
    // The dialog is fixed at the 440 by 320 just set and cannot be resized.
    setFixedSize(size());
}

void frmLangOptions::DoAction(const QString &action, QTreeWidgetItem *row)
{
    // Stored in lower case, which is the form cmdOK_Click compares against.
    m_mode = action.toLower();
    if (m_mode == QLatin1String("delete")) {
        if (m_commands && row) {
            // A row that belongs to another list gives -1, and nothing is removed.
            // takeTopLevelItem releases the row from the tree, so the delete here frees it.
            const int index = m_commands->indexOfTopLevelItem(row);
            if (index >= 0)
                delete m_commands->takeTopLevelItem(index);
        }
        return;
    }
    if (m_mode == QLatin1String("edit")) {
        if (!row)
            return;
        // Done writes through this pointer, so the row must stay in the list while the dialog is
        // open.
        m_row = row;
        txtCommand->setText(row->text(0));
        txtCom->SetText(row->text(1));
    } else if (m_mode != QLatin1String("new")) {
        return;
    }
    shownDialog() = this;
    Forms::add(this);
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    exec();
    Forms::remove(this);
}

void frmLangOptions::cmdOK_Click()
{
    const QString name = txtCommand->text();
    // Lines made only of blanks trim to empty and are refused like an empty name.
    const QString lines = TrimBlanks(WithCrLfLineEnds(txtCom->Text()));
    if (TrimBlanks(name).isEmpty() || lines.isEmpty()) {
        Dialogs::MsgBox(QStringLiteral("Invalid Command Name or Command. Kindly provide a valid name and command"),
                        vbInformation, QStringLiteral("Invalid Input"));
        return;
    }
    // With no list, or an edit without a row, nothing is written but the dialog still closes as
    // accepted.
    if (m_mode == QLatin1String("new") && m_commands) {
        // The new row keeps its menu name exactly as typed.
        QTreeWidgetItem *row = m_commands->addItem(name);
        row->setText(1, lines);
    } else if (m_mode == QLatin1String("edit") && m_row) {
        // An edited name is trimmed, so " Build " is stored as "Build". A new row keeps the
        // blanks.
        m_row->setText(0, TrimBlanks(name));
        m_row->setText(1, lines);
    }
    accept();
}

void frmLangOptions::cmdCancel_Click()
{
    reject();
}

void frmLangOptions::cmdHelp_Click()
{
    // Without a host, Help does nothing.
    if (m_host)
        m_host->showQuickHelp(Paths::join({ProgramFolder::path(), QStringLiteral("docs/qh/compile.htm")}), this);
}

} // namespace Dalvex
