#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <thread>

namespace FontConfigWarmUp {

namespace {

std::once_flag g_started;
// Set once the worker has read the configuration; shared with the worker, so
// a program that ends first leaves the worker nothing freed under it.
std::shared_future<bool> g_loaded;

} // namespace

void start()
{
    std::call_once(g_started, [] {
        auto loaded = std::make_shared<std::promise<bool>>();
        g_loaded = loaded->get_future().share();
        // fontconfig keeps one configuration for all threads: a reader that
        // comes before this one has finished reads it too, and one of the two
        // is kept.
        std::thread([loaded] { loaded->set_value(FcInit() == FcTrue); }).detach();
    });
}

bool waitUntilLoaded()
{
    if (!g_loaded.valid())
        return FcConfigGetCurrent() != nullptr;
    return g_loaded.get();
}

} // namespace FontConfigWarmUp
