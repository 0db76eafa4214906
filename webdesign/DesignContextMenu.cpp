/*
 * Builds the design view's context menu from a chain of command-status queries, records which
 * optional sections it added in the member fields, and later maps a chosen index back to a command
 * through those fields. act() reads the layout of the last show(), so show() must run first. Fixed
 * entries take indexes 0 to 9; the absolute section (a separator and a toggle) and then the table
 * section follow.
 */
#include "webdesign/DesignContextMenu.h"

#include "platform/designview/DesignCommands.h"
#include "webdesign/DesignControl.h"

#include <optional>

namespace Dalvex {

namespace {

// The state that greys an entry out; an available entry keeps 0.
constexpr int kUnavailable = 2;

// Caption, command and option of each fixed entry; a command of 0
// is a separator.
struct FixedEntry {
    const char *caption;
    int command;
    int option;
};

const FixedEntry kFixed[] = {
    {"Cut", DesignCmd::Cut, DesignCmd::DoDefault},
    {"Copy", DesignCmd::Copy, DesignCmd::DoDefault},
    {"Paste", DesignCmd::Paste, DesignCmd::DoDefault},
    {"", 0, 0},
    {"Select All", DesignCmd::SelectAll, DesignCmd::DoDefault},
    {"", 0, 0},
    {"Font...", DesignCmd::Font, DesignCmd::PromptUser},
    {"", 0, 0},
    {"Insert Hyperlink", DesignCmd::Hyperlink, DesignCmd::PromptUser},
    {"Remove Hyperlink", DesignCmd::Unlink, DesignCmd::DontPromptUser},
};

// The fixed entries' states are read in this order.
const int kStateOrder[] = {8, 9, 0, 1, 2, 4, 6};

// The table section, from its first index on; a command of 0 is a separator.
const FixedEntry kTable[] = {
    {"", 0, 0},
    {"Insert Row", DesignCmd::InsertRow, DesignCmd::DoDefault},
    {"Insert Column", DesignCmd::InsertCol, DesignCmd::DoDefault},
    {"", 0, 0},
    {"Delete Row", DesignCmd::DeleteRows, DesignCmd::DoDefault},
    {"Delete Column", DesignCmd::DeleteCols, DesignCmd::DoDefault},
};

// One status after another: a query that fails keeps the status read
// before it (the first one of a build starts from 0).
class StatusChain
{
public:
    explicit StatusChain(const DesignControl &design) : m_design(design) {}
    int next(int command)
    {
        // A failed query leaves m_last as it was, so the previous command's status stands in for
        // this one.
        if (const std::optional<int> status = m_design.QueryStatus(command))
            m_last = *status;
        return m_last;
    }

private:
    const DesignControl &m_design;
    int m_last = DesignCmd::NotSupported;
};

} // namespace

DesignContextMenu::Menu DesignContextMenu::show(const DesignControl &design)
{
    CtxAbsolute = CtxIsAbsolute = CtxTable = false;
    StatusChain status(design);
    // The three section queries run first on the same chain, so a failed query among the fixed
    // entries after them can inherit the InsertRow status. SendToBack is queried even when
    // positioning is unavailable.
    CtxAbsolute = IsAvailableStatus(status.next(DesignCmd::MakeAbsolute));
    CtxIsAbsolute = IsAvailableStatus(status.next(DesignCmd::SendToBack));
    CtxTable = IsAvailableStatus(status.next(DesignCmd::InsertRow));
    CtxBase = 9;
    CtxAbsCount = CtxAbsolute ? 2 : 0;
    CtxTableCount = CtxTable ? 6 : 0;

    Menu menu;
    // One state per caption: 10 fixed entries (CtxBase is the last fixed index) plus 2 and 6 for
    // the sections, 18 with both. Section entries keep state 0.
    const int count = CtxBase + CtxAbsCount + CtxTableCount + 1;
    menu.states = QList<int>(count, 0);
    for (const FixedEntry &entry : kFixed)
        menu.captions << QString::fromLatin1(entry.caption);
    // Only indexes 8, 9, 0, 1, 2, 4 and 6 are queried, in that order; the separators at 3, 5 and 7
    // keep state 0.
    for (int index : kStateOrder)
        menu.states[index] = IsAvailableStatus(status.next(kFixed[index].command)) ? 0 : kUnavailable;
    if (CtxAbsolute) {
        menu.captions << QString()
                      << (CtxIsAbsolute ? QStringLiteral("Remove Absolute") : QStringLiteral("Set Absolute Position"));
    }
    if (CtxTable) {
        for (const FixedEntry &entry : kTable)
            menu.captions << QString::fromLatin1(entry.caption);
    }
    design.SetContextMenu(menu.captions, menu.states);
    return menu;
}

void DesignContextMenu::act(const DesignControl &design, int itemIndex) const
{
    // Indexes 0 to CtxBase fall inside kFixed, whose 10 entries end at index 9; its separators run
    // nothing.
    if (itemIndex >= 0 && itemIndex <= CtxBase) {
        const FixedEntry &entry = kFixed[itemIndex];
        if (entry.command != 0)
            design.ExecCommand(entry.command, entry.option);
    }
    // With the absolute section, CtxBase + 1 is its separator and CtxBase + 2 the toggle, which
    // runs MakeAbsolute under either caption.
    if (CtxAbsolute && itemIndex == CtxBase + 2)
        design.ExecCommand(DesignCmd::MakeAbsolute, DesignCmd::DoDefault);
    if (CtxTable) {
        // The table section starts right after the absolute one: index 10 without it, 12 with it;
        // offset 0 is its separator.
        const int first = CtxBase + CtxAbsCount + 1;
        const int offset = itemIndex - first;
        if (offset >= 0 && offset < int(std::size(kTable)) && kTable[offset].command != 0)
            design.ExecCommand(kTable[offset].command, kTable[offset].option);
    }
}

} // namespace Dalvex
