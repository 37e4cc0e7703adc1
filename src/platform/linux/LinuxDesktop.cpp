// Monitor off through DPMS, locking through loginctl or xdg-screensaver, pages in the browser.
#include "LinuxDesktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <xcb/dpms.h>

#include <cstdlib>

LinuxDesktop::LinuxDesktop(xcb_connection_t* x11) : x11_(x11) {}

void LinuxDesktop::monitorOff() {
    if (!x11_)
        return;
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(x11_, &xcb_dpms_id);
    if (!dpms || !dpms->present)
        return; // Xvfb and some remote displays have no DPMS
    std::free(xcb_request_check(x11_, xcb_dpms_enable_checked(x11_)));
    std::free(xcb_request_check(x11_, xcb_dpms_force_level_checked(x11_, XCB_DPMS_DPMS_MODE_OFF)));
}

void LinuxDesktop::lockSession() {
    // The first lock command this desktop has; started without a shell, not waited for.
    const std::pair<const char*, QStringList> commands[] = {
        {"loginctl", {QStringLiteral("lock-session")}},
        {"xdg-screensaver", {QStringLiteral("lock")}},
    };
    for (const auto& [program, arguments] : commands) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, arguments))
            return;
    }
}

void LinuxDesktop::openUrl(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}
