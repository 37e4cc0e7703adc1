// Titles, watching, hiding and restoring of other programs' windows through xcb and EWMH.
#include "X11Windows.h"

#include "Atoms.h"
#include "CompoundText.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QLocalSocket>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

X11Windows::X11Windows(xcb_connection_t* connection) : c_(connection) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Windows::~X11Windows() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

xcb_atom_t X11Windows::atom(const char* name) {
    // Asked once each: a round trip per use would slow every step and every restore.
    if (const auto known = atoms_.constFind(name); known != atoms_.cend())
        return *known;
    const xcb_atom_t a = internAtom(c_, name);
    if (a != XCB_ATOM_NONE)
        atoms_.insert(name, a);
    return a;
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
    const xcb_atom_t netName = atom("_NET_WM_NAME");
    // A window that has gone gives no reply. One without _NET_WM_NAME gets none: i3 would
    // show it for good, even once it is deleted again.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> net(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, netName, XCB_ATOM_ANY, 0, 0), &error));
    std::free(error);
    if (!net)
        return;
    const QByteArray utf8 = title.toUtf8();
    const xcb_atom_t type = atom("UTF8_STRING");
    for (xcb_atom_t property : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)})
        if (property != netName || net->type != XCB_ATOM_NONE)
            std::free(xcb_request_check(
                c_, xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, property, type, 8,
                                                uint32_t(utf8.size()), utf8.constData())));
    xcb_flush(c_);
}

namespace {

// One title property as it stands: its type (None when absent) and its bytes.
struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray bytes;
};

Property readProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, 1 << 16), nullptr));
    if (!r || r->type == XCB_ATOM_NONE || r->format != 8)
        return {};
    return {r->type, QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                                xcb_get_property_value_length(r.get()))};
}

} // namespace

ForeignWindows::SavedTitle X11Windows::saveTitle(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return {}; // nothing to put back: its id may name another window by then
    SavedTitle saved{title(window), {}};
    // Both properties as they are, so that a window without _NET_WM_NAME gets none back.
    QDataStream out(&saved.native, QIODevice::WriteOnly);
    for (xcb_atom_t property : {atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        const Property p = readProperty(c_, w, property);
        out << quint32(p.type) << p.bytes;
    }
    return saved;
}

void X11Windows::restoreTitle(Handle window, const SavedTitle& saved) {
    const auto w = static_cast<xcb_window_t>(window);
    if (saved.native.isEmpty() || !exists(w))
        return;
    QDataStream in(saved.native);
    for (xcb_atom_t property : {atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        quint32 type = XCB_ATOM_NONE;
        QByteArray bytes;
        in >> type >> bytes;
        if (in.status() != QDataStream::Ok)
            return setTitle(window, saved.text);
        // Steps go into _NET_WM_NAME only where it was: present now, its program set it
        // after our copy was taken, and deleting it would leave i3 showing the last step.
        const xcb_atom_t netName = atom("_NET_WM_NAME");
        if (property == netName && type == XCB_ATOM_NONE &&
            readProperty(c_, w, netName).type != XCB_ATOM_NONE) {
            type = atom("UTF8_STRING");
            bytes = saved.text.toUtf8();
        }
        xcb_void_cookie_t cookie =
            type == XCB_ATOM_NONE
                ? xcb_delete_property_checked(c_, w, property)
                : xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, property, type, 8,
                                              uint32_t(bytes.size()), bytes.constData());
        std::free(xcb_request_check(c_, cookie));
    }
}

void X11Windows::setEventMask(xcb_window_t window, uint32_t mask) {
    std::free(xcb_request_check(
        c_, xcb_change_window_attributes_checked(c_, window, XCB_CW_EVENT_MASK, &mask)));
}

QByteArray X11Windows::identity(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return {};
    QByteArray made("window");
    for (xcb_atom_t property : {xcb_atom_t(XCB_ATOM_WM_CLASS), atom("_NET_WM_PID")}) {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, property, XCB_ATOM_ANY, 0, 256), nullptr));
        made += '\0';
        if (r)
            made.append(static_cast<const char*>(xcb_get_property_value(r.get())),
                        xcb_get_property_value_length(r.get()));
    }
    return made;
}

