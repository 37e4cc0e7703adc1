#include "../Platform.h"

#include "QtDialogs.h"
#include "QtTray.h"

// The one place where the desktop's implementations are chosen.
NativePlatform::NativePlatform()
    : dialogs_(std::make_unique<QtDialogs>()), tray_(std::make_unique<QtTray>()),
      windows_(std::make_unique<NoForeignWindows>()), platform_{*dialogs_, *tray_, *windows_} {}

NativePlatform::~NativePlatform() = default;
