// Time from a boss-key press to every touched title restored and the bar unmapped, on a
// live X display where safe reading runs. The key goes in through XTEST, as a user's does.
//   boss_key_latency BAR TARGET OWN_TITLE [ROUNDS]
// BAR is the reader's bar, TARGET the window showing the steps, OWN_TITLE its own title.
// Each round hides (measured) and brings back (not measured) with Ctrl+Alt+Z.
#include "XcbBench.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* c;

// The title as the window manager would show it: _NET_WM_NAME, else WM_NAME.
std::string title(xcb_window_t w) {
    for (xcb_atom_t property : {xcb_bench::atom(c, "_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, 4096), nullptr);
        if (r && r->type != XCB_ATOM_NONE) {
            std::string t(static_cast<const char*>(xcb_get_property_value(r)),
                          xcb_get_property_value_length(r));
            std::free(r);
            return t;
        }
        std::free(r);
    }
    return {};
}

bool mapped(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool viewable = r && r->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(r);
    return viewable;
}

void pressBossKey() {
    xcb_bench::pressChord(c,
                          {xcb_bench::keycode(c, 0xffe3 /* Control_L */),
                           xcb_bench::keycode(c, 0xffe9 /* Alt_L */), xcb_bench::keycode(c, 'z')});
}

// Waits, reading events as they come, until `done` holds; false after five seconds.
template <typename Done> bool waitFor(Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        if (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
        else
            xcb_flush(c);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t bar = std::strtoul(argv[1], nullptr, 0);
    const xcb_window_t target = std::strtoul(argv[2], nullptr, 0);
    const std::string own = argv[3];
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 20;

    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        if (!waitFor([&] { return mapped(bar) && title(target) != own; })) {
            std::fprintf(stderr, "round %d: reading is not shown\n", i);
            return 1;
        }
        const auto start = Clock::now();
        pressBossKey();
        if (!waitFor([&] { return !mapped(bar) && title(target) == own; })) {
            std::fprintf(stderr, "round %d: the boss key did not hide everything\n", i);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        pressBossKey(); // back, for the next round
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "boss key to titles back and bar unmapped: median %.1f ms, max %.1f ms (%d rounds)\n",
        ms[ms.size() / 2], ms.back(), rounds);
    return 0;
}
