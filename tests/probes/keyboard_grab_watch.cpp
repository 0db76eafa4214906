// Asks the X server for the keyboard every 10 ms (a grab on the root window,
// let go at once) until a file shows, and tells each refusal:
//   keyboard_grab_watch <stop file>
// Writes "watching" once it runs, "refused <status>" for each grab the server
// refused (another program held the keyboard), and "done <tries>" at the end.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::printf("watching\n");
    std::fflush(stdout);
    long tries = 0;
    while (!std::filesystem::exists(argv[1])) {
        ++tries;
        const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME,
                                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(connection, cookie, nullptr);
        if (!reply) {
            std::printf("lost the display\n");
            std::fflush(stdout);
            xcb_disconnect(connection);
            return 1;
        }
        if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            xcb_flush(connection);
        } else {
            std::printf("refused %d\n", static_cast<int>(reply->status));
            std::fflush(stdout);
        }
        std::free(reply);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("done %ld\n", tries);
    std::fflush(stdout);
    xcb_disconnect(connection);
    return 0;
}
