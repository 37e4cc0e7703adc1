// Process start to a window's first paint, told by the X server itself, for bench/start_up:
//   first_paint CAPTION IMAGE.ppm -- PROGRAM [ARGUMENTS...]
//       starts PROGRAM and waits until its top-level window titled CAPTION is mapped and
//       painted; prints "MILLISECONDS CPU_MILLISECONDS PID WINDOW" (the wall time since the
//       start, the processor time the program had used by then, in clock ticks) and leaves
//       the program running. Painted: the
//       DAMAGE extension says the window was drawn to, and its picture holds no pixel of the
//       root's colour (set here to one no program draws) and more than one colour (not just
//       a background), so a window mapped before it draws its content does not count.
//   first_paint --grab WINDOW IMAGE.ppm      the window's picture now
//   first_paint --differ A.ppm B.ppm        prints how many pixels differ, and of how many
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// watch paints the root in this colour, and painted() rejects any picture holding even one such
// pixel, so a window whose area still shows the root through does not count as drawn.
constexpr uint32_t kRootColour = 0xff00ff; // magenta: a colour no window of the run shows
// How long watch waits for the painted window, two minutes, before it gives up with status 1.
constexpr int kTimeoutMs = 120000;

// A window's picture row by row, width times height pixels, whether grabbed from the server or
// read back from a PPM file.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB
};

// Holds a reply the xcb calls allocated and frees it with std::free on every return path; a null
// reply is held too and simply never freed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// Asks the window's geometry, then its whole image with all planes; gives nothing when either
// request fails or the data is shorter than four bytes per pixel, so an 800x600 window must bring
// at least 1,920,000 bytes.
std::optional<Picture> grab(xcb_connection_t* x, xcb_window_t window) {
    const auto geometry = own(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto image =
        own(xcb_get_image_reply(x,
                                xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr));
    // 24-bit depth in 32-bit pixels, as Xvfb's -screen WxHx24 gives.
    if (!image ||
        xcb_get_image_data_length(image.get()) < int(geometry->width) * int(geometry->height) * 4)
        return std::nullopt;
    Picture picture{geometry->width, geometry->height, {}};
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    picture.pixels.assign(data, data + size_t(picture.width) * size_t(picture.height));
    // Drops the top byte so each pixel compares as 0xRRGGBB against kRootColour and writes
    // straight out as PPM.
    for (uint32_t& pixel : picture.pixels)
        pixel &= 0xffffff;
    return picture;
}

// The processor time a process has used, all its threads included.
double cpuMilliseconds(pid_t pid) {
    // Reads /proc/PID/stat whole; the fields are counted from the last ')' on, where field 3 (the
    // state) begins, and fields 14 and 15 add up to ticks, so 150 ticks at 100 ticks a second give
    // 1500 ms. An unreadable file gives 0.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(')'); // the command name may hold blanks
    if (end == std::string::npos)
        return 0;
    // end + 2 skips the ')' and the blank after it.
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) // utime, stime
            ticks += std::stod(field);
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// False at the first root-coloured pixel; otherwise true only when some pixel differs from the
// first, so an empty or one-colour picture never counts.
bool painted(const Picture& picture) {
    bool twoColours = false;
    for (const uint32_t pixel : picture.pixels) {
        if (pixel == kRootColour)
            return false;
        twoColours = twoColours || pixel != picture.pixels.front();
    }
    return twoColours;
}

// Reads only _NET_WM_NAME as UTF8_STRING, up to 1024 four-byte units, with no WM_NAME fallback; no
// reply or another type gives an empty title, which matches no caption but an empty one.
std::string title(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netWmName, xcb_atom_t utf8) {
    const auto reply = own(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, netWmName, utf8, 0, 1024), nullptr));
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

