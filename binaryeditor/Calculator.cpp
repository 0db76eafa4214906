/*
 * Finds a desktop calculator by trying each name on PATH in the listed order, and starts the first
 * one found.
 */
#include "binaryeditor/Calculator.h"

#include "platform/ShellActions.h"

#include <QStandardPaths>

namespace Tarvik {

namespace Calculator {

const QStringList &candidates()
{
    static const QStringList names = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                      QStringLiteral("galculator"), QStringLiteral("xcalc")};
    return names;
}

QString find()
{
    for (const QString &name : candidates()) {
        const QString found = QStandardPaths::findExecutable(name);
        // The first name found wins, so the order of candidates sets the preference.
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool start()
{
    const QString program = find();
    if (program.isEmpty())
        return false;
    // Starts the program with no arguments; the result is whatever startProgram reports.
    return ShellActions::startProgram(program, {});
}

} // namespace Calculator

} // namespace Tarvik
