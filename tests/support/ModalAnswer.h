#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on the next modal window of type W as soon as it is shown (for the
// program's own dialogs, which do not go through the dialog seam). Gives up
// after `milliseconds`; `seen` tells whether it came.
template <typename W>
std::shared_ptr<bool> whenModalShown(std::function<void(W &)> act, int milliseconds = 10000)
{
    auto seen = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, seen, waited, milliseconds] {
        *waited += 10;
        W *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window && *waited < milliseconds)
            return;
        timer->stop();
        timer->deleteLater();
        if (window) {
            *seen = true;
            act(*window);
        }
    });
    timer->start();
    return seen;
}
