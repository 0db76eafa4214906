/*
 * Backs the objects that scripts see as QE_APP, QE_CLIPBOARD, QE_DIALOG, QE_FORMS, QE_EDITOR and
 * QE_DESIGNER. Form references and lazy controls handle member lookups by lowercase name and hand
 * anything they do not treat themselves to forwardMember, which uses LateBinding and raises the
 * script errors. The forms collection keeps one reference object per loaded window. A lazy control
 * makes its real widget only on first member use. Dialogs run under ScriptBridge::ClockPause so
 * time spent waiting on the user is not counted against the script.
 */
#include "automation/ScriptHostObjects.h"

#include "automation/LateBinding.h"
#include "automation/ScriptValues.h"
#include "core/AppState.h"
#include "core/Forms.h"
#include "core/TextFiles.h"
#include "platform/DialogSeam.h"
#include "platform/NamedMembers.h"
#include "platform/ProgramFolder.h"
#include "platform/designview/DesignViewControl.h"
#include "platform/sourceview/SourceView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace Dalvex {

namespace {

constexpr int kWrongArguments = 450;

// Runs a member of `target` for a script: property reads and writes, method
// calls with the script's arguments (left-out trailing ones dropped).
bool forwardMember(QObject *target, const QString &lowerName, QVariantList &args, ScriptBridge::Access access,
                   const QVariant &assigned, QVariant &result)
{
    // Assignments go only to properties; a failed write raises the error and still returns true,
    // so the caller treats the member as handled.
    if (access == ScriptBridge::Access::Put || access == ScriptBridge::Access::PutRef) {
        if (!LateBinding::setProperty(target, lowerName, assigned))
            ScriptBridge::raiseError(ScriptValues::kNoSuchMember,
                                     QStringLiteral("Object doesn't support this property or method"));
        return true;
    }
    // A call without arguments prefers a readable property and tries a method only when there is
    // none.
    if (args.isEmpty()) {
        const QVariant value = LateBinding::property(target, lowerName);
        if (value.isValid()) {
            result = value;
            return true;
        }
    }
    QVariantList given = args;
    // Trailing left-out arguments are dropped so that a shorter overload can match; for example
    // (5, missing, missing) becomes (5).
    while (!given.isEmpty() && ScriptBridge::isMissing(given.last()))
        given.removeLast();
    for (QVariant &arg : given) {
        // Left-out arguments in the middle cannot be dropped, so they become invalid QVariants;
        // for example (missing, 5) becomes (QVariant(), 5).
        if (ScriptBridge::isMissing(arg))
            arg = QVariant();
    }
    if (!LateBinding::call(target, lowerName, given, &result)) {
        ScriptBridge::raiseError(kWrongArguments,
                                 QStringLiteral("Wrong number of arguments or invalid property assignment"));
        return true;
    }
    // given is never longer than args, so writing back by index updates only the script's own
    // arguments.
    for (int k = 0; k < given.size(); ++k)
        args[k] = given[k];
    return true;
}

void raiseGone()
{
    ScriptBridge::raiseError(ScriptValues::kObjectRequired,
                             QStringLiteral("Object required: the window is no longer loaded"));
}

} // namespace

// --- QE_APP -------------------------------------------------------------------

QString ScriptAppObject::Path() const
{
    return ProgramFolder::path();
}

QString ScriptAppObject::Title() const
{
    return AppTitle;
}

QString ScriptAppObject::EXEName() const
{
    // completeBaseName drops only the last suffix, so "editor.bin" gives "editor".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// --- QE_CLIPBOARD -------------------------------------------------------------

QString ScriptClipboard::GetText() const
{
    return QGuiApplication::clipboard()->text();
}

void ScriptClipboard::SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void ScriptClipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}

// --- QE_DIALOG ----------------------------------------------------------------

QString ScriptCommonDialog::FileTitle() const
{
    return m_fileTitle;
}

void ScriptCommonDialog::cancelled()
{
    // Cancelling raises kCancelError only when m_cancelError is set; otherwise the object's fields
    // keep their earlier values.
    if (m_cancelError)
        ScriptBridge::raiseError(kCancelError, QStringLiteral("Cancel was selected."));
}

