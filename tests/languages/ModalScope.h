#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on the next modal window of type W as soon as it is shown, for as
// long as `scope` lives (so a window that never came leaves no watcher
// behind for a later test). The result tells whether it came.
template <typename W>
std::shared_ptr<bool> onModal(QObject &scope, std::function<void(W &)> act)
{
    auto seen = std::make_shared<bool>(false);
    auto *timer = new QTimer(&scope);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, seen] {
        W *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window)
            return;
        timer->stop();
        *seen = true;
        act(*window);
        timer->deleteLater();
    });
    timer->start();
    return seen;
}
