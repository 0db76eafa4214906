#pragma once

// Records what a program tells assistive technologies, with the bridge forced
// on in the test process as a screen reader's arrival would turn it on. While
// one lives, every text change and caret move is kept, with its offset and
// its texts.
#include "ForcedAccessibility.h"

#include <QAccessible>
#include <QString>

#include <vector>

class AccessibleEventRecorder
{
public:
    struct Seen {
        QAccessible::Event type;
        int position = -1;
        QString removed;
        QString inserted;
    };

    AccessibleEventRecorder()
    {
        s_current = this;
        m_previousHandler = QAccessible::installUpdateHandler(record);
        forceAccessibility(true);
    }
    ~AccessibleEventRecorder()
    {
        forceAccessibility(false);
        QAccessible::installUpdateHandler(m_previousHandler);
        s_current = nullptr;
    }
    AccessibleEventRecorder(const AccessibleEventRecorder &) = delete;
    AccessibleEventRecorder &operator=(const AccessibleEventRecorder &) = delete;

    std::vector<Seen> &seen() { return m_seen; }
    void clear() { m_seen.clear(); }

    // The text changes, without the caret moves.
    std::vector<Seen> textChanges() const
    {
        std::vector<Seen> changes;
        for (const Seen &seen : m_seen)
            if (seen.type != QAccessible::TextCaretMoved)
                changes.push_back(seen);
        return changes;
    }
    // The text an assistive technology holds after applying the changes seen.
    QString replayed(QString text) const
    {
        for (const Seen &change : textChanges())
            text = text.left(change.position) + change.inserted + text.mid(change.position + change.removed.size());
        return text;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        if (!s_current)
            return;
        Seen seen;
        seen.type = event->type();
        switch (event->type()) {
        case QAccessible::TextInserted: {
            auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
            seen.position = inserted->changePosition();
            seen.inserted = inserted->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
            seen.position = removed->changePosition();
            seen.removed = removed->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
            seen.position = updated->changePosition();
            seen.removed = updated->textRemoved();
            seen.inserted = updated->textInserted();
            break;
        }
        case QAccessible::TextCaretMoved:
            seen.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            break;
        default: return;
        }
        s_current->m_seen.push_back(seen);
    }

    static inline AccessibleEventRecorder *s_current = nullptr;
    std::vector<Seen> m_seen;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};