void X11Windows::watch(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (w == XCB_WINDOW_NONE)
        return;
    if (watched_[w]++ == 0)
        setEventMask(w, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void X11Windows::unwatch(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    const auto watched = watched_.find(w);
    if (watched == watched_.end() || --*watched > 0)
        return;
    watched_.erase(watched);
    setEventMask(w, 0);
}

bool X11Windows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || watched_.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (watched_.contains(e->window) &&
            (e->atom == XCB_ATOM_WM_NAME || e->atom == atom("_NET_WM_NAME")))
            emit titleChanged(e->window);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (watched_.remove(e->window))
            emit closed(e->window);
        break;
    }
    default:
        break;
    }
    return false; // Qt ignores events of windows not its own
}

bool X11Windows::isOwn(Handle window) {
    if (window == 0)
        return false;
    for (const QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == window)
            return true;
    // Windows Qt made for itself (menus, tooltips, dialogs) carry our process id too.
    Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(
        c_,
        xcb_get_property(c_, 0, xcb_window_t(window), atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    return pid && xcb_get_property_value_length(pid.get()) == 4 &&
           *static_cast<const uint32_t*>(xcb_get_property_value(pid.get())) == uint32_t(::getpid());
}

bool X11Windows::reachesOnlyXWayland() const {
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

void X11Windows::restore(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    std::free(xcb_request_check(c_, xcb_map_window_checked(c_, w)));
    // De-iconify and activate it, as a pager asks (source 2).
    sendToWindowManager(w, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
}

void X11Windows::withdraw(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    std::free(xcb_request_check(c_, xcb_unmap_window_checked(c_, w)));
    // The window manager learns of a withdrawal from a synthetic UnmapNotify on the root.
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = root_;
    event.window = w;
    xcb_send_event(c_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c_);
}

bool X11Windows::i3Command(const QByteArray& command) {
    const Property path = readProperty(c_, root_, atom("I3_SOCKET_PATH"));
    if (path.bytes.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(path.bytes));
    if (!socket.waitForConnected(500))
        return false;
    // "i3-ipc", the length and the type (0: run a command), in the machine's byte order.
    const quint32 header[] = {quint32(command.size()), 0};
    socket.write(QByteArray("i3-ipc") +
                 QByteArray(reinterpret_cast<const char*>(header), sizeof header) + command);
    QByteArray reply;
    while (socket.waitForReadyRead(500)) {
        reply += socket.readAll();
        if (reply.contains('}'))
            break;
    }
    return reply.contains("\"success\":true");
}

bool X11Windows::stowAway(Handle window) {
    return i3Command("[id=" + QByteArray::number(quint64(window)) + "] move scratchpad");
}

void X11Windows::bringBack(Handle window) {
    i3Command("[id=" + QByteArray::number(quint64(window)) + "] scratchpad show, floating disable");
}

void X11Windows::keepOffTaskbar(Handle window, bool off) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips = {atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                             atom("_NET_WM_STATE_SKIP_PAGER")};
    // A window about to be mapped carries the state in its property; a mapped one asks.
    Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    const auto* atoms =
        current ? static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get())) : nullptr;
    const int count = current ? xcb_get_property_value_length(current.get()) / 4 : 0;
    std::vector<xcb_atom_t> next;
    std::copy_if(atoms, atoms + count, std::back_inserter(next), [&](xcb_atom_t a) {
        return std::find(skips.begin(), skips.end(), a) == skips.end();
    });
    if (off)
        next.insert(next.end(), skips.begin(), skips.end());
    std::free(xcb_request_check(
        c_, xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                                        uint32_t(next.size()), next.data())));
    sendToWindowManager(w, state, {off ? 1u : 0u /* add or remove */, skips[0], skips[1]});
}

void X11Windows::makeBystander(Handle window) {
    const auto w = static_cast<xcb_window_t>(window);
    if (!exists(w))
        return;
    // A utility window floats on every window manager (i3 included) without a taskbar entry.
    const xcb_atom_t utility = atom("_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &utility);
    // No WM_TRANSIENT_FOR: KWin minimises a transient with the window it belongs to.
    xcb_delete_property(c_, w, XCB_ATOM_WM_TRANSIENT_FOR);
    // Input hint off and no WM_TAKE_FOCUS: the "no input" model, which window managers
    // (awesome among them) do not focus on a click; with WM_TAKE_FOCUS they would. i3 does
    // the opposite: it gives a no-input window the keyboard, and only asks the others.
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, protocols, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (current && readProperty(c_, root_, atom("I3_SOCKET_PATH")).bytes.isEmpty()) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        const int count = xcb_get_property_value_length(current.get()) / 4;
        std::vector<xcb_atom_t> kept;
        std::remove_copy(atoms, atoms + count, std::back_inserter(kept), atom("WM_TAKE_FOCUS"));
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32,
                            uint32_t(kept.size()), kept.data());
    }
    xcb_flush(c_);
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
