// Asks the window manager to keep a window of the X display above the others
// (as a person does with a small tool's "Always on top"), and waits until the
// window manager says it does:
//   window_above <window id>
// Ends with 0 once the window is kept above, 1 when the window manager never
// said so within a minute, 2 on bad arguments or without a display.
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

bool keptAbove(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t above)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            found = found || atoms[i] == above;
    }
    std::free(reply);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    char *end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (!end || *end || !id)
        return 2;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 2;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const auto window = static_cast<xcb_window_t>(id);
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = atom(connection, "_NET_WM_STATE_ABOVE");
    // The window manager's answer is a change of the window's state.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &propertyChanges);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = above;
    message.data.data32[3] = 2; // asked for by a person's tool
    xcb_send_event(connection, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // The state is read again at each change of the window's properties,
    // under a ceiling.
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool done = keptAbove(connection, window, state, above);
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!done && std::chrono::steady_clock::now() < ceiling) {
        // Changes already read (along with a reply) are not waited for.
        bool changed = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            changed = true;
            std::free(event);
        }
        if (!changed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(ceiling
                                                                                    - std::chrono::steady_clock::now());
            if (::poll(&display, 1, int(left.count()) + 1) < 0)
                break;
            continue;
        }
        done = keptAbove(connection, window, state, above);
    }
    xcb_disconnect(connection);
    return done ? 0 : 1;
}
