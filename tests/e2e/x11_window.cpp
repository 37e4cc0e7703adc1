// A plain X11 window of another program, for the end-to-end tests: it prints its id, shows a
// title and does nothing else until it is killed.
//   x11_window TITLE [--wm-name-only]
// With --wm-name-only the title is set as WM_NAME (STRING) alone, as older programs do.
//   x11_window --wait-for-owner SELECTION
// waits up to ten seconds for a program to own the selection (a notification area owns
// _NET_SYSTEM_TRAY_S0) and ends with 0 once one does.
//   x11_window --startup-messages
// prints each start-up notification message sent to the root window, one a line, until killed.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

int waitForOwner(xcb_connection_t* c, const char* selection) {
    const xcb_atom_t a = atom(c, selection);
    for (int i = 0; i < 100; ++i) {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
        const bool owned = r && r->owner != XCB_NONE;
        std::free(r);
        if (owned)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
}

int showWindow(xcb_connection_t* c, const std::string& title, bool wmNameOnly) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 100, 100, 400, 200, 1,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    if (wmNameOnly) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            title.size(), title.data());
    } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_NAME"),
                            atom(c, "UTF8_STRING"), 8, title.size(), title.data());
    }
    xcb_map_window(c, w);
    xcb_flush(c);
    std::printf("%u\n", w); // the test finds the window by this id
    std::fflush(stdout);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c))
        std::free(e);
    return 0;
}

// Messages come in pieces of 20 bytes, the first typed _NET_STARTUP_INFO_BEGIN, and end at
// a NUL; pieces of several senders are told apart by the window they name.
int printStartupMessages(xcb_connection_t* c) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, mask);
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    xcb_flush(c);
    std::printf("listening\n");
    std::fflush(stdout);
    std::map<xcb_window_t, std::string> pending;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            if (m->type == begin || m->type == more) {
                std::string& text = pending[m->window];
                if (m->type == begin)
                    text.clear();
                const char* data = reinterpret_cast<const char*>(m->data.data8);
                const size_t length = strnlen(data, 20);
                text.append(data, length);
                if (length < 20) {
                    std::printf("%s\n", text.c_str());
                    std::fflush(stdout);
                    pending.erase(m->window);
                }
            }
        }
        std::free(e);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    if (std::strcmp(argv[1], "--startup-messages") == 0)
        return printStartupMessages(c);
    if (std::strcmp(argv[1], "--wait-for-owner") == 0)
        return argc > 2 ? waitForOwner(c, argv[2]) : 2;
    return showWindow(c, argv[1], argc > 2 && std::strcmp(argv[2], "--wm-name-only") == 0);
}
