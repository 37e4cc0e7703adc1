#include "QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qt_chinese {
namespace {

QLocale chinese() {
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

} // namespace

std::unique_ptr<QTranslator> load() {
    auto translator = std::make_unique<QTranslator>();
    // qt_zh_CN names the catalogues of Qt's modules that it draws on.
    if (!translator->load(chinese(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

void install(QCoreApplication& app) {
    QLocale::setDefault(chinese()); // dates and sizes in the file dialog
    if (std::unique_ptr<QTranslator> translator = load()) {
        translator->setParent(&app);
        app.installTranslator(translator.release());
    }
}

} // namespace qt_chinese
