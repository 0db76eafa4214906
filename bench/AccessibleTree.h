#pragma once

// A program's accessible tree read and worked through the accessibility bus
// as a screen reader does, for the benches that drive a whole program (a tab
// chosen, a page awaited): the test suite's accessible_tree.py, which a build
// with its tests puts beside the programs, run with the environment of the
// program's bus.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>

#include <optional>
#include <utility>

class AccessibleTree
{
public:
    explicit AccessibleTree(QProcessEnvironment busEnvironment)
        : m_environment(std::move(busEnvironment)),
          m_script(QCoreApplication::applicationDirPath() + QStringLiteral("/accessible_tree.py"))
    {
    }

    // Whether the script is there (a build without its tests has none).
    bool available() const { return QFile::exists(m_script); }
    QString script() const { return m_script; }

    // Runs the action of the program's first showing object with the role
    // and name ("page tab", "Design", "press"); false when there is none yet.
    bool doAction(qint64 processId, const QString &role, const QString &name, const QString &action) const
    {
        return run({QString::number(processId), QStringLiteral("--do"), role, name, action}).has_value();
    }

    // Tries the action until the object is there to take it, or the ceiling.
    bool doActionWhenThere(qint64 processId, const QString &role, const QString &name, const QString &action,
                           int ceilingMs) const
    {
        return poll([&] { return doAction(processId, role, name, action); }, ceilingMs);
    }

    // Waits until a line of the program's tree ("role | name | text") holds
    // the text.
    bool waitForText(qint64 processId, const QString &text, int ceilingMs) const
    {
        return poll([&] { return run({QString::number(processId)}).value_or(QString()).contains(text); }, ceilingMs);
    }

private:
    std::optional<QString> run(const QStringList &arguments) const
    {
        QProcess reader;
        reader.setProcessEnvironment(m_environment);
        reader.setStandardErrorFile(QProcess::nullDevice());
        reader.start(QStringLiteral("/usr/bin/python3"), QStringList{m_script} + arguments);
        if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    template <typename Done>
    static bool poll(Done done, int ceilingMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ceilingMs) {
            if (done())
                return true;
            usleep(50000);
        }
        return false;
    }

    QProcessEnvironment m_environment;
    QString m_script;
};
