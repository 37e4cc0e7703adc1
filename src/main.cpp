#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "reader/Form1.h"
#include "shell/Lifecycle.h"
#include "shell/Program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Other programs' title bars are X11 windows: on a Wayland session take XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the reader may be hidden in the notification area

    NativePlatform native;
    Program program(native.get(), program_folder::choose(QCoreApplication::applicationDirPath()));
    QObject::connect(&program.form1(), &Form1::unloaded, &app, &QCoreApplication::quit);
    lifecycle::Load(program, lifecycle::commandLineText(app.arguments().mid(1)));
    return app.exec();
}
