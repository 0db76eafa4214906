#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;
class QWidget;

namespace Dalvex {

// Reaching other windows' members by name at run time, as the object model
// does: names compare without regard to case, and a member that is missing
// (or whose arguments do not fit) makes the call fail quietly.
namespace LateBinding {

// Calls the public method `name` of `target` with `args`, converted to its
// parameter types. Parameters taken by reference (QVariant &) hand their new
// value back into `args`. False when there is no such method taking that many
// arguments, or an argument does not convert.
bool call(QObject *target, const QString &name, QVariantList &args, QVariant *result = nullptr);
bool call(QObject *target, const QString &name, const QVariantList &args = {}, QVariant *result = nullptr);

// Whether the object has a public method or a property of that name.
bool hasMember(const QObject *target, const QString &name);
// A property by name (declared or dynamic); invalid when there is none.
QVariant property(const QObject *target, const QString &name);
bool setProperty(QObject *target, const QString &name, const QVariant &value);

// An object the target offers by name: an object property, a method without
// arguments that returns an object, or a child object of that name.
QObject *member(QObject *target, const QString &name);

// The main window, and its active child window (null when there is none).
QWidget *mainWindow();
QObject *activeForm();
// The active window when it is a document window of the document table.
QObject *activeDocument();
// A document window: a window of the class frmDoc whose Tag is not empty.
bool isDocumentWindow(const QObject *window);

// frmMain.PutStatus: one line in the assistant pane's output box.
void putStatus(const QString &text, bool ifBreak, bool ifPrompt);

} // namespace LateBinding

} // namespace Dalvex
