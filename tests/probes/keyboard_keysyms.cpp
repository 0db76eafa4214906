// Puts keysyms on keys of the X server's keyboard that have none, as a
// person's layout has them (dead keys, say), or takes them off again:
//   keyboard_keysyms put <keysym>...    (numbers, such as 0xfe51)
//   keyboard_keysyms clear <keycode>...
// "put" writes the keycodes it took, one a line, in the keysyms' order.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool setKey(xcb_connection_t *connection, xcb_keycode_t code, xcb_keysym_t sym)
{
    xcb_generic_error_t *error = xcb_request_check(connection,
                                                   xcb_change_keyboard_mapping_checked(connection, 1, code, 1, &sym));
    std::free(error);
    return !error;
}

// The keycodes that have no keysym, the highest first.
std::vector<xcb_keycode_t> freeKeys(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    std::vector<xcb_keycode_t> codes;
    if (!mapping)
        return codes;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKey = mapping->keysyms_per_keycode;
    for (int index = count - 1; index >= 0; --index) {
        bool empty = true;
        for (int level = 0; level < perKey; ++level)
            empty = empty && syms[index * perKey + level] == 0;
        if (empty)
            codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + index));
    }
    std::free(mapping);
    return codes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "put") != 0 && std::strcmp(argv[1], "clear") != 0))
        return 2;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 2;
    }
    const bool put = std::strcmp(argv[1], "put") == 0;
    const std::vector<xcb_keycode_t> spare = put ? freeKeys(connection) : std::vector<xcb_keycode_t>();
    int status = 0;
    for (int index = 2; index < argc && status == 0; ++index) {
        const unsigned long number = std::strtoul(argv[index], nullptr, 0);
        if (!put) {
            status = setKey(connection, static_cast<xcb_keycode_t>(number), 0) ? 0 : 1;
        } else if (static_cast<std::size_t>(index - 2) >= spare.size()) {
            std::fprintf(stderr, "no free key for %s\n", argv[index]);
            status = 1;
        } else if (!setKey(connection, spare[index - 2], static_cast<xcb_keysym_t>(number))) {
            status = 1;
        } else {
            std::printf("%d\n", static_cast<int>(spare[index - 2]));
        }
    }
    std::fflush(stdout);
    xcb_disconnect(connection);
    return status;
}
