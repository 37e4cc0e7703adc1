#include "../Platform.h"

#include "QtDialogs.h"
#include "QtTray.h"
#include "platform/x11/X11Windows.h"

#include <QGuiApplication>

namespace {

// Other programs' windows are reachable on X11 only; elsewhere every handle names none.
std::unique_ptr<ForeignWindows> foreignWindows() {
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t* connection = x11->connection())
            return std::make_unique<X11Windows>(connection);
    return std::make_unique<NoForeignWindows>();
}

} // namespace

// The one place where the desktop's implementations are chosen.
NativePlatform::NativePlatform()
    : dialogs_(std::make_unique<QtDialogs>()), tray_(std::make_unique<QtTray>()),
      windows_(foreignWindows()), platform_{*dialogs_, *tray_, *windows_} {}

NativePlatform::~NativePlatform() = default;
