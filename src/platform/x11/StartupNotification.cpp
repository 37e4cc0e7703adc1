// Reading DESKTOP_STARTUP_ID and sending the X11 message that removes the start-up.
#include "StartupNotification.h"

#include "Atoms.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstring>

namespace startup_notification {
namespace {

// A value with blanks, quotes or backslashes is quoted, its quotes and backslashes escaped.
QByteArray quoted(const QByteArray& value) {
    if (!value.contains(' ') && !value.contains('"') && !value.contains('\\'))
        return value;
    QByteArray escaped;
    for (const char ch : value) {
        if (ch == '"' || ch == '\\')
            escaped += '\\';
        escaped += ch;
    }
    return '"' + escaped + '"';
}

} // namespace

QByteArray readId() {
    return qgetenv("DESKTOP_STARTUP_ID");
}

void end(const QByteArray& id) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || id.isEmpty())
        return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The messages name a window of the sender's own.
    const xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t begin = internAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(c, "_NET_STARTUP_INFO");

    // The text goes out 20 bytes at a time, its closing NUL included.
    const QByteArray message = "remove: ID=" + quoted(id) + '\0';
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = at == 0 ? begin : more;
        const QByteArray part = message.mid(at, 20);
        std::memcpy(event.data.data8, part.constData(), size_t(part.size()));
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(c, sender);
    xcb_flush(c);
}

} // namespace startup_notification
