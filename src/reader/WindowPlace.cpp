// Saving and restoring the window's geometry, and going to full screen and back.
#include "WindowPlace.h"

#include "app/Program.h"
#include "Form1.h"

#include <QAction>

namespace window_place {
namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

} // namespace

void Save(Program& program) {
    const QByteArray geometry = program.form1().saveGeometry();
    if (program.extra().value(kGeometryKey).toByteArray() != geometry)
        program.extra().setValue(kGeometryKey, geometry);
}

bool Restore(Program& program) {
    const QByteArray geometry = program.extra().value(kGeometryKey).toByteArray();
    Form1& f = program.form1();
    if (geometry.isEmpty() || !f.restoreGeometry(geometry))
        return false;
    // Left in full screen, it comes back there: the menu must say so, or F11 would not leave.
    f.fullScreen->setChecked(f.windowState().testFlag(Qt::WindowFullScreen));
    return true;
}

void SetFullScreen(Program& program, bool fullScreen) {
    Form1& f = program.form1();
    f.fullScreen->setChecked(fullScreen);
    if (fullScreen == f.isFullScreen())
        return;
    f.setWindowState(fullScreen ? f.windowState() | Qt::WindowFullScreen
                                : f.windowState() & ~Qt::WindowFullScreen);
}

} // namespace window_place
