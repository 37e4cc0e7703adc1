// Grabbing a combination under every Caps Lock and Num Lock state, and catching its presses.
#include "X11Hotkeys.h"

#include "KeySymbols.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// A grab must hold whether Caps Lock or Num Lock is on: one grab for each of their states.
constexpr uint16_t kLockStates[] = {0, x11_keys::kLockMask, x11_keys::kMod2Mask,
                                    x11_keys::kLockMask | x11_keys::kMod2Mask};

} // namespace

// The root window is taken from the first screen. The filter is installed so that key events on it
// reach nativeEventFilter.
X11Hotkeys::X11Hotkeys(xcb_connection_t* connection) : c_(connection) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The filter goes first, then each held combination is ungrabbed in all four lock states. The
// flush sends those requests out before the object is gone.
X11Hotkeys::~X11Hotkeys() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Combination& combination : std::as_const(grabs_))
        ungrab(combination);
    xcb_flush(c_);
}

// The whole mapping comes in one request. The first slot holding the keysym wins, and i / perCode
// gives its keycode offset. For example, with min_keycode 8 and 4 keysyms per code, a match at i =
// 38 gives keycode 8 + 9 = 17. The result is 0 without a reply or a match.
xcb_keycode_t X11Hotkeys::keycodeOf(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, uint8_t(count)), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int perCode = map->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int i = 0; i < count * perCode && !found; ++i)
        if (syms[i] == keysym)
            found = xcb_keycode_t(setup->min_keycode + i / perCode);
    std::free(map);
    return found;
}

// The old grab of this id is always dropped first, so a refused grab leaves the id holding
// nothing. Only the sequence's first combination is grabbed.
GlobalHotkeys::Grab X11Hotkeys::grab(int id, const QKeySequence& keys) {
    release(id);
    if (keys.isEmpty())
        return Grab::Done;
    const QKeyCombination key = keys[0];
    const uint32_t keysym = x11_keys::keysymOf(key.key());
    const Combination wanted{keysym ? keycodeOf(keysym) : xcb_keycode_t(0),
                             x11_keys::maskOf(key.keyboardModifiers())};
    if (wanted.code == 0)
        return Grab::Unsupported;
    for (const Combination& held : std::as_const(grabs_))
        if (held == wanted)
            return Grab::Taken; // one of our own keys already
    // Each lock state is checked in turn. On the first refusal, the grabs already made for this
    // combination are undone, so no partial set lingers.
    for (uint16_t locks : kLockStates) {
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_grab_key_checked(c_, 1, root_, wanted.mask | locks, wanted.code,
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) { // BadAccess: another client holds it
            std::free(error);
            ungrab(wanted);
            xcb_flush(c_);
            return Grab::Taken;
        }
    }
    // The combination is stored only after all four grabs have succeeded.
    grabs_.insert(id, wanted);
    return Grab::Done;
}

void X11Hotkeys::ungrab(const Combination& combination) {
    for (uint16_t locks : kLockStates)
        xcb_ungrab_key(c_, combination.code, root_, combination.mask | locks);
}

// An id that holds nothing is ignored.
void X11Hotkeys::release(int id) {
    const auto held = grabs_.constFind(id);
    if (held == grabs_.cend())
        return;
    ungrab(*held);
    xcb_flush(c_);
    grabs_.erase(held);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || grabs_.isEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (e->event != root_)
        return false;
    // Masking drops the lock bits before comparing. For example, Ctrl with Num Lock on gives a
    // state of 4 | 16 = 20, which masks down to 4 and matches the Ctrl grab.
    const Combination pressed{e->detail, uint16_t(e->state & x11_keys::kRelevantMask)};
    for (auto it = grabs_.cbegin(); it != grabs_.cend(); ++it)
        if (it.value() == pressed) {
            // After this event is done with: the handlers show and hide windows.
            if (type == XCB_KEY_PRESS)
                QMetaObject::invokeMethod(
                    this, [this, id = it.key()] { emit this->pressed(id); }, Qt::QueuedConnection);
            // Release events of a grabbed combination are consumed as well, but only a press emits
            // pressed().
            return true;
        }
    return false;
}
