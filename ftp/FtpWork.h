#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <optional>
#include <thread>

namespace Dalvex {

// Runs one piece of FTP work on a thread of its own while the user interface
// keeps handling events; returns its result when it is over. `tick`, when
// given, runs on the user-interface thread every `tickMs` while the work runs
// and once more at its end (to show progress).
template <typename Work>
auto RunFtpWork(Work work, const std::function<void()> &tick = {}, int tickMs = 50) -> decltype(work())
{
    using Result = decltype(work());
    std::optional<Result> result;
    QEventLoop loop;
    QTimer timer;
    if (tick) {
        QObject::connect(&timer, &QTimer::timeout, &loop, [&tick] { tick(); });
        timer.start(tickMs);
    }
    std::thread worker([&] {
        result.emplace(work());
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    timer.stop();
    if (tick)
        tick();
    return std::move(*result);
}

} // namespace Dalvex
