// Records what a window shows, picture by picture as it changes, for bench/compare.
//   window_frames --pid PID DIR         waits for the first managed window of process PID
//   window_frames --window ID DIR [KEY] records window ID, pressing KEY (e.g. ctrl+End) first
// Writes DIR/window (the window's id), then DIR/N.pgm (grey) for each picture that differs from
// the last one kept by more than a caret, and a line "N MS" in DIR/index for each (MS: epoch
// milliseconds, as `date +%s%N` counts); a pressed key is the line "key MS". Runs until killed
// or the window goes. X tells each change (DAMAGE on the root), so nothing is polled.
#include "XcbBench.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_connection_t* c;
xcb_window_t root;

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<uint32_t> cardinals(xcb_window_t w, xcb_atom_t property) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, 65536), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return values;
}

bool viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool shown = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return shown;
}

// The first window the window manager lists for the process that is shown.
xcb_window_t managedWindowOf(uint32_t pid) {
    const xcb_atom_t wmPid = xcb_bench::atom(c, "_NET_WM_PID");
    for (xcb_window_t w : cardinals(root, xcb_bench::atom(c, "_NET_CLIENT_LIST"))) {
        const std::vector<uint32_t> owner = cardinals(w, wmPid);
        if (!owner.empty() && owner[0] == pid && viewable(w))
            return w;
    }
    return XCB_WINDOW_NONE;
}

xcb_window_t waitForWindowOf(uint32_t pid) {
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    for (;;) {
        if (const xcb_window_t w = managedWindowOf(pid))
            return w;
        xcb_generic_event_t* e = xcb_wait_for_event(c);
        if (!e)
            return XCB_WINDOW_NONE;
        std::free(e);
    }
}

// Presses a chord such as "ctrl+End" through XTEST, as a user's keyboard does.
bool pressChord(const std::string& chord) {
    static const struct { const char* name; xcb_keysym_t sym; } names[] = {
        {"ctrl", 0xffe3}, {"shift", 0xffe1}, {"alt", 0xffe9}, {"End", 0xff57},
        {"Home", 0xff50}, {"Next", 0xff56},  {"Prior", 0xff55}};
    std::vector<xcb_keycode_t> keys;
    size_t from = 0;
    while (from <= chord.size()) {
        const size_t plus = chord.find('+', from);
        const std::string part = chord.substr(from, plus - from);
        xcb_keycode_t k = 0;
        for (const auto& n : names)
            if (part == n.name)
                k = xcb_bench::keycode(c, n.sym);
        if (!k)
            return false;
        keys.push_back(k);
        if (plus == std::string::npos)
            break;
        from = plus + 1;
    }
    xcb_bench::pressChord(c, keys);
    return true;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
};

// The window's picture as shown on the screen, children included; empty once it is gone.
Picture grab(xcb_window_t w) {
    Picture p;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return p;
    const int width = g->width, height = g->height;
    std::free(g);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u), nullptr);
    if (!image || xcb_get_image_data_length(image) < width * height * 4) {
        std::free(image);
        return p;
    }
    const uint8_t* bgrx = xcb_get_image_data(image);
    p.width = width;
    p.height = height;
    p.grey.resize(size_t(width) * height);
    for (size_t i = 0; i < p.grey.size(); ++i)
        p.grey[i] = uint8_t((bgrx[4 * i] * 29 + bgrx[4 * i + 1] * 150 + bgrx[4 * i + 2] * 77) >> 8);
    std::free(image);
    return p;
}

// A blinking caret changes a few dozen pixels; a page, a scroll bar or a message far more.
bool differs(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height)
        return true;
    int changed = 0;
    for (size_t i = 0; i < a.grey.size(); ++i)
        if (a.grey[i] != b.grey[i] && ++changed > 80)
            return true;
    return false;
}

void save(const Picture& p, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << p.width << ' ' << p.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(p.grey.data()), std::streamsize(p.grey.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "--pid") && std::strcmp(argv[1], "--window"))) {
        std::fprintf(stderr, "usage: window_frames --pid PID DIR | --window ID DIR [KEY]\n");
        return 2;
    }
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr);
    if (!version) {
        std::fprintf(stderr, "window_frames: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(version);
    const uint8_t damageEvent = xcb_get_extension_data(c, &xcb_damage_id)->first_event;

    const std::string dir = argv[3];
    const xcb_window_t window = std::strcmp(argv[1], "--pid") == 0
                                    ? waitForWindowOf(std::strtoul(argv[2], nullptr, 0))
                                    : std::strtoul(argv[2], nullptr, 0);
    if (!window)
        return 1;
    std::ofstream(dir + "/window") << window << '\n';
    std::ofstream index(dir + "/index");

    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    int n = 0;
    Picture kept;
    const auto keep = [&](Picture p, long long at) {
        save(p, dir + "/" + std::to_string(n) + ".pgm");
        index << n++ << ' ' << at << std::endl;
        kept = std::move(p);
    };
    long long grabbed = nowMs();
    keep(grab(window), grabbed); // the picture before the key, or the first one
    if (kept.grey.empty())
        return 1;
    const bool pressed = argc > 4;
    if (pressed) {
        if (!pressChord(argv[4])) {
            std::fprintf(stderr, "window_frames: unknown key %s\n", argv[4]);
            return 2;
        }
        index << "key " << nowMs() << std::endl;
    }
    for (;;) {
        xcb_generic_event_t* e;
        do { // wait for the next drawing, and take all that came meanwhile at once
            e = xcb_wait_for_event(c);
            if (!e)
                return 0;
            const bool drawn = (e->response_type & 0x7f) == damageEvent + XCB_DAMAGE_NOTIFY;
            std::free(e);
            if (drawn)
                break;
        } while (true);
        while ((e = xcb_poll_for_event(c)))
            std::free(e);
        // While a window opens, a picture at most every 30 ms, so a progress bar redrawn
        // without pause does not have its editor's processor taken by the pictures.
        if (!pressed && nowMs() - grabbed < 30)
            std::this_thread::sleep_for(std::chrono::milliseconds(30 - (nowMs() - grabbed)));
        xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE); // what is drawn from here on tells again
        const long long at = nowMs();
        grabbed = at;
        Picture now = grab(window);
        if (now.grey.empty())
            return 0;
        if (differs(now, kept))
            keep(std::move(now), at);
    }
}
