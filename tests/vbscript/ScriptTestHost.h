#pragma once

#include "vbscript/ScriptBridge.h"
#include "vbscript/ScriptControl.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVariant>

#include <functional>

// A host object as the object model offers them: methods with arguments by
// reference, optional arguments, properties, errors and objects it hands out.
class ScriptTestHost : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Count READ count)
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }
    int count() const { return 3; }

    QString text = QStringLiteral("document text");
    QVariantList received;
    QPointer<ScriptTestHost> child;
    std::function<void()> onWork;

    Q_INVOKABLE QString ExecGetText() { return text; }
    Q_INVOKABLE QVariant ExecEditorCommand(const QVariant &command, const QVariant &data = ScriptBridge::missing())
    {
        received = {command, data};
        return QVariant();
    }
    Q_INVOKABLE QVariant ExecQuit(QVariant &connector, QVariant &instance)
    {
        instance = QVariant::fromValue<QObject *>(nullptr);
        connector = QVariant::fromValue<QObject *>(nullptr);
        return QVariant();
    }
    Q_INVOKABLE int Twice(int n) { return n * 2; }
    Q_INVOKABLE QVariant Fail(int number, const QString &text)
    {
        ScriptBridge::raiseError(number, text);
        return QVariant();
    }
    Q_INVOKABLE QObject *MakeChild()
    {
        child = new ScriptTestHost;
        child->setCaption(QStringLiteral("child"));
        return child;
    }
    Q_INVOKABLE ScriptTestHost *Typed() { return MakeChild() ? child.data() : nullptr; }
    Q_INVOKABLE ScriptTestHost *NoDocument() { return nullptr; }
    Q_INVOKABLE QString Describe(ScriptTestHost *other) { return other ? other->caption() : QStringLiteral("none"); }
    Q_INVOKABLE QString Item(int index) { return QStringLiteral("item%1").arg(index); }
    // Busy for `ms` milliseconds; with `paused` the script's clock stops meanwhile.
    Q_INVOKABLE void Work(int ms, bool paused)
    {
        std::optional<ScriptBridge::ClockPause> pause;
        if (paused)
            pause.emplace();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QThread::msleep(5);
    }
    Q_INVOKABLE void RunWork()
    {
        if (onWork)
            onWork();
    }
    Q_INVOKABLE void Halt() { ScriptBridge::stopScript(); }

private:
    QString m_caption = QStringLiteral("initial");
};

// Collects what a script reports through a global member.
class ScriptTestLog : public QObject
{
    Q_OBJECT
public:
    QVariantList values;
    Q_INVOKABLE void Report(const QVariant &v) { values.push_back(v); }
};

#include <QWidget>

// A widget lent to scripts: only what its own class declares is theirs.
class ScriptTestWidget : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE QString Hello() { return QStringLiteral("hello"); }
};
