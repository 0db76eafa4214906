#include "platform/WaylandSeat.h"

#include <QLibrary>

#include <cstdint>
#include <cstdio>
#include <cstring>

// The few calls of the Wayland client library that list the compositor's
// globals. The library is loaded only here and only on a Wayland desktop (the
// toolkit's Wayland platform loads it anyway); its interface is stable.
struct wl_display;
struct wl_proxy;
struct wl_interface;

namespace WaylandSeat {

namespace {

using Connect = wl_display *(*)(const char *name);
using Disconnect = void (*)(wl_display *display);
using Roundtrip = int (*)(wl_display *display);
using MarshalConstructor = wl_proxy *(*)(wl_proxy *proxy, std::uint32_t opcode, const wl_interface *interface, ...);
using AddListener = int (*)(wl_proxy *proxy, void (**implementation)(void), void *data);
using DestroyProxy = void (*)(wl_proxy *proxy);

// wl_display's request that makes the registry, which lists the globals.
constexpr std::uint32_t kGetRegistry = 1;

// wl_registry's events, in the order of the protocol.
struct RegistryListener {
    void (*global)(void *data, wl_proxy *registry, std::uint32_t name, const char *interface, std::uint32_t version);
    void (*globalRemove)(void *data, wl_proxy *registry, std::uint32_t name);
};

void seeGlobal(void *data, wl_proxy *, std::uint32_t, const char *interface, std::uint32_t)
{
    if (interface && std::strcmp(interface, "wl_seat") == 0)
        *static_cast<bool *>(data) = true;
}

void seeGlobalGo(void *, wl_proxy *, std::uint32_t) {}

} // namespace

bool compositorToBeAsked(const QByteArray &platform, bool displayNamed, bool connectionHandedOver,
                         bool inputMethodChosen)
{
    if (connectionHandedOver || inputMethodChosen)
        return false;
    if (platform.isEmpty())
        return displayNamed;
    // The first platform the variable names is the one the toolkit tries.
    return platform.split(';').constFirst().trimmed().startsWith("wayland");
}

std::optional<bool> compositorOffersSeat()
{
    QLibrary library(QStringLiteral("wayland-client"), 0);
    if (!library.load())
        return std::nullopt;
    const auto connect = reinterpret_cast<Connect>(library.resolve("wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(library.resolve("wl_display_disconnect"));
    const auto roundtrip = reinterpret_cast<Roundtrip>(library.resolve("wl_display_roundtrip"));
    const auto marshal = reinterpret_cast<MarshalConstructor>(library.resolve("wl_proxy_marshal_constructor"));
    const auto addListener = reinterpret_cast<AddListener>(library.resolve("wl_proxy_add_listener"));
    const auto destroy = reinterpret_cast<DestroyProxy>(library.resolve("wl_proxy_destroy"));
    const auto *registryInterface = reinterpret_cast<const wl_interface *>(library.resolve("wl_registry_interface"));
    if (!connect || !disconnect || !roundtrip || !marshal || !addListener || !destroy || !registryInterface)
        return std::nullopt;
    wl_display *display = connect(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<bool> answer;
    bool seat = false;
    static const RegistryListener listener = {seeGlobal, seeGlobalGo};
    if (wl_proxy *registry = marshal(reinterpret_cast<wl_proxy *>(display), kGetRegistry, registryInterface, nullptr)) {
        addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener *>(&listener)), &seat);
        // The globals come in answer to the registry's making: one round
        // trip brings them all.
        if (roundtrip(display) >= 0)
            answer = seat;
        destroy(registry);
    }
    disconnect(display);
    return answer;
}

bool chooseInputMethodWithoutSeat()
{
    if (!compositorToBeAsked(qgetenv("QT_QPA_PLATFORM"), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                             !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"),
                             !qEnvironmentVariableIsEmpty("QT_IM_MODULE")))
        return false;
    if (compositorOffersSeat().value_or(true))
        return false;
    qputenv("QT_IM_MODULE", "compose");
    std::fprintf(stderr, "The desktop's input method is not used: the Wayland desktop offers no keyboard.\n");
    return true;
}

} // namespace WaylandSeat
