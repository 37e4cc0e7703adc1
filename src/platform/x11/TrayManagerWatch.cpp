// Finding the notification area's manager window and waiting for its DestroyNotify.
#include "TrayManagerWatch.h"

#include "Atoms.h"

#include <QCoreApplication>

TrayManagerWatch::TrayManagerWatch(xcb_connection_t* connection, QObject* parent)
    : QObject(parent), c_(connection) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayManagerWatch::~TrayManagerWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TrayManagerWatch::watch() {
    const xcb_atom_t selection = internAtom(c_, "_NET_SYSTEM_TRAY_S0");
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr));
    manager_ = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    if (manager_ == XCB_WINDOW_NONE)
        return false;
    // Our own mask on a stranger's window: its owner's masks stay as they are.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (Reply<xcb_generic_error_t> error(xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, manager_, XCB_CW_EVENT_MASK, &mask)));
        error) {
        manager_ = XCB_WINDOW_NONE; // it went between the two requests
        return false;
    }
    return true;
}

void TrayManagerWatch::stop() {
    manager_ = XCB_WINDOW_NONE;
}

bool TrayManagerWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (manager_ == XCB_WINDOW_NONE || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == manager_) {
        manager_ = XCB_WINDOW_NONE;
        emit gone();
    }
    return false; // Qt keeps its own watch on the area as well
}
