#pragma once

#include "platform/DialogSeam.h"
#include "platform/QtDialogProvider.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

using namespace Tarvik;

// Shows the real Qt dialogs for as long as it lives, and acts on each modal
// window as it comes up with the next step; a window no step takes is
// recorded and closed, so a test never hangs on it.
class RealDialogs
{
public:
    using Step = std::function<bool(QWidget &)>; // false: not the window it waits for

    RealDialogs() : m_previous(Dialogs::install(std::make_unique<QtDialogProvider>()))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    ~RealDialogs() { Dialogs::install(std::move(m_previous)); }

    void then(Step step) { m_steps.push_back(std::move(step)); }
    int stepsLeft() const { return int(m_steps.size()); }
    const QStringList &unexpected() const { return m_unexpected; }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A window already answered may stay up for a moment while its
        // answer runs (a file dialog behind the question it asked).
        for (Acted &acted : m_acted) {
            if (acted.window != modal)
                continue;
            // Still open long after it was answered: recorded and closed.
            if (++acted.ticks == kPatienceTicks) {
                m_unexpected << QStringLiteral("still open: ") + modal->windowTitle();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
            return;
        }
        m_acted.push_back({modal, 0});
        if (!m_steps.empty() && m_steps.front()(*modal)) {
            m_steps.pop_front();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(modal);
        m_unexpected << (box ? box->text() : QString::fromLatin1(modal->metaObject()->className()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }

    static constexpr int kPatienceTicks = 500; // 10 s

    std::unique_ptr<Dialogs::Provider> m_previous;
    struct Acted {
        QPointer<QWidget> window;
        int ticks = 0;
    };
    std::deque<Step> m_steps;
    QStringList m_unexpected;
    std::vector<Acted> m_acted;
    QTimer m_timer;
};
