// Saving and restoring the window's geometry, and going to full screen and back.
#include "WindowPlace.h"

#include "Form1.h"
#include "shell/Shared.h"

#include <QAction>

namespace window_place {
namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

} // namespace

void Save(Form1& form1) {
    const QByteArray geometry = form1.saveGeometry();
    if (form1.shared.extra().value(kGeometryKey).toByteArray() != geometry)
        form1.shared.extra().setValue(kGeometryKey, geometry);
}

bool Restore(Form1& f) {
    const QByteArray geometry = f.shared.extra().value(kGeometryKey).toByteArray();
    if (geometry.isEmpty() || !f.restoreGeometry(geometry))
        return false;
    // Left in full screen, it comes back there: the menu must say so, or F11 would not leave.
    f.fullScreen->setChecked(f.windowState().testFlag(Qt::WindowFullScreen));
    return true;
}

void SetFullScreen(Form1& f, bool fullScreen) {
    f.fullScreen->setChecked(fullScreen);
    if (fullScreen == f.isFullScreen())
        return;
    f.setWindowState(fullScreen ? f.windowState() | Qt::WindowFullScreen
                                : f.windowState() & ~Qt::WindowFullScreen);
}

} // namespace window_place
