// Qt's own dialogs and menus in Chinese, whatever the session's locale.
#pragma once

#include <QTranslator>

#include <memory>

class QCoreApplication;

// Qt's own words (the file, colour and message dialogs, the context menus) in Chinese, whatever
// the session's locale: the rest of the program speaks Chinese too.
namespace qt_chinese {

// Qt's Chinese catalogue (qt6-translations-l10n), or null when it is not installed.
std::unique_ptr<QTranslator> load();
// Installs the catalogue into the application and makes Chinese the default locale.
void install(QCoreApplication& app);

} // namespace qt_chinese
