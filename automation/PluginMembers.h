#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;

namespace Dalvex {

// Calls into plug-in objects: members found by name without regard to case
// (a method, or a property when no arguments are given), with the script
// engine's errors for what fails. A C++ exception that leaves the member is
// caught here and counts as the member failing, with its text.
namespace PluginMembers {

struct Answer {
    bool ok = false;
    QVariant value;
    int error = 0;
    QString description;
};

// `args` in and out: members that take QVariant & hand their new values back.
Answer call(QObject *target, const QString &name, QVariantList &args);
Answer call(QObject *target, const QString &name);

} // namespace PluginMembers

} // namespace Dalvex
