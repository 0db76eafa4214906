#pragma once

// Small plug-in classes for the tests of the class registry, the Plug-ins
// menu and the assistant plug-ins. Each records what happened to it in
// dynamic properties of the application object, which the tests read.

#include "DalvexPlugin.h"

#include <QObject>
#include <QWidget>

// Answers PlugName with its caption; PlugMain returns 0 and notes the objects.
class NamedPlugin : public QObject
{
    Q_OBJECT
public:
    explicit NamedPlugin(const QString &caption) : m_caption(caption) {}
    Q_INVOKABLE QString PlugName() const { return m_caption; }
    Q_INVOKABLE int PlugMain(QVariant &Connector, QVariant &Instance);

private:
    QString m_caption;
};

// A plug-in with a PlugBreak answer.
class BreakPlugin : public NamedPlugin
{
    Q_OBJECT
    Q_PROPERTY(bool PlugBreak READ plugBreak)
public:
    BreakPlugin(const QString &caption, bool brk) : NamedPlugin(caption), m_break(brk) {}
    bool plugBreak() const { return m_break; }

private:
    bool m_break;
};

// Stays active: PlugMain keeps both references and returns 1; Quit lets go
// of them through the connector's ExecQuit.
class StayPlugin : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString PlugName() const { return QStringLiteral("Stay"); }
    Q_INVOKABLE int PlugMain(QVariant &Connector, QVariant &Instance);
    Q_INVOKABLE void Quit();

private:
    QVariant m_connector;
    QVariant m_instance;
};

// PlugMain throws; PlugName too when asked to.
class ThrowingPlugin : public QObject
{
    Q_OBJECT
public:
    explicit ThrowingPlugin(bool inName) : m_inName(inName) {}
    Q_INVOKABLE QString PlugName() const;
    Q_INVOKABLE int PlugMain(QVariant &Connector, QVariant &Instance);

private:
    bool m_inName;
};

// No PlugMain.
class NoMainPlugin : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString PlugName() const { return QStringLiteral("No Main"); }
};

// An assistant control that keeps its connector.
class PaneWithMain : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE int PlugMain(QVariant &Connector);

private:
    QVariant m_connector;
};

// An assistant control whose PlugMain throws.
class PaneThrowing : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE int PlugMain(QVariant &Connector);
};

// An assistant control without PlugMain.
class PanePlain : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Makes the classes above by name; each library lists its own.
QObject *createTestClass(const QString &className, QWidget *parent);
