/*
 * Shows the find dialog. The constructor builds a text box, a Character/Hex choice with a Match
 * Case box and three buttons, then fills them from the settings kept in the shared
 * BinaryEditorState. Find and Find Next copy the dialog's choices into the main window's search
 * fields and start its search from the start or its search/find-next. Nothing is written back to
 * the state until the dialog closes. Closing it by "&OK", Esc or the close button stores the
 * choices in the state and deletes the dialog, and m_closing stops that closing from running
 * twice.
 */
#include "binaryeditor/frmFind.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tarvik {

frmFind::frmFind(BinaryEditorState &state, frmMain &main, QWidget *parent)
    : QDialog(parent), m_state(state), m_main(main)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Quorbel BinEditor - Find"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("Find What?"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("strFindText"));
    // The filter in eventFilter turns Enter in this box into a move to the next control.
    m_text->installEventFilter(this);

    auto *type = new QGroupBox(QStringLiteral("Search Type"), this);
    m_character = new QRadioButton(QStringLiteral("Character"), type);
    m_character->setObjectName(QStringLiteral("optType0"));
    m_hex = new QRadioButton(QStringLiteral("Hex"), type);
    m_hex->setObjectName(QStringLiteral("optType1"));
    m_matchCase = new QCheckBox(QStringLiteral("Match Case"), type);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto *typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(m_character);
    typeLayout->addWidget(m_hex);
    typeLayout->addWidget(m_matchCase);

    auto *find = new QPushButton(QStringLiteral("&Find"), this);
    find->setObjectName(QStringLiteral("cmdFind"));
    auto *findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    findNext->setObjectName(QStringLiteral("cmdFindNext"));
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses no button.
    for (QPushButton *button : {find, findNext, ok}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(type, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(find);
    buttons->addWidget(findNext);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(find, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    connect(findNext, &QPushButton::clicked, this, &frmFind::cmdFindNext_Click);
    connect(ok, &QPushButton::clicked, this, &frmFind::cmdOK_Click);
    // toggled fires on both check and uncheck, so choosing Hex (which unchecks Character) reaches
    // optType_Click too.
    connect(m_character, &QRadioButton::toggled, this, [this] { optType_Click(); });

    // Load: the kept settings.
    m_text->setText(m_state.FindText);
    m_text->selectAll();
    // FindHex wins when both flags are set; when both are 0, setChecked(false) leaves neither
    // option checked.
    if (m_state.FindHex != 0)
        m_hex->setChecked(true);
    else
        m_character->setChecked(m_state.FindChar != 0);
    m_matchCase->setChecked(m_state.FindMatchCase == 1);
    // toggled fires only on a change, so Match Case is set once here for the loaded choice (for
    // example when neither option ended up checked and no toggle came).
    optType_Click();
    adjustSize();
    BinEditor::CenterFormOnScreen(this);
}

void frmFind::optType_Click()
{
    // The case box counts only for character searches; a disabled box keeps its tick, and
    // CopyFindSettingsToMain still passes that tick on.
    m_matchCase->setEnabled(m_character->isChecked());
}

void frmFind::CopyFindSettingsToMain()
{
    m_main.setSearchText(m_text->text());
    // With neither option checked, the main window's hex setting is left as it was.
    if (m_character->isChecked())
        m_main.setSearchHex(false);
    if (m_hex->isChecked())
        m_main.setSearchHex(true);
    m_main.setSearchCaseSensitive(m_matchCase->isChecked());
}

void frmFind::cmdFind_Click()
{
    CopyFindSettingsToMain();
    m_main.cmdSearchFromStart_Click();
}

void frmFind::cmdFindNext_Click()
{
    CopyFindSettingsToMain();
    m_main.cmdSearchOrFindNext_Click();
}

void frmFind::cmdOK_Click()
{
    m_state.FindText = m_text->text();
    m_state.FindChar = m_character->isChecked() ? 1 : 0;
    m_state.FindHex = m_hex->isChecked() ? 1 : 0;
    m_state.FindMatchCase = m_matchCase->isChecked() ? 1 : 0;
    // Set before done() so that a reject() or close event reached while the dialog closes does not
    // store and close a second time.
    m_closing = true;
    done(QDialog::Accepted);
    hide();
    // The dialog deletes itself once control is back in the event loop, so it must not be used
    // after this call; a QPointer to it then reads null.
    deleteLater();
}

void frmFind::reject()
{
    // Esc closes it as "&OK" does: the settings kept, nothing searched.
    if (!m_closing)
        cmdOK_Click();
}

void frmFind::closeEvent(QCloseEvent *event)
{
    // So does the title bar's close button (or the window manager's close).
    if (!m_closing) {
        // The close event itself is declined; cmdOK_Click closes the dialog its own way, and with
        // m_closing now set, a later close event passes through.
        event->ignore();
        cmdOK_Click();
    }
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter only moves the focus; returning true consumes the key so the dialog never sees
            // it.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Tarvik
