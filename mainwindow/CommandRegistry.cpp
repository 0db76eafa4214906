/*
 * Keeps commands in declaration order, each with one action created when it is declared, and runs
 * them on request. add refuses duplicate ids. placeInMenu reuses a command's first action for its
 * first placement and makes a fresh action for every later one. Each action carries its command's
 * index as a property, so commandOf can map any action back to its command. Triggered actions go
 * to the trigger callback; run calls the runner if one is set, else the command's own handler.
 */
#include "mainwindow/CommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace Dalvex {

namespace {

// The command an action runs, by its place in the registry; a new caption
// never changes it.
const char *const kCommandProperty = "CommandId";

} // namespace

CommandRegistry::CommandRegistry(Trigger trigger, QObject *parent) : QObject(parent), m_trigger(std::move(trigger)) {}

CommandRegistry::~CommandRegistry() = default;

const Command &CommandRegistry::add(const CommandDeclaration &declaration, std::function<QString()> run)
{
    const QString id = QString::fromLatin1(declaration.id);
    // Declaring an id a second time returns the first command unchanged, and the new handler is
    // dropped.
    if (const Command *existing = find(id))
        return *existing;
    auto command = std::make_unique<Command>();
    command->m_declaration = declaration;
    command->m_id = id;
    // A command declared with CommandErrors::None keeps no handler, so without a runner it does
    // nothing.
    if (declaration.errors != CommandErrors::None)
        command->m_run = std::move(run);
    // The index is the command's position; commands are only appended, so every stored index stays
    // valid for commandOf.
    command->m_index = int(m_commands.size());
    Command &added = *command;
    m_commands.push_back(std::move(command));
    added.m_action = newAction(added, this, id);
    return added;
}

const Command *CommandRegistry::find(const QString &id) const
{
    for (const auto &command : m_commands) {
        if (command->m_id == id)
            return command.get();
    }
    return nullptr;
}

QList<const Command *> CommandRegistry::commands() const
{
    QList<const Command *> all;
    all.reserve(qsizetype(m_commands.size()));
    for (const auto &command : m_commands)
        all.append(command.get());
    return all;
}

QAction *CommandRegistry::newAction(const Command &command, QObject *parent, const QString &caption)
{
    auto *action = new QAction(caption, parent);
    bind(action, &command);
    const Command *target = &command;
    connect(action, &QAction::triggered, this, [this, action, target] {
        if (m_trigger)
            m_trigger(action, *target);
    });
    return action;
}

QAction *CommandRegistry::placeInMenu(const Command &command, QMenu *menu, const QString &caption)
{
    // The const reference is mapped back to the registry's own command through its index, so the
    // placement flag can be changed.
    Command &own = *m_commands[size_t(command.m_index)];
    QAction *action = nullptr;
    if (!own.m_placed) {
        own.m_placed = true;
        action = own.m_action;
        action->setParent(menu);
        action->setText(caption);
    } else {
        action = newAction(own, menu, caption);
    }
    menu->addAction(action);
    return action;
}

void CommandRegistry::bind(QAction *action, const Command *command) const
{
    action->setProperty(kCommandProperty, command ? QVariant(command->m_index) : QVariant());
}

const Command *CommandRegistry::commandOf(const QAction *action) const
{
    const QVariant index = action ? action->property(kCommandProperty) : QVariant();
    if (!index.isValid())
        return nullptr;
    const int at = index.toInt();
    // A negative or out-of-range index gives nullptr instead of a command.
    return at >= 0 && at < int(m_commands.size()) ? m_commands[size_t(at)].get() : nullptr;
}

QString CommandRegistry::run(const Command &command)
{
    // The handler may delete the registry; the guard then keeps commandRan from being emitted on a
    // destroyed object.
    const QPointer<CommandRegistry> alive(this);
    const QString id = command.id();
    const CommandErrors errors = command.errors();
    QString result;
    if (m_runner)
        result = m_runner(command);
    else if (command.m_run)
        result = command.m_run();
    // The handler may have taken the window and its registry with it.
    if (alive)
        emit commandRan(id);
    // Unless the command was declared Reported, its result is discarded and an empty text is
    // returned.
    return errors == CommandErrors::Reported ? result : QString();
}

} // namespace Dalvex
