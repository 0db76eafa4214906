#include "platform/DeferredContents.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace DeferredContents {

namespace {

const char *const kWaitName = "DeferredContents";

// Lives with its owner until the contents are made: watches for the owner's
// first showing and holds the step that makes them.
class Waiting : public QObject
{
public:
    Waiting(QWidget *owner, std::function<void()> make) : QObject(owner)
    {
        m_steps.push_back(std::move(make));
        setObjectName(QString::fromLatin1(kWaitName));
        // Before the owner is polished and shown, so the contents show with it.
        owner->installEventFilter(this);
    }

    void add(std::function<void()> make) { m_steps.push_back(std::move(make)); }

    void make()
    {
        if (m_steps.empty())
            return;
        std::vector<std::function<void()>> steps;
        steps.swap(m_steps);
        parent()->removeEventFilter(this);
        // The steps may reach the owner again (its accessors): it no longer waits.
        setObjectName(QString());
        for (const auto &step : steps)
            step();
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Show)
            make();
        return false;
    }

private:
    std::vector<std::function<void()>> m_steps;
};

Waiting *waitingOf(const QObject *owner)
{
    return owner ? owner->findChild<Waiting *>(QString::fromLatin1(kWaitName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void defer(QWidget *owner, std::function<void()> make)
{
    if (!owner || !make)
        return;
    // A second part of the same contents is made after the first.
    if (Waiting *waiting = waitingOf(owner))
        waiting->add(std::move(make));
    else
        new Waiting(owner, std::move(make));
}

void complete(QObject *root)
{
    if (!root)
        return;
    // Making one page's contents can add pages that wait in turn: the pages
    // are taken again until none waits.
    for (;;) {
        const QList<Waiting *> waiting = root->findChildren<Waiting *>(QString::fromLatin1(kWaitName));
        if (waiting.isEmpty())
            return;
        for (const QPointer<Waiting> &item : QList<QPointer<Waiting>>(waiting.begin(), waiting.end())) {
            if (item)
                item->make();
        }
    }
}

void completeOwn(QObject *owner)
{
    if (Waiting *waiting = waitingOf(owner))
        waiting->make();
}

bool pending(const QObject *owner)
{
    return waitingOf(owner) != nullptr;
}

} // namespace DeferredContents
