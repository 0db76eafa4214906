#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QAction;
class QMenu;

namespace Dalvex {

// What becomes of a failure inside a command.
enum class CommandErrors {
    Reported, // its error text is the dispatcher's result
    Skipped,  // the command skips its failing steps; the result is empty
    None,     // the command runs nothing
};

// What a command is declared with besides its handler: the id that scripts,
// ExecM, menu items and toolbar keys name it by, what becomes of its
// failures, whether the focus goes back to the active child afterwards, and
// the design-view command used instead while a document shows its design view
// (0: none).
struct CommandDeclaration {
    const char *id;
    CommandErrors errors = CommandErrors::Skipped;
    bool refocus = true;
    int designCommand = 0;
    int designOption = 0;
};

// One registered command: its declaration, its handler and its own action
// (the one the menu shows it by; further menu items and toolbar buttons carry
// the command too).
class Command
{
public:
    QString id() const { return m_id; }
    CommandErrors errors() const { return m_declaration.errors; }
    bool refocus() const { return m_declaration.refocus; }
    int designCommand() const { return m_declaration.designCommand; }
    int designOption() const { return m_declaration.designOption; }
    bool runsSomething() const { return bool(m_run); }
    QAction *action() const { return m_action; }

private:
    friend class CommandRegistry;
    CommandDeclaration m_declaration;
    QString m_id;
    std::function<QString()> m_run;
    QAction *m_action = nullptr;
    bool m_placed = false;
    int m_index = 0;
};

// Every command of the editor, declared once with a handler the compiler
// checks. Menus and toolbars take their actions from here; ExecM and the DDE
// commands look a command up by its id.
class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    // What happens when an action the registry handed out is triggered.
    using Trigger = std::function<void(QAction *action, const Command &command)>;
    // Runs a command's handler; the default runs it.
    using Runner = std::function<QString(const Command &command)>;

    explicit CommandRegistry(Trigger trigger, QObject *parent = nullptr);
    ~CommandRegistry() override;

    // Declares a command. A declaration with CommandErrors::None takes no
    // handler; an id declared twice keeps its first declaration.
    const Command &add(const CommandDeclaration &declaration, std::function<QString()> run = {});
    // A member function of the owner, whatever it returns (only a returned
    // text is the command's result).
    template <class Owner, class Result>
    const Command &add(const CommandDeclaration &declaration, Owner *owner, Result (Owner::*member)())
    {
        return add(declaration, [owner, member]() -> QString {
            if constexpr (std::is_same_v<Result, QString>) {
                return (owner->*member)();
            } else {
                (owner->*member)();
                return QString();
            }
        });
    }

    // The command of that id (compared as it is written), or null.
    const Command *find(const QString &id) const;
    // Every command in the order of declaration.
    QList<const Command *> commands() const;

    // The action that shows the command in a menu: the command's own action
    // the first time, a new one carrying the command after that.
    QAction *placeInMenu(const Command &command, QMenu *menu, const QString &caption);
    // Marks an action made elsewhere (a toolbar button) as running the command;
    // null clears the mark.
    void bind(QAction *action, const Command *command) const;
    // The command an action carries, or null.
    const Command *commandOf(const QAction *action) const;

    // Runs the command's handler; its text when the command reports its
    // failures, else "".
    QString run(const Command &command);
    // Handlers run through `runner` from now on (a test records instead of
    // running); an empty one restores the handlers.
    void setRunner(Runner runner) { m_runner = std::move(runner); }

signals:
    // A command's handler ran (or the runner was given it).
    void commandRan(const QString &id);

private:
    QAction *newAction(const Command &command, QObject *parent, const QString &caption);

    Trigger m_trigger;
    Runner m_runner;
    std::vector<std::unique_ptr<Command>> m_commands;
};

} // namespace Dalvex
