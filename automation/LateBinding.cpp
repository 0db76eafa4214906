#include "automation/LateBinding.h"

#include "automation/AutomationHost.h"
#include "core/Forms.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QWidget>

#include <vector>

namespace LateBinding {

namespace {

// A parameter's type; parameters taken by non-const reference carry their
// written name ("QVariant&"), so those are looked up without the '&'.
QMetaType parameterType(const QMetaMethod &m, int p)
{
    QMetaType type = m.parameterMetaType(p);
    if (type.isValid() && type.id() != QMetaType::UnknownType)
        return type;
    QByteArray name = m.parameterTypes().at(p);
    if (name.startsWith("const "))
        name = name.mid(6);
    while (name.endsWith('&'))
        name.chop(1);
    return QMetaType::fromName(name);
}

bool takesByReference(const QMetaMethod &m, int p)
{
    const QByteArray name = m.parameterTypes().at(p);
    return name.endsWith('&') && !name.startsWith("const ");
}

bool convert(const QVariant &value, QMetaType type, QVariant &out)
{
    if (type.id() == QMetaType::QVariant) {
        out = value;
        return true;
    }
    if (!value.isValid()) {
        out = QVariant(type);
        return true;
    }
    out = value;
    if (out.metaType() == type)
        return true;
    if ((type.flags() & QMetaType::PointerToQObject) && (out.metaType().flags() & QMetaType::PointerToQObject)) {
        QObject *obj = *static_cast<QObject *const *>(out.constData());
        if (obj && type.metaObject() && !obj->metaObject()->inherits(type.metaObject()))
            return false;
        out = QVariant(type, &obj);
        return true;
    }
    return out.convert(type);
}

std::vector<QMetaMethod> methodsNamed(const QObject *target, const QString &name)
{
    std::vector<QMetaMethod> found;
    const QMetaObject *mo = target->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Signal
            || m.methodType() == QMetaMethod::Constructor)
            continue;
        if (QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0)
            found.push_back(m);
    }
    return found;
}

int propertyIndex(const QObject *target, const QString &name)
{
    const QMetaObject *mo = target->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        if (QString::fromLatin1(mo->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool invoke(QObject *target, const QMetaMethod &method, QVariantList &args, QVariant *result)
{
    const int n = method.parameterCount();
    std::vector<QVariant> storage(static_cast<size_t>(n));
    std::vector<void *> argv(static_cast<size_t>(n) + 1, nullptr);
    for (int p = 0; p < n; ++p) {
        const QMetaType type = parameterType(method, p);
        if (!type.isValid() || !convert(args.value(p), type, storage[size_t(p)]))
            return false;
        argv[size_t(p) + 1] = type.id() == QMetaType::QVariant ? static_cast<void *>(&storage[size_t(p)])
                                                                : storage[size_t(p)].data();
    }
    QVariant returned;
    const QMetaType returnType = method.returnMetaType();
    if (returnType.id() == QMetaType::QVariant)
        argv[0] = &returned;
    else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        returned = QVariant(returnType);
        argv[0] = returned.data();
    }
    QMetaObject::metacall(target, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data());
    for (int p = 0; p < n; ++p) {
        if (takesByReference(method, p))
            args[p] = storage[size_t(p)];
    }
    if (result)
        *result = returned;
    return true;
}

} // namespace

bool call(QObject *target, const QString &name, QVariantList &args, QVariant *result)
{
    if (!target)
        return false;
    const std::vector<QMetaMethod> methods = methodsNamed(target, name);
    for (const QMetaMethod &m : methods) {
        if (m.parameterCount() == args.size())
            return invoke(target, m, args, result);
    }
    return false;
}

bool call(QObject *target, const QString &name, const QVariantList &args, QVariant *result)
{
    QVariantList copy = args;
    return call(target, name, copy, result);
}

bool hasMember(const QObject *target, const QString &name)
{
    return target && (propertyIndex(target, name) >= 0 || !methodsNamed(target, name).empty());
}

QVariant property(const QObject *target, const QString &name)
{
    if (!target)
        return QVariant();
    const int index = propertyIndex(target, name);
    if (index >= 0)
        return target->metaObject()->property(index).read(target);
    for (const QByteArray &dynamic : target->dynamicPropertyNames()) {
        if (QString::fromLatin1(dynamic).compare(name, Qt::CaseInsensitive) == 0)
            return target->property(dynamic.constData());
    }
    return QVariant();
}

bool setProperty(QObject *target, const QString &name, const QVariant &value)
{
    if (!target)
        return false;
    const int index = propertyIndex(target, name);
    if (index >= 0)
        return target->metaObject()->property(index).write(target, value);
    for (const QByteArray &dynamic : target->dynamicPropertyNames()) {
        if (QString::fromLatin1(dynamic).compare(name, Qt::CaseInsensitive) == 0)
            return !target->setProperty(dynamic.constData(), value);
    }
    return false;
}

QObject *member(QObject *target, const QString &name)
{
    if (!target)
        return nullptr;
    const QVariant value = property(target, name);
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return *static_cast<QObject *const *>(value.constData());
    QVariant result;
    if (call(target, name, QVariantList(), &result) && (result.metaType().flags() & QMetaType::PointerToQObject))
        return *static_cast<QObject *const *>(result.constData());
    for (QObject *child : target->findChildren<QObject *>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

QWidget *mainWindow()
{
    return Forms::find(QStringLiteral("frmMain"));
}

QObject *activeForm()
{
    QWidget *main = mainWindow();
    if (!main)
        return nullptr;
    if (propertyIndex(main, QStringLiteral("ActiveForm")) >= 0)
        return member(main, QStringLiteral("ActiveForm"));
    if (auto *area = main->findChild<QMdiArea *>())
        return area->currentSubWindow();
    return nullptr;
}

bool isDocumentWindow(const QObject *window)
{
    if (!window)
        return false;
    // The class name, without a namespace it may be declared in.
    const QString className = QString::fromLatin1(window->metaObject()->className()).section(QStringLiteral("::"), -1);
    if (className.compare(QLatin1String("frmDoc"), Qt::CaseInsensitive) != 0)
        return false;
    return !property(window, QStringLiteral("Tag")).toString().isEmpty();
}

QObject *activeDocument()
{
    QObject *form = activeForm();
    if (isDocumentWindow(form))
        return form;
    // A child window that carries the document as its widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form); sub && isDocumentWindow(sub->widget()))
        return sub->widget();
    return nullptr;
}

void putStatus(const QString &text, bool ifBreak, bool ifPrompt)
{
    if (call(mainWindow(), QStringLiteral("PutStatus"), QVariantList{text, ifBreak, ifPrompt}))
        return;
    if (AutomationHost *host = automationHost())
        host->putStatus(text, ifBreak, ifPrompt);
}

} // namespace LateBinding
