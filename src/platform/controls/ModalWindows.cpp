// Cancelling open dialogs and popups, and telling whether a nested event loop still runs.
#include "ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QThread>

namespace modal_windows {

bool closeAll() {
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close())
            popup->hide();
    // A dialog in exec() is modal even when a native dialog stands in for it on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isModal())
            dialog->reject();
    for (QWidget* modal = QApplication::activeModalWidget(); modal;) {
        modal->hide();
        QWidget* next = QApplication::activeModalWidget();
        modal = next == modal ? nullptr : next;
    }
    // The main loop is level 1; a deeper one belongs to a dialog still unwinding.
    return QThread::currentThread()->loopLevel() > 1;
}

} // namespace modal_windows
