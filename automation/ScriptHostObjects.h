#pragma once

#include "vbscript/ScriptBridge.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace Dalvex {

// QE_APP: what a script may know of the program.
class ScriptAppObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ Path)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString EXEName READ EXEName)
public:
    using QObject::QObject;
    // The per-user program folder, without a trailing separator.
    QString Path() const;
    QString Title() const;
    QString EXEName() const;
};

// QE_CLIPBOARD: the system clipboard's text.
class ScriptClipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString GetText() const;
    Q_INVOKABLE void SetText(const QString &text);
    Q_INVOKABLE void Clear();
};

// QE_DIALOG: the common dialog as scripts know it. The Show members fill
// FileName, Color or the font members; with CancelError a cancel raises
// error 32755 in the script.
class ScriptCommonDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName MEMBER m_fileName)
    Q_PROPERTY(QString FileTitle READ FileTitle WRITE setFileTitle)
    Q_PROPERTY(QString Filter MEMBER m_filter)
    Q_PROPERTY(int FilterIndex MEMBER m_filterIndex)
    Q_PROPERTY(QString InitDir MEMBER m_initDir)
    Q_PROPERTY(QString DialogTitle MEMBER m_dialogTitle)
    Q_PROPERTY(QString DefaultExt MEMBER m_defaultExt)
    Q_PROPERTY(int Flags MEMBER m_flags)
    Q_PROPERTY(bool CancelError MEMBER m_cancelError)
    Q_PROPERTY(int Color MEMBER m_color)
    Q_PROPERTY(QString FontName MEMBER m_fontName)
    Q_PROPERTY(double FontSize MEMBER m_fontSize)
    Q_PROPERTY(bool FontBold MEMBER m_fontBold)
    Q_PROPERTY(bool FontItalic MEMBER m_fontItalic)
public:
    using QObject::QObject;
    static constexpr int kCancelError = 32755;

    Q_INVOKABLE void ShowOpen();
    Q_INVOKABLE void ShowSave();
    Q_INVOKABLE void ShowColor();
    Q_INVOKABLE void ShowFont();

    QString FileTitle() const;
    void setFileTitle(const QString &title) { m_fileTitle = title; }

private:
    void cancelled();
    void takeFile(const QString &path);

    QString m_fileName;
    QString m_fileTitle;
    QString m_filter;
    int m_filterIndex = 0;
    QString m_initDir;
    QString m_dialogTitle;
    QString m_defaultExt;
    int m_flags = 0;
    bool m_cancelError = false;
    int m_color = 0;
    QString m_fontName;
    double m_fontSize = 8;
    bool m_fontBold = false;
    bool m_fontItalic = false;
};

// One loaded window as QE_FORMS hands it out: Name (the window's name as the
// program gives it), Caption, Tag and every public member of the window by
// name. Once the window has closed, every use is a script error.
class ScriptFormRef : public QObject, public ScriptBridge::DynamicObject
{
    Q_OBJECT
public:
    ScriptFormRef(QWidget *window, QObject *parent);
    QWidget *window() const { return m_window.data(); }

    bool hasScriptMember(const QString &lowerName) const override;
    bool invokeScriptMember(const QString &lowerName, QVariantList &args, ScriptBridge::Access access,
                            const QVariant &assigned, QVariant &result) override;

private:
    QPointer<QWidget> m_window;
};

// QE_FORMS: the program's loaded windows in load order, counted from 0;
// QE_FORMS(i), QE_FORMS("frmMain") and For Each reach them.
class ScriptFormsCollection : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)
public:
    using QObject::QObject;
    int Count() const;
    Q_INVOKABLE QObject *Item(const QVariant &index);

private:
    QObject *refFor(QWidget *window);
    QHash<QWidget *, QPointer<ScriptFormRef>> m_refs;
};

// The host window's own source-view and design-view controls (QE_EDITOR,
// QE_DESIGNER). A control is created the first time a script uses one of its
// members, so a script that never uses the design view starts no web engine.
namespace ScriptHostControls {

struct Factory {
    const QMetaObject *metaObject = nullptr; // what the control offers by name
    QWidget *(*create)(QWidget *parent) = nullptr;
};

const Factory &sourceEditor();
const Factory &designView();

} // namespace ScriptHostControls

// A control that is made on first use and then answers by name.
class ScriptLazyControl : public QObject, public ScriptBridge::DynamicObject
{
    Q_OBJECT
public:
    ScriptLazyControl(ScriptHostControls::Factory factory, QWidget *owner, QObject *parent);
    QObject *control() const { return m_control.data(); }
    bool created() const { return m_created; }

    bool hasScriptMember(const QString &lowerName) const override;
    bool invokeScriptMember(const QString &lowerName, QVariantList &args, ScriptBridge::Access access,
                            const QVariant &assigned, QVariant &result) override;

private:
    ScriptHostControls::Factory m_factory;
    QPointer<QWidget> m_owner;
    QPointer<QObject> m_control;
    bool m_created = false;
};

} // namespace Dalvex
