// The program's start: the display, one reader per settings folder, then the event loop.
#include "app/Lifecycle.h"
#include "app/Program.h"
#include "platform/FileNames.h"
#include "platform/linux/QtChinese.h"
#include "platform/Memory.h"
#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/x11/StartupNotification.h"
#include "reader/Form1.h"

#include <QApplication>

#include <utility>

int main(int argc, char* argv[]) {
    memory::giveBackLargeBlocks();
    // Other programs' title bars are X11 windows: on a Wayland session take XWayland; where
    // there is no X display at all, Wayland itself (the text bar needs no X).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");

    const QByteArray startupId = startup_notification::readId(); // Qt takes it away
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the reader may be hidden in the notification area
    qt_chinese::install(app);

    const program_folder::Folders folders =
        program_folder::choose(QCoreApplication::applicationDirPath());
    QStringList arguments; // read as file names are, so that a GBK name opens
    for (int i = 1; i < argc; ++i)
        arguments.append(file_names::decode(argv[i]));
    const QString commandLine = lifecycle::commandLineText(arguments);
    SingleInstance instance(folders.settings);
    if (!instance.claim(lifecycle::commandLineDocument(commandLine))) {
        startup_notification::end(startupId); // the launcher's busy cursor stops here
        return 0; // the running reader took the document
    }

    // The book's start is read on another thread while the windows are made.
    lifecycle::ReadAhead ahead =
        lifecycle::readAhead(lifecycle::commandLineDocument(commandLine), folders.settings);
    NativePlatform native;
    Program program(native.get(), folders);
    // exit(), not quit(): a Quit event is the session manager's, which means ending().
    QObject::connect(&program.form1(), &Form1::unloaded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&instance, &SingleInstance::received, &program.form1(),
                     &Form1::openHandedOver);
    lifecycle::Load(program, commandLine, std::move(ahead));
    return app.exec();
}
