// Ending the launcher's start-up notification when a start shows no window.
#pragma once

#include <QByteArray>

// The launcher's start-up notification (the busy cursor, the "starting" entry on the
// taskbar). Qt ends it when the first window shows; a start that only hands its document to
// the running reader shows none and must end it itself.
namespace startup_notification {

// The start's id from the launcher; read before Qt takes it out of the environment.
QByteArray readId();
// Tells the launcher this start is over. Without an X display or an id, nothing happens.
void end(const QByteArray& id);

} // namespace startup_notification
