/*
 * Keeps one program-wide table from command numbers to an editor command and at most two keys, and
 * pushes it onto every attached view. The first key becomes the command's key and the second its
 * alternate key. Each change to the table is applied again to all attached views still alive.
 */
#include "platform/sourceview/SourceViewHotkeys.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QMap>
#include <QPointer>

namespace {

struct NumberedCommand {
    QsciCommand::Command command;
    QList<int> keys;
};

// The first key of each list is the primary one.
QMap<int, NumberedCommand> defaultTable()
{
    const int ctrl = Qt::CTRL;
    const int shift = Qt::SHIFT;
    const int alt = Qt::ALT;
    return {
        {129, {QsciCommand::EditToggleOvertype, {Qt::Key_Insert}}},
        {139, {QsciCommand::SelectionDuplicate, {ctrl | Qt::Key_D}}},
        {140, {QsciCommand::SelectionLowerCase, {alt | shift | Qt::Key_L, ctrl | Qt::Key_U}}},
        {160, {QsciCommand::ZoomOut, {ctrl | Qt::Key_Minus}}},
        {161, {QsciCommand::ZoomIn, {ctrl | Qt::Key_Plus, ctrl | Qt::Key_Equal}}},
        {197, {QsciCommand::LineTranspose, {alt | shift | Qt::Key_T, ctrl | Qt::Key_T}}},
        {198, {QsciCommand::SelectionUpperCase, {ctrl | shift | Qt::Key_U, alt | shift | Qt::Key_U}}},
    };
}

QMap<int, NumberedCommand> &table()
{
    static QMap<int, NumberedCommand> commands = defaultTable();
    return commands;
}

QList<QPointer<QsciScintilla>> &views()
{
    // QPointer turns null when a view is destroyed, which lets applyEverywhere drop it.
    static QList<QPointer<QsciScintilla>> attached;
    return attached;
}

void apply(QsciScintilla *view)
{
    QsciCommandSet *set = view->standardCommands();
    for (const NumberedCommand &entry : std::as_const(table())) {
        QsciCommand *command = set->find(entry.command);
        if (!command)
            continue;
        // A missing position gives 0, which clears that key: once 129's only key is removed, Ins
        // no longer toggles overtype.
        command->setKey(entry.keys.value(0, 0));
        command->setAlternateKey(entry.keys.value(1, 0));
    }
}

void applyEverywhere()
{
    auto &list = views();
    list.removeAll(nullptr);
    for (const QPointer<QsciScintilla> &view : std::as_const(list))
        apply(view);
}

} // namespace

namespace SourceViewHotkeys {

int count(int command)
{
    const auto it = table().constFind(command);
    return it == table().constEnd() ? 0 : int(it->keys.size());
}

std::optional<int> hotkey(int command, int position)
{
    const auto it = table().constFind(command);
    if (it == table().constEnd() || position < 0 || position >= it->keys.size())
        return std::nullopt;
    return it->keys.at(position);
}

bool unregisterHotkey(int command, int position)
{
    auto it = table().find(command);
    if (it == table().end() || position < 0 || position >= it->keys.size())
        return false;
    // Removing position 0 moves the alternate into first place: for 140, Ctrl+U becomes the key.
    it->keys.removeAt(position);
    applyEverywhere();
    return true;
}

bool registerHotkey(int command, int keyCombination)
{
    auto it = table().find(command);
    // The limit of two matches the key and alternate key that apply can set; a third would never
    // reach a view.
    if (it == table().end() || it->keys.size() >= 2 || !QsciCommand::validKey(keyCombination))
        return false;
    it->keys.append(keyCombination);
    applyEverywhere();
    return true;
}

QList<int> commands()
{
    return table().keys();
}

void attach(QsciScintilla *view)
{
    views().append(view);
    apply(view);
}

void resetToDefaults()
{
    table() = defaultTable();
    applyEverywhere();
}

} // namespace SourceViewHotkeys
