// The main window's HTML layer: the HTML toolbar band, its start-up, and the
// refresh that follows the active document's design view.
#include "mainwindow/frmMain.h"

#include "documents/DocumentDesignView.h"
#include "documents/frmDoc.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/DesignParams.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>

namespace {

// Edit items that follow one design command each: menu items by name, and
// buttons of the standard toolbar by key.
struct CommandItem {
    const char *name;
    int command;
};

const CommandItem kEditMenuItems[] = {
    {"undo", DesignCmd::Undo},       {"redo", DesignCmd::Redo},       {"Cut", DesignCmd::Cut},
    {"Copy", DesignCmd::Copy},       {"paste", DesignCmd::Paste},     {"Delete", DesignCmd::Delete},
    {"selectall", DesignCmd::SelectAll}, {"FindHT", DesignCmd::FindText}, {"mnuBold", DesignCmd::Bold},
    {"mnuItalic", DesignCmd::Italic}, {"mnuUnderline", DesignCmd::Underline}, {"mnuFont", DesignCmd::Font},
};

const CommandItem kEditButtons[] = {
    {"undo", DesignCmd::Undo}, {"redo", DesignCmd::Redo},     {"cut", DesignCmd::Cut},
    {"copy", DesignCmd::Copy}, {"paste", DesignCmd::Paste},   {"Delete", DesignCmd::Delete},
    {"find", DesignCmd::FindText},
};

} // namespace

void frmMain::buildHtmlToolbar()
{
    m_html = new HtmlToolbar(
        [this]() -> DesignDocument * {
            auto *document = qobject_cast<frmDoc *>(activeChild());
            return document ? &document->designSide() : nullptr;
        },
        this);
    m_html->tbMain()->setObjectName(QStringLiteral("HTMLToolbar"));
    if (!m_neighbours.Inithtml) {
        m_neighbours.Inithtml = [this] {
            Inithtml();
            return true;
        };
    }

    // A choice from a box's list goes to the active design view.
    connect(m_html->cmbStyle(), &QComboBox::activated, this, [this](int index) {
        const DesignControl design = activeDesignControl();
        if (index >= 0 && design.isAvailable(DesignCmd::SetBlockFormat))
            design.ExecCommand(DesignCmd::SetBlockFormat, DesignCmd::DontPromptUser, m_html->cmbStyle()->itemText(index));
    });
    connect(m_html->FontCombo(), &QComboBox::activated, this, [this](int index) {
        const DesignControl design = activeDesignControl();
        const QStringList &names = m_html->FontNames();
        if (index >= 0 && index < names.size() && design.isAvailable(DesignCmd::SetFontName))
            design.ExecCommand(DesignCmd::SetFontName, DesignCmd::DontPromptUser, names.at(index));
    });
    connect(m_html->FontSizeCombo(), &QComboBox::activated, this, [this](int index) {
        const DesignControl design = activeDesignControl();
        if (design && index >= 0)
            design.ExecCommand(DesignCmd::SetFontSize, DesignCmd::DontPromptUser, index + 1);
    });
}

void frmMain::Inithtml()
{
    m_html->Inithtml();
}

void frmMain::DisableToolbar()
{
    m_html->DisableToolbar();
}

QVariant frmMain::EnableAllHtmlButtons()
{
    m_html->EnableAllHtmlButtons();
    return QVariant();
}

int frmMain::GetColor(const QVariant &defColor, int bLeft, int bTop)
{
    return m_html->GetColor(defColor, bLeft, bTop);
}

void frmMain::dhEdit_DocumentComplete()
{
    const DesignControl design = activeDesignControl();
    if (!design)
        return;
    BlockFormatNamesParam names;
    design.ExecCommand(DesignCmd::GetBlockFormatNames, DesignCmd::DontPromptUser, QVariant::fromValue<QObject *>(&names));
    QComboBox *styles = m_html->cmbStyle();
    const QSignalBlocker quiet(styles);
    styles->clear();
    styles->addItems(names.Names());
    // The block-format items of the Format menu carry the first sixteen names.
    for (int i = 0; i < names.Names().size(); ++i) {
        if (QAction *item = menuElement(QStringLiteral("FormatSub"), i))
            item->setText(names.Names().at(i));
    }
    UpdateFontCombos();
}

void frmMain::dhEdit_DisplayChanged()
{
    const DesignControl design = activeDesignControl();
    if (!design)
        return;
    for (const HtmlCommandTables::ButtonCommand &entry : HtmlCommandTables::HtmlButtons) {
        QAction *button = m_html->button(QString::fromLatin1(entry.key));
        if (!button)
            continue;
        const int status = design.QueryStatus(entry.command).value_or(DesignCmd::NotSupported);
        button->setEnabled(IsAvailableStatus(status));
        if (button->isCheckable())
            button->setChecked(status == DesignCmd::Latched);
    }
    UpdateFontCombos();
    if (design.isAvailable(DesignCmd::GetBlockFormat)) {
        const QString format =
            design.ExecCommand(DesignCmd::GetBlockFormat, DesignCmd::DontPromptUser).value_or(QVariant()).toString();
        setStatusText(1, format);
        QComboBox *styles = m_html->cmbStyle();
        const QSignalBlocker quiet(styles);
        styles->setEnabled(true);
        const int index = styles->findText(format);
        if (index >= 0)
            styles->setCurrentIndex(index);
    }
    for (const CommandItem &item : kEditMenuItems) {
        if (QAction *action = menuItem(QString::fromLatin1(item.name)))
            action->setEnabled(design.isAvailable(item.command));
    }
    for (const CommandItem &item : kEditButtons)
        setToolbarButtonEnabled(QStringLiteral("tBar"), QString::fromLatin1(item.name), design.isAvailable(item.command));
}

void frmMain::UpdateFontCombos()
{
    const DesignControl design = activeDesignControl();
    if (!design)
        return;
    struct Box {
        QComboBox *box;
        int command;
    } boxes[] = {{m_html->FontCombo(), DesignCmd::GetFontName}, {m_html->FontSizeCombo(), DesignCmd::GetFontSize}};
    for (const Box &entry : boxes) {
        const QSignalBlocker quiet(entry.box);
        const int status = design.QueryStatus(entry.command).value_or(DesignCmd::NotSupported);
        if (status == DesignCmd::Enabled || status == DesignCmd::Latched) {
            const QVariant value = design.ExecCommand(entry.command, DesignCmd::DontPromptUser).value_or(QVariant());
            QString text = value.toString();
            if (entry.command == DesignCmd::GetFontSize)
                text = value.toInt() >= 1 ? QString::number(value.toInt()) : QString();
            entry.box->setEditText(text);
            entry.box->setEnabled(true);
        } else {
            entry.box->setEditText(QString());
            entry.box->setEnabled(status == DesignCmd::Ninched);
        }
    }
}
