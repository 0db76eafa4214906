// The main window's HTML layer: the HTML toolbar band, its start-up, and the
// refresh that follows the active document's design view.
#include "mainwindow/frmMain.h"

#include "documents/DocumentDesignView.h"
#include "documents/frmDoc.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/DesignParams.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"
#include "webdesign/ListChoice.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>

namespace Dalvex {

namespace {

// The edit items that follow one design command each, in the order they are
// refreshed: menu items by name (and index, for an item of a control array),
// then buttons of the standard toolbar by key.
struct CommandItem {
    const char *name;
    int index; // -1: a single item
    int command;
};

const CommandItem kEditMenuItems[] = {
    {"undo", -1, DesignCmd::Undo},
    {"redo", -1, DesignCmd::Redo},
    {"Cut", -1, DesignCmd::Cut},
    {"Copy", -1, DesignCmd::Copy},
    {"paste", -1, DesignCmd::Paste},
    {"Delete", -1, DesignCmd::Delete},
    {"selectall", -1, DesignCmd::SelectAll},
    {"FindHT", -1, DesignCmd::FindText},
    {"InsertSub", 1, DesignCmd::Hyperlink},
    {"mnuBold", -1, DesignCmd::Bold},
    {"mnuItalic", -1, DesignCmd::Italic},
    {"mnuUnderline", -1, DesignCmd::Underline},
    {"mnuFont", -1, DesignCmd::Font},
};

const CommandItem kEditButtons[] = {
    {"undo", -1, DesignCmd::Undo},     {"redo", -1, DesignCmd::Redo},   {"cut", -1, DesignCmd::Cut},
    {"copy", -1, DesignCmd::Copy},     {"paste", -1, DesignCmd::Paste}, {"Delete", -1, DesignCmd::Delete},
    {"find", -1, DesignCmd::FindText},
};

// The main window's active document as the HTML toolbar formats it; lives
// as long as the main window.
class MainWindowDesignDocument : public QObject, public ActiveDesignDocument
{
public:
    explicit MainWindowDesignDocument(frmMain &main) : QObject(&main), m_main(main) {}

    DesignDocument *activeDesignDocument() override
    {
        auto *document = qobject_cast<frmDoc *>(m_main.activeChild());
        return document ? &document->designSide() : nullptr;
    }

private:
    frmMain &m_main;
};

} // namespace

void frmMain::buildHtmlToolbar()
{
    m_html = new HtmlToolbar(*new MainWindowDesignDocument(*this), this);
    m_html->tbMain()->setObjectName(QStringLiteral("HTMLToolbar"));

    // A choice from a box's list goes to the active design view; text typed
    // into a box applies nothing.
    connect(new ListChoice(m_html->cmbStyle()), &ListChoice::chosen, this, &frmMain::FormatSub_Click);
    connect(new ListChoice(m_html->FontCombo()), &ListChoice::chosen, this, [this](int index) {
        const DesignControl design = activeDesignControl();
        const QStringList &names = m_html->FontNames();
        if (index < names.size() && design.isAvailable(DesignCmd::SetFontName))
            design.ExecCommand(DesignCmd::SetFontName, DesignCmd::DontPromptUser, names.at(index));
    });
    connect(new ListChoice(m_html->FontSizeCombo()), &ListChoice::chosen, this, [this](int index) {
        const DesignControl design = activeDesignControl();
        if (design)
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

DesignControl frmMain::designControlOf(QObject *window) const
{
    if (!window)
        return activeDesignControl();
    auto *document = qobject_cast<frmDoc *>(window);
    return DesignControl(document ? document->dhEdit() : nullptr);
}

void frmMain::dhEdit_DocumentComplete()
{
    dhEdit_DocumentComplete(activeChild());
}

void frmMain::dhEdit_DocumentComplete(QObject *window)
{
    auto *document = qobject_cast<frmDoc *>(window);
    if (!document)
        return;
    const DesignControl design(document->dhEdit());
    if (design)
        readBlockFormatNames(design);
    // The boxes show the active design view's font and size; the size box
    // keeps its text (no entry is selected and nothing is sent).
    UpdateFontCombos();
    document->DHTMLEditInitialized = true;
}

void frmMain::readBlockFormatNames(const DesignControl &design)
{
    BlockFormatNamesParam names;
    if (!design.ExecCommand(DesignCmd::GetBlockFormatNames, DesignCmd::DontPromptUser,
                            QVariant::fromValue<QObject *>(&names)))
        names.setNames({});
    QComboBox *styles = m_html->cmbStyle();
    const QSignalBlocker quiet(styles);
    styles->clear();
    styles->addItems(names.Names());
    // The block-format items of the Format menu carry the first sixteen
    // names; items past the last name keep their captions.
    for (int i = 0; i < names.Names().size(); ++i) {
        if (QAction *item = menuElement(QStringLiteral("FormatSub"), i))
            item->setText(names.Names().at(i));
    }
}

void frmMain::dhEdit_DisplayChanged()
{
    dhEdit_DisplayChanged(activeChild());
}

void frmMain::dhEdit_DisplayChanged(QObject *window)
{
    auto *document = qobject_cast<frmDoc *>(window);
    if (!document)
        return;
    const DesignControl design(document->dhEdit());
    if (design.IsDirty().value_or(false)) {
        document->Changed = true;
        document->DChanged = true;
        document->SetCaption(true);
    }
    // The toolbar, the boxes, the status bar and the menus follow the active
    // window's design view only.
    if (document != activeChild() || document->ViewMode != 1)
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
        const std::optional<QVariant> format = design.ExecCommand(DesignCmd::GetBlockFormat, DesignCmd::DontPromptUser);
        setStatusText(1, format ? format->toString() : QString());
        // Checks the format's item and moves the style box to it; applies nothing.
        Format_Click();
    }
    for (const CommandItem &item : kEditMenuItems) {
        const QString name = QString::fromLatin1(item.name);
        CheckState(item.index < 0 ? menuItem(name) : menuElement(name, item.index), item.command);
    }
    for (const CommandItem &item : kEditButtons)
        CheckState(toolbarButton(QString::fromLatin1(item.name)), item.command);
}

void frmMain::CheckState(QObject *Object, int Command)
{
    auto *item = qobject_cast<QAction *>(Object);
    if (!item)
        return;
    int status = 2; // a failed query disables the item
    if (const std::optional<int> read = activeDesignControl().QueryStatus(Command))
        status = *read;
    item->setEnabled(IsAvailableStatus(status));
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

} // namespace Dalvex
