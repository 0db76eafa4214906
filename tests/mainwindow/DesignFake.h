#pragma once

#include "documents/DocumentDesignView.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentServices.h"
#include "platform/NamedMembers.h"
#include "platform/designview/DesignViewEditing.h"

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QWidget>

using namespace Dalvex;

// Stands in for the design view of a document window: answers status
// queries and read commands from what the test set, records the HTML pasted
// into it and the commands it was asked to run ("id/option", or
// "id/option/value"; an object value is recorded by its class name, and its
// properties as they were then in lastObject), fills the block-format names
// object with blockFormats, records the queries and the context menus
// handed to it, and can be told to fail calls.
class FakeDesignView : public QWidget, public DesignViewEditing
{
    Q_OBJECT
    Q_INTERFACES(DesignViewEditing)
    Q_PROPERTY(bool ShowBorders READ ShowBorders WRITE setShowBorders)
    Q_PROPERTY(bool ShowDetails READ ShowDetails WRITE setShowDetails)
    Q_PROPERTY(bool IsDirty READ IsDirty)
public:
    using QWidget::QWidget;

    Q_INVOKABLE bool PasteHTML(const QString &html) override
    {
        pasted << html;
        return true;
    }
    Q_INVOKABLE QVariant ExecCommand(int id, int option, const QVariant &value = QVariant())
    {
        QString line = QStringLiteral("%1/%2").arg(id).arg(option);
        if (auto *object = value.value<QObject *>()) {
            lastObject.clear();
            const QMetaObject *meta = object->metaObject();
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
                lastObject.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(object));
            line += QLatin1Char('/') + NamedMembers::className(object);
        } else if (value.isValid()) {
            line += QLatin1Char('/') + value.toString();
        }
        commands << line;
        if (failingCommands.contains(id))
            return QVariant();
        if (auto *object = value.value<QObject *>(); object && id == 5012)
            object->setProperty("Names", blockFormats);
        return results.value(id, true);
    }
    // An invalid answer is a query that failed.
    Q_INVOKABLE QVariant QueryStatus(int id) const
    {
        queried << id;
        if (answersNoQuery || failingQueries.contains(id))
            return QVariant();
        return statuses.value(id, 0);
    }
    Q_INVOKABLE QVariant SelectionType() const { return selection; }
    Q_INVOKABLE void SetFocus() override { ++focusCalls; }
    Q_INVOKABLE void SetContextMenu(const QStringList &captions, const QList<int> &states)
    {
        menuCaptions = captions;
        menuStates = states;
        ++menuCalls;
    }
    bool IsDirty() const { return dirty; }

    // The editing interface, answering from the knobs below.
    std::optional<int> commandStatus(int id) const override
    {
        const QVariant status = QueryStatus(id);
        if (!status.isValid())
            return std::nullopt;
        return status.toInt();
    }
    std::optional<QVariant> runCommand(int id, int option, const QVariant &value) override
    {
        QVariant result = ExecCommand(id, option, value);
        if (!result.isValid())
            return std::nullopt;
        return result;
    }
    std::optional<QString> selectionKind() const override
    {
        if (!selection.isValid())
            return std::nullopt;
        return selection.toString();
    }
    bool setDisplayMark(DisplayMark mark, bool on) override
    {
        if (refuseDisplay)
            return false;
        (mark == DisplayMark::Borders ? showBorders : showDetails) = on;
        return true;
    }
    std::optional<bool> editedSinceLoad() const override { return dirty; }
    void takeContextMenu(const QStringList &captions, const QList<int> &states) override
    {
        SetContextMenu(captions, states);
    }

    bool ShowBorders() const { return showBorders; }
    void setShowBorders(bool on)
    {
        if (!refuseDisplay)
            showBorders = on;
    }
    bool ShowDetails() const { return showDetails; }
    void setShowDetails(bool on)
    {
        if (!refuseDisplay)
            showDetails = on;
    }

    QStringList pasted;
    QStringList commands;
    QVariantMap lastObject;
    QHash<int, int> statuses;     // unset ids answer 0
    QHash<int, QVariant> results; // unset ids answer true
    QSet<int> failingQueries;
    QSet<int> failingCommands;
    QVariant selection = QStringLiteral("None"); // invalid: cannot be read
    int focusCalls = 0;
    bool showBorders = false;
    bool showDetails = false;
    bool refuseDisplay = false;  // keeps its display values
    bool answersNoQuery = false; // every status query fails
    bool dirty = false;
    QStringList blockFormats;   // what GetBlockFormatNames fills in
    mutable QList<int> queried; // status queries, in order
    QStringList menuCaptions;   // the last context menu handed over
    QList<int> menuStates;
    int menuCalls = 0;
};

// Puts stand-in design views in the web-engine control's place in the
// documents of the host it is installed in, for as long as it lives (or the
// host does); every one it made is in `made`, in order.
class FakeDesignViewMaker : public DesignViewMaker
{
public:
    explicit FakeDesignViewMaker(DocumentHost *host = nullptr)
    {
        if (host)
            install(*host);
    }
    ~FakeDesignViewMaker() override
    {
        DocumentHost *host = m_host.get();
        if (host && host->documentServices().designViewMaker() == this)
            host->documentServices().setDesignViewMaker(nullptr);
    }
    FakeDesignViewMaker(const FakeDesignViewMaker &) = delete;
    FakeDesignViewMaker &operator=(const FakeDesignViewMaker &) = delete;

    QWidget *makeDesignView() override
    {
        made << new FakeDesignView;
        return made.last();
    }

    void install(DocumentHost &host)
    {
        m_host = HeldDocumentHost(&host);
        host.documentServices().setDesignViewMaker(this);
    }

    QList<FakeDesignView *> made;

private:
    HeldDocumentHost m_host;
};
