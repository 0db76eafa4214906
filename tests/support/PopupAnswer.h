#pragma once

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Answers the next popup menu as soon as it shows, from a timer, as the user
// would with the keys: the entry with that text, or Escape for "". Notes the
// entries it saw ("-" for a separator, " (disabled)" after a disabled entry)
// and where the menu stood. Gives up after ten seconds; a menu that never
// came leaves `seen` false.
class PopupAnswer
{
public:
    explicit PopupAnswer(const QString &entry, std::function<void(QMenu &)> before = {})
        : m_entry(entry), m_before(std::move(before))
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    bool seen = false;
    QStringList entries;
    QPoint topLeft;

private:
    void poll()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (m_clock.elapsed() > 10000)
                m_timer.stop();
            return;
        }
        m_timer.stop();
        seen = true;
        topLeft = menu->geometry().topLeft();
        QAction *wanted = nullptr;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator()) {
                entries << QStringLiteral("-");
                continue;
            }
            entries << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
            if (item->text() == m_entry)
                wanted = item;
        }
        if (m_before)
            m_before(*menu);
        if (!m_entry.isEmpty() && !wanted)
            ADD_FAILURE() << "the menu has no entry " << m_entry.toStdString();
        if (!wanted) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        menu->setActiveAction(wanted);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    QString m_entry;
    std::function<void(QMenu &)> m_before;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
