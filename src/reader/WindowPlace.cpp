#include "WindowPlace.h"

#include "Form1.h"
#include "shell/Program.h"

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
    return !geometry.isEmpty() && program.form1().restoreGeometry(geometry);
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
