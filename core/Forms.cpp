/*
 * Keeps the program's loaded windows in one shared list of guarded pointers. Each access through
 * windows() first drops the entries whose window was destroyed, so no function here sees a dead
 * one. unload takes a window out of the list before closing it and leaves its deletion to the
 * event loop.
 */
#include "core/Forms.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Forms {

namespace {

std::vector<QPointer<QWidget>> &windows()
{
    static std::vector<QPointer<QWidget>> list;
    std::erase_if(list, [](const QPointer<QWidget> &w) { return w.isNull(); });
    return list;
}

} // namespace

void add(QWidget *window)
{
    if (!window)
        return;
    auto &list = windows();
    for (const auto &known : list) {
        if (known == window)
            return;
    }
    list.emplace_back(window);
}

QWidget *find(const QString &name)
{
    for (const auto &window : windows()) {
        if (window->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return window;
    }
    return nullptr;
}

QList<QWidget *> loaded()
{
    QList<QWidget *> out;
    for (const auto &window : windows())
        out << window.data();
    return out;
}

bool isLoaded(const QWidget *window)
{
    if (!window)
        return false;
    const auto &list = windows();
    return std::any_of(list.begin(), list.end(), [window](const QPointer<QWidget> &w) { return w == window; });
}

void remove(QWidget *window)
{
    std::erase_if(windows(), [window](const QPointer<QWidget> &w) { return w == window; });
}

bool unload(QWidget *window)
{
    if (!window)
        return false;
    auto &list = windows();
    // Taken out before close, so handlers that run during the close already find it unloaded.
    std::erase_if(list, [window](const QPointer<QWidget> &w) { return w == window; });
    window->close();
    window->deleteLater();
    return true;
}

bool unload(const QString &name)
{
    return unload(find(name));
}

void centreOver(QWidget *window, const QWidget *owner)
{
    if (!window || !owner)
        return;
    const QRect frame = owner->frameGeometry();
    // Integer halves: an owner frame at left 100 and 800 wide, with a window 300 wide, gives x =
    // 100 + 250 = 350.
    window->move(frame.left() + (frame.width() - window->width()) / 2,
                 frame.top() + (frame.height() - window->height()) / 2);
}

} // namespace Forms