// Only VIEWABLE counts: a window that is mapped while an ancestor is not still fails.
bool viewable(xcb_connection_t* x, xcb_window_t window) {
    const auto attributes =
        own(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// XCB_ATOM_NONE when the request fails.
xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    const auto reply = own(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Binary PPM: the P6 header, then three bytes per pixel, red first; false when the stream failed
// anywhere along the way.
bool writePicture(const Picture& picture, const char* path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (const uint32_t pixel : picture.pixels) {
        const char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
        out.write(rgb, 3);
    }
    return bool(out);
}

// Accepts only P6 with a maximum of 255; nothing when the file ends before every pixel is read.
std::optional<Picture> readPicture(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    // Eats the single blank after the maximum, before the binary pixels begin.
    in.get();
    if (!in || magic != "P6" || maximum != 255)
        return std::nullopt;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    for (uint32_t& pixel : picture.pixels) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        pixel = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    }
    return in ? std::optional(picture) : std::nullopt;
}

// Exits 2 when either file cannot be read, else 0 with "DIFFERING TOTAL" printed.
int differ(const char* a, const char* b) {
    const auto first = readPicture(a), second = readPicture(b);
    if (!first || !second)
        return 2;
    if (first->width != second->width || first->height != second->height) {
        // Pictures of different sizes are reported as differing in every pixel of the first.
        std::printf("%zu %zu\n", first->pixels.size(), first->pixels.size());
        return 0;
    }
    size_t count = 0;
    for (size_t i = 0; i < first->pixels.size(); ++i)
        count += first->pixels[i] != second->pixels[i];
    std::printf("%zu %zu\n", count, first->pixels.size());
    return 0;
}

// Sets up everything before the fork: the root's colour, CreateNotify events for new top-levels,
// and the DAMAGE extension, flushed so the server has it all before the program can map anything.
int watch(xcb_connection_t* x, const std::string& caption, const char* imagePath, char** program) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t root = screen->root;
    const uint32_t background[] = {kRootColour};
    xcb_change_window_attributes(x, root, XCB_CW_BACK_PIXEL, background);
    // A zero width and height clear the whole root, so its new colour shows at once.
    xcb_clear_area(x, 0, root, 0, 0, 0, 0);
    const uint32_t rootEvents[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, rootEvents);
    const auto damageVersion = own(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damageVersion || !damage || !damage->present) {
        std::fprintf(stderr, "first_paint: the X server has no DAMAGE extension\n");
        return 2;
    }
    const xcb_atom_t netWmName = atom(x, "_NET_WM_NAME"), utf8 = atom(x, "UTF8_STRING");
    xcb_flush(x);

    // The clock starts before the fork, so process creation is part of the figure.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output goes to standard error, leaving this tool's figures line alone
        // on standard output.
        dup2(STDERR_FILENO, STDOUT_FILENO); // the figures alone on standard output
        execvp(program[0], program);
        std::perror(program[0]);
        // _exit leaves the parent's stdio buffers and exit handlers untouched in the failed child.
        _exit(127);
    }
    // Only top-levels created after the start are known, so a window already on screen with the
    // same title never counts.
    std::set<xcb_window_t> windows;
    // The cheap tests come first; the image is grabbed only for a known, viewable window with the
    // caption, and success means the figures are printed and the picture written.
    const auto check = [&](xcb_window_t window) {
        if (!windows.count(window) || !viewable(x, window) ||
            title(x, window, netWmName, utf8) != caption)
            return false;
        const std::optional<Picture> picture = grab(x, window);
        if (!picture || !painted(*picture))
            return false;
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%.0f %.0f %d %u\n", ms, cpuMilliseconds(pid), int(pid), unsigned(window));
        return writePicture(*picture, imagePath);
    };
    // With no event queued, waits up to 100 ms on the connection, so the deadline is looked at
    // again at least that often.
    pollfd events{xcb_get_file_descriptor(x), POLLIN, 0};
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kTimeoutMs)) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x))
                return 2;
            poll(&events, 1, 100);
            continue;
        }
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // Clearing the top bit gives the same type for events sent by another client.
        const uint8_t type = event->response_type & 0x7f;
        xcb_window_t window = XCB_NONE;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent != root)
                continue;
            window = created->window;
            windows.insert(window);
            // Structure and property events on the new window bring its MapNotify and title
            // changes; the damage object reports each drawn rectangle as its own event.
            const uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                     XCB_EVENT_MASK_PROPERTY_CHANGE};
            xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, mask);
            xcb_damage_create(x, xcb_generate_id(x), window,
                              XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        } else if (type == XCB_MAP_NOTIFY) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        } else if (type == XCB_PROPERTY_NOTIFY) {
            window = reinterpret_cast<xcb_property_notify_event_t*>(event)->window;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            window = reinterpret_cast<xcb_damage_notify_event_t*>(event)->drawable;
        }
        // Mapping, title and drawing can come in any order, so each event naming a window checks
        // it again.
        if (window != XCB_NONE && check(window))
            return 0;
    }
    std::fprintf(stderr, "first_paint: no painted window titled \"%s\"\n", caption.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--differ") == 0)
        return differ(argv[2], argv[3]);
    const bool grabbing = argc == 4 && std::strcmp(argv[1], "--grab") == 0;
    // The watch form needs "--" as the third argument and a program after it.
    if (!grabbing && (argc < 5 || std::strcmp(argv[3], "--") != 0)) {
        std::fprintf(stderr, "usage: first_paint CAPTION IMAGE.ppm -- PROGRAM [ARGUMENTS...]\n"
                             "       first_paint --grab WINDOW IMAGE.ppm\n"
                             "       first_paint --differ A.ppm B.ppm\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 2;
    // The started program must not inherit the X connection.
    fcntl(xcb_get_file_descriptor(x), F_SETFD, FD_CLOEXEC); // not the started program's
    if (grabbing) {
        // The window is read in decimal only.
        const auto picture = grab(x, xcb_window_t(std::strtoul(argv[2], nullptr, 10)));
        return picture && writePicture(*picture, argv[3]) ? 0 : 1;
    }
    // argv + 4 is the program and its arguments, ended by the null argv[argc], as execvp wants.
    return watch(x, argv[1], argv[2], argv + 4);
}
