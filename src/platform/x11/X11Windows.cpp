#include "X11Windows.h"

#include "CompoundText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

X11Windows::X11Windows(xcb_connection_t* connection) : c_(connection) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

xcb_atom_t X11Windows::atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool X11Windows::exists(xcb_window_t window) {
    if (window == XCB_WINDOW_NONE)
        return false;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), &error));
    std::free(error);
    return r != nullptr;
}

// The window manager's frame holds the client window, the one with WM_STATE.
xcb_window_t X11Windows::clientOf(xcb_window_t window, int depth) {
    const xcb_atom_t wmState = atom("WM_STATE");
    Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, wmState, XCB_ATOM_ANY, 0, 0), nullptr));
    if (state && state->type != XCB_ATOM_NONE)
        return window;
    if (depth == 0)
        return XCB_WINDOW_NONE;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
        if (const xcb_window_t client = clientOf(children[i], depth - 1))
            return client;
    return XCB_WINDOW_NONE;
}

ForeignWindows::Handle X11Windows::activeWindow() {
    Reply<xcb_get_property_reply_t> active(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // An EWMH window manager names the active client; None means the desktop is in front.
    if (active && xcb_get_property_value_length(active.get()) == 4)
        return *static_cast<xcb_window_t*>(xcb_get_property_value(active.get()));
    // Without an EWMH window manager: the focus window, walked up to its top-level client.
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == root_) // the desktop itself: no window to write into
        return 0;
    xcb_window_t w = focus->focus;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE)
            break;
        w = tree->parent;
    }
    const xcb_window_t client = clientOf(w, 3);
    return client != XCB_WINDOW_NONE ? client : w;
}

QString X11Windows::title(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return {};
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    auto read = [&](xcb_atom_t property) {
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, property, XCB_ATOM_ANY, 0, 1 << 16), nullptr));
    };
    auto bytesOf = [](const xcb_get_property_reply_t* r) {
        return QByteArray(static_cast<const char*>(xcb_get_property_value(r)),
                          xcb_get_property_value_length(r));
    };
    if (auto net = read(atom("_NET_WM_NAME")); net && net->type == utf8)
        return QString::fromUtf8(bytesOf(net.get()));
    auto name = read(XCB_ATOM_WM_NAME);
    if (!name || name->type == XCB_ATOM_NONE)
        return {};
    const QByteArray bytes = bytesOf(name.get());
    if (name->type == utf8)
        return QString::fromUtf8(bytes);
    if (name->type == atom("COMPOUND_TEXT"))
        return decodeCompoundText(bytes);
    return QString::fromLatin1(bytes);
}

void X11Windows::setTitle(Handle window, const QString& title) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    const QByteArray utf8 = title.toUtf8();
    const xcb_atom_t type = atom("UTF8_STRING");
    for (xcb_atom_t property : {atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)})
        std::free(xcb_request_check(
            c_, xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, property, type, 8,
                                            uint32_t(utf8.size()), utf8.constData())));
    xcb_flush(c_);
}

void X11Windows::restore(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    std::free(xcb_request_check(c_, xcb_map_window_checked(c_, w)));
    // De-iconify and activate it, as a pager asks (source 2).
    sendToWindowManager(w, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
}

void X11Windows::keepOffTaskbar(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    // A window about to be mapped carries the state in its property; a mapped one asks.
    Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    const auto* atoms =
        current ? static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get())) : nullptr;
    const int count = current ? xcb_get_property_value_length(current.get()) / 4 : 0;
    if (std::find(atoms, atoms + count, skip) == atoms + count)
        std::free(
            xcb_request_check(c_, xcb_change_property_checked(c_, XCB_PROP_MODE_APPEND, w, state,
                                                              XCB_ATOM_ATOM, 32, 1, &skip)));
    sendToWindowManager(w, state, {1 /* add */, skip, 0});
}

void X11Windows::sendToWindowManager(xcb_window_t window, xcb_atom_t type,
                                     std::array<uint32_t, 3> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c_);
}
