/*
 * Implements the test plug-in classes and the name-to-class table that the test libraries share.
 * Each PlugMain records the objects it receives through note. note stores the latest object in an
 * application property and counts the calls in a second property, named after the first plus
 * "Count". The tests read both back. StayPlugin keeps its references until Quit hands them to the
 * connector's ExecQuit. The throwing classes raise std::runtime_error for the tests of failing
 * plug-ins.
 */
#include "TestPlugins.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// Notes an object for the tests: "<what>" holds it, "<what>Count" counts.
void note(const char *what, QObject *object)
{
    qApp->setProperty(what, QVariant::fromValue(object));
    const QByteArray count = QByteArray(what) + "Count";
    // An absent count property converts to 0 through toInt, so the first note sets it to 1.
    qApp->setProperty(count.constData(), qApp->property(count.constData()).toInt() + 1);
}

} // namespace

// Returns 0 without keeping either reference.
int NamedPlugin::PlugMain(QVariant &Connector, QVariant &Instance)
{
    note("testInstance", DalvexObject(Instance));
    note("testConnector", DalvexObject(Connector));
    return 0;
}

int StayPlugin::PlugMain(QVariant &Connector, QVariant &Instance)
{
    // Copies of both values are kept for Quit, and the return value is 1.
    m_connector = Connector;
    m_instance = Instance;
    note("testInstance", DalvexObject(Instance));
    note("testConnector", DalvexObject(Connector));
    return 1;
}

void StayPlugin::Quit()
{
    // If the connector's object is not an IConnectInterface, Quit does nothing.
    if (auto *editor = qobject_cast<IConnectInterface *>(DalvexObject(m_connector)))
        editor->ExecQuit(m_connector, m_instance);
}

QString ThrowingPlugin::PlugName() const
{
    // m_inName is fixed at construction. It is true only for the class made for
    // "ThrowName.IConnect".
    if (m_inName)
        throw std::runtime_error("no name today");
    return QStringLiteral("Thrower");
}

int ThrowingPlugin::PlugMain(QVariant &, QVariant &)
{
    throw std::runtime_error("The plug-in broke down");
}

int PaneWithMain::PlugMain(QVariant &Connector)
{
    m_connector = Connector;
    note("testPaneConnector", DalvexObject(Connector));
    return 0;
}

int PaneThrowing::PlugMain(QVariant &Connector)
{
    // The connector is noted before the throw, so tests can see that PlugMain was reached.
    note("testThrowingConnector", DalvexObject(Connector));
    throw std::runtime_error("cannot start");
}

// Names are compared exactly, including letter case, so "tool.iconnect" does not match here. Only
// the pane widgets receive parent.
QObject *createTestClass(const QString &name, QWidget *parent)
{
    if (name == QLatin1String("Tool.IConnect"))
        return new NamedPlugin(QStringLiteral("&Tool"));
    if (name == QLatin1String("Other"))
        return new NamedPlugin(QStringLiteral("Other Tool"));
    if (name == QLatin1String("First.IConnect"))
        return new NamedPlugin(QStringLiteral("First"));
    if (name == QLatin1String("Last.IConnect"))
        return new NamedPlugin(QStringLiteral("Last"));
    if (name == QLatin1String("Padded.IConnect"))
        return new NamedPlugin(QStringLiteral("  Padded  "));
    if (name == QLatin1String("Breaker.IConnect"))
        return new BreakPlugin(QStringLiteral("Breaker"), true);
    if (name == QLatin1String("ABreak.IConnect"))
        return new BreakPlugin(QStringLiteral("A Break"), true);
    if (name == QLatin1String("ZBreak.IConnect"))
        return new BreakPlugin(QStringLiteral("Z Break"), true);
    if (name == QLatin1String("NoBreak.IConnect"))
        return new BreakPlugin(QStringLiteral("No Break"), false);
    if (name == QLatin1String("BlankBreak.IConnect"))
        return new BreakPlugin(QStringLiteral("   "), true);
    if (name == QLatin1String("Stay.IConnect"))
        return new StayPlugin;
    if (name == QLatin1String("Thrower.IConnect"))
        return new ThrowingPlugin(false);
    if (name == QLatin1String("ThrowName.IConnect"))
        return new ThrowingPlugin(true);
    if (name == QLatin1String("NoMain.IConnect"))
        return new NoMainPlugin;
    // Three names give the same pane class.
    if (name == QLatin1String("Pane.Main") || name == QLatin1String("A.B") || name == QLatin1String("P"))
        return new PaneWithMain(parent);
    if (name == QLatin1String("Pane.Throwing"))
        return new PaneThrowing(parent);
    if (name == QLatin1String("Pane.Plain"))
        return new PanePlain(parent);
    if (name == QLatin1String("NotWidget"))
        return new NamedPlugin(QStringLiteral("Not a widget"));
    if (name == QLatin1String("Nothing.IConnect"))
        return nullptr;
    if (name == QLatin1String("Second Tool.IConnect"))
        return new NamedPlugin(QStringLiteral("Second"));
    // Unknown names give nullptr, as "Nothing.IConnect" does above.
    return nullptr;
}
