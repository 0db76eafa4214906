// The design-view layer's HTML toolbar band, its start-up, the refresh that
// follows the active document's design view, and the design view's context
// menu: the document window forwards its design view's request and, later,
// the user's choice; both act on the design view of the window that asked.
#include "mainwindow/DesignViewController.h"

#include "documents/DocumentDesignView.h"
#include "documents/DocumentHost.h"
#include "documents/frmDoc.h"
#include "mainwindow/MainWindowParts.h"
#include "platform/designview/DesignCommands.h"
#include "platform/designview/DesignParams.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"
#include "webdesign/ListChoice.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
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
// as long as the controller.
class ActiveChildDesignDocument : public QObject, public ActiveDesignDocument
{
public:
    ActiveChildDesignDocument(MainWindowParts &window, QObject *parent) : QObject(parent), m_window(window) {}

    DesignDocument *activeDesignDocument() override
    {
        auto *document = qobject_cast<frmDoc *>(m_window.activeChild());
        return document ? &document->designSide() : nullptr;
    }

private:
    MainWindowParts &m_window;
};

} // namespace

DesignViewController::DesignViewController(DocumentHost &documents, MainWindowParts &window, QObject *parent)
    : QObject(parent), m_documents(documents), m_window(window)
{
}

void DesignViewController::buildHtmlToolbar()
{
    m_html = new HtmlToolbar(*new ActiveChildDesignDocument(m_window, this), m_documents.hostWindow());
    m_html->tbMain()->setObjectName(QStringLiteral("HTMLToolbar"));

    // A choice from a box's list goes to the active design view; text typed
    // into a box applies nothing.
    connect(new ListChoice(m_html->cmbStyle()), &ListChoice::chosen, this, &DesignViewController::blockFormatClicked);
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

void DesignViewController::initHtmlToolbar()
{
    m_html->Inithtml();
}

void DesignViewController::disableHtmlToolbar()
{
    m_html->DisableToolbar();
}

void DesignViewController::enableAllHtmlButtons()
{
    m_html->EnableAllHtmlButtons();
}

int DesignViewController::chooseColor(const QVariant &defColor, int left, int top)
{
    return m_html->GetColor(defColor, left, top);
}

DesignControl DesignViewController::designControlOf(QObject *window) const
{
    if (!window)
        return activeDesignControl();
    auto *document = qobject_cast<frmDoc *>(window);
    return DesignControl(document ? document->dhEdit() : nullptr);
}

void DesignViewController::documentComplete(QObject *window)
{
    auto *document = qobject_cast<frmDoc *>(window);
    if (!document)
        return;
    const DesignControl design(document->dhEdit());
    if (design)
        readBlockFormatNames(design);
    // The boxes show the active design view's font and size; the size box
    // keeps its text (no entry is selected and nothing is sent).
    updateFontBoxes();
    document->DHTMLEditInitialized = true;
}

void DesignViewController::readBlockFormatNames(const DesignControl &design)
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
        if (QAction *item = m_window.menuElement(QStringLiteral("FormatSub"), i))
            item->setText(names.Names().at(i));
    }
}

void DesignViewController::displayChanged(QObject *window)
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
    if (document != m_window.activeChild() || document->ViewMode != 1)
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
    updateFontBoxes();
    if (design.isAvailable(DesignCmd::GetBlockFormat)) {
        const std::optional<QVariant> format = design.ExecCommand(DesignCmd::GetBlockFormat, DesignCmd::DontPromptUser);
        m_documents.setStatusText(1, format ? format->toString() : QString());
        // Checks the format's item and moves the style box to it; applies nothing.
        formatMenuOpened();
    }
    for (const CommandItem &item : kEditMenuItems) {
        const QString name = QString::fromLatin1(item.name);
        enableByCommandState(item.index < 0 ? m_window.menuItem(name) : m_window.menuElement(name, item.index),
                             item.command);
    }
    for (const CommandItem &item : kEditButtons)
        enableByCommandState(m_window.toolbarButton(QString::fromLatin1(item.name)), item.command);
}

void DesignViewController::enableByCommandState(QObject *object, int command)
{
    auto *item = qobject_cast<QAction *>(object);
    if (!item)
        return;
    int status = 2; // a failed query disables the item
    if (const std::optional<int> read = activeDesignControl().QueryStatus(command))
        status = *read;
    item->setEnabled(IsAvailableStatus(status));
}

void DesignViewController::updateFontBoxes()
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

void DesignViewController::showContextMenu(QObject *window)
{
    m_contextMenu.show(designControlOf(window));
}

void DesignViewController::contextMenuAction(QObject *window, int itemIndex)
{
    m_contextMenu.act(designControlOf(window), itemIndex);
}

} // namespace Dalvex
