// Picking this desktop's dialogs, tray, window access, hotkeys and session end at start-up.
#include "../Platform.h"

#include "KeychainSecrets.h"
#include "LinuxDesktop.h"
#include "platform/x11/X11Hotkeys.h"
#include "platform/x11/X11Windows.h"
#include "QtDialogs.h"
#include "QtSpeaker.h"
#include "QtTray.h"
#include "TerminationSignals.h"

#include <QGuiApplication>

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Other programs' windows are reachable on X11 only; elsewhere every handle names none.
std::unique_ptr<ForeignWindows> foreignWindows() {
    if (xcb_connection_t* connection = x11Connection())
        return std::make_unique<X11Windows>(connection);
    return std::make_unique<NoForeignWindows>();
}

// Keys that work whatever window is in front: an X11 root-window grab, or none.
std::unique_ptr<GlobalHotkeys> globalHotkeys() {
    if (xcb_connection_t* connection = x11Connection())
        return std::make_unique<X11Hotkeys>(connection);
    return std::make_unique<NoGlobalHotkeys>();
}

} // namespace

// The one place where the desktop's implementations are chosen.
NativePlatform::NativePlatform()
    : dialogs_(std::make_unique<QtDialogs>()), tray_(std::make_unique<QtTray>(x11Connection())),
      windows_(foreignWindows()), desktop_(std::make_unique<LinuxDesktop>(x11Connection())),
      sessionEnd_(std::make_unique<TerminationSignals>()),
      hotkeys_(globalHotkeys()), speaker_(std::make_unique<QtSpeaker>()),
      secrets_(std::make_unique<KeychainSecrets>()),
      platform_{*dialogs_,    *tray_,    *windows_, *desktop_,
                *sessionEnd_, *hotkeys_, *speaker_, *secrets_} {}

NativePlatform::~NativePlatform() = default;