void ScriptCommonDialog::takeFile(const QString &path)
{
    QString chosen = path;
    // The default extension is added only when the chosen name has none; with "txt", "notes"
    // becomes "notes.txt", while "notes.md" stays as it is.
    if (!m_defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + m_defaultExt;
    m_fileName = chosen;
    // FileTitle is the part after the last "/".
    m_fileTitle = GetPathTail(chosen, QStringLiteral("/"));
}

void ScriptCommonDialog::ShowOpen()
{
    Dialogs::FileDialogRequest request;
    request.title = m_dialogTitle.isEmpty() ? QStringLiteral("Open") : m_dialogTitle;
    request.filter = m_filter;
    // An index of 0 or below is raised to 1.
    request.filterIndex = std::max(1, m_filterIndex);
    request.initialDir = m_initDir;
    request.fileName = m_fileName;
    ScriptBridge::ClockPause pause;
    const std::optional<QStringList> files = Dialogs::provider().openFile(request);
    // An empty list of files is treated like a cancel.
    if (!files || files->isEmpty())
        return cancelled();
    takeFile(files->first());
}

void ScriptCommonDialog::ShowSave()
{
    Dialogs::FileDialogRequest request;
    request.title = m_dialogTitle.isEmpty() ? QStringLiteral("Save As") : m_dialogTitle;
    request.filter = m_filter;
    request.filterIndex = std::max(1, m_filterIndex);
    request.initialDir = m_initDir;
    request.fileName = m_fileName;
    ScriptBridge::ClockPause pause;
    const std::optional<QString> file = Dialogs::provider().saveFile(request);
    if (!file)
        return cancelled();
    takeFile(*file);
}

void ScriptCommonDialog::ShowColor()
{
    Dialogs::ColorRequest request;
    request.initialColor = m_color;
    ScriptBridge::ClockPause pause;
    const std::optional<int> color = Dialogs::provider().chooseColor(request);
    if (!color)
        return cancelled();
    // The chosen color is stored as an int and replaces the old one only when the dialog is
    // confirmed.
    m_color = *color;
}

void ScriptCommonDialog::ShowFont()
{
    Dialogs::FontChoice initial;
    initial.name = m_fontName;
    initial.size = m_fontSize;
    initial.bold = m_fontBold;
    initial.italic = m_fontItalic;
    ScriptBridge::ClockPause pause;
    const std::optional<Dialogs::FontChoice> font = Dialogs::provider().chooseFont(initial, m_dialogTitle);
    if (!font)
        return cancelled();
    // All four font fields are replaced together from the confirmed choice.
    m_fontName = font->name;
    m_fontSize = font->size;
    m_fontBold = font->bold;
    m_fontItalic = font->italic;
}

// --- QE_FORMS -----------------------------------------------------------------

ScriptFormRef::ScriptFormRef(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}

bool ScriptFormRef::hasScriptMember(const QString &lowerName) const
{
    // name, caption and tag are always answered; other names are searched only within
    // NamedMembers::Scope::OwnClasses.
    if (lowerName == QLatin1String("name") || lowerName == QLatin1String("caption")
        || lowerName == QLatin1String("tag"))
        return true;
    // A closed window still answers, so the script learns it is gone.
    return !m_window || NamedMembers::find(m_window->metaObject(), lowerName, NamedMembers::Scope::OwnClasses);
}

bool ScriptFormRef::invokeScriptMember(const QString &lowerName, QVariantList &args, ScriptBridge::Access access,
                                       const QVariant &assigned, QVariant &result)
{
    // m_window goes null when the window is destroyed, and every member then raises the not-loaded
    // error.
    QWidget *window = m_window.data();
    if (!window) {
        raiseGone();
        return true;
    }
    const bool put = access == ScriptBridge::Access::Put || access == ScriptBridge::Access::PutRef;
    if (lowerName == QLatin1String("name")) {
        if (put)
            ScriptBridge::raiseError(ScriptValues::kNoSuchMember,
                                     QStringLiteral("Object doesn't support this property or method"));
        else
            result = window->objectName().isEmpty() ? NamedMembers::className(window) : window->objectName();
        return true;
    }
    if (lowerName == QLatin1String("caption")) {
        if (put)
            window->setWindowTitle(assigned.toString());
        else
            result = window->windowTitle();
        return true;
    }
    if (lowerName == QLatin1String("tag")) {
        if (put) {
            // A declared or existing Tag property is written through LateBinding; if that fails, a
            // dynamic "Tag" property is created.
            if (!LateBinding::setProperty(window, QStringLiteral("Tag"), assigned.toString()))
                window->setProperty("Tag", assigned.toString());
        } else {
            // A missing Tag reads as an empty string.
            result = LateBinding::property(window, QStringLiteral("Tag")).toString();
        }
        return true;
    }
    return forwardMember(window, lowerName, args, access, assigned, result);
}

int ScriptFormsCollection::Count() const
{
    return int(Forms::loaded().size());
}

QObject *ScriptFormsCollection::refFor(QWidget *window)
{
    // One reference per window, kept in m_refs; operator[] creates an empty slot the first time a
    // window is seen.
    QPointer<ScriptFormRef> &ref = m_refs[window];
    // A reference that was deleted, or whose window() no longer matches this window, is replaced
    // by a new child of the collection.
    if (!ref || ref->window() != window)
        ref = new ScriptFormRef(window, this);
    return ref;
}

QObject *ScriptFormsCollection::Item(const QVariant &index)
{
    const QList<QWidget *> windows = Forms::loaded();
    QWidget *window = nullptr;
    // Only a value whose type is exactly QString is looked up by name, so "1" finds the window
    // named "1" and the number 1 finds the second loaded window.
    if (index.metaType().id() == QMetaType::QString) {
        window = Forms::find(index.toString());
    } else {
        const int i = ScriptValues::toLong(index);
        // Indexes start at 0; with three loaded windows, Item(3) raises error 9 and returns null.
        if (i >= 0 && i < windows.size())
            window = windows.at(i);
    }
    if (!window) {
        ScriptBridge::raiseError(9, QStringLiteral("Subscript out of range"));
        return nullptr;
    }
    return refFor(window);
}

// --- QE_EDITOR and QE_DESIGNER --------------------------------------------------

namespace ScriptHostControls {

const Factory &sourceEditor()
{
    // Each factory is built once and pairs a meta-object with a creator, so members can be checked
    // before any control exists.
    static const Factory factory{&SourceView::staticMetaObject,
                                 [](QWidget *parent) -> QWidget * { return new SourceView(parent); }};
    return factory;
}

const Factory &designView()
{
    static const Factory factory{&DesignViewControl::staticMetaObject,
                                 [](QWidget *parent) -> QWidget * { return DesignViewControl::create(parent); }};
    return factory;
}

} // namespace ScriptHostControls

ScriptLazyControl::ScriptLazyControl(ScriptHostControls::Factory factory, QWidget *owner, QObject *parent)
    : QObject(parent), m_factory(factory), m_owner(owner)
{
}

bool ScriptLazyControl::hasScriptMember(const QString &lowerName) const
{
    // Members are checked against the factory's meta-object, so the check never makes the control.
    return NamedMembers::find(m_factory.metaObject, lowerName, NamedMembers::Scope::OwnClasses);
}

bool ScriptLazyControl::invokeScriptMember(const QString &lowerName, QVariantList &args, ScriptBridge::Access access,
                                           const QVariant &assigned, QVariant &result)
{
    if (!m_created && m_factory.create) {
        // The flag is set before creating, so a creator that returns null is not tried again, and
        // every later call raises "Object required".
        m_created = true;
        ScriptBridge::ClockPause pause; // making the control is not the script's time
        if (QWidget *made = m_factory.create(m_owner.data())) {
            // The control is made hidden and parented to m_owner.
            made->hide();
            m_control = made;
        }
    }
    // This also catches a control that was made and later destroyed; it is not made again.
    if (!m_control) {
        ScriptBridge::raiseError(ScriptValues::kObjectRequired, QStringLiteral("Object required"));
        return true;
    }
    return forwardMember(m_control.data(), lowerName, args, access, assigned, result);
}

} // namespace Dalvex
