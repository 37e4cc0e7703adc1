// Loading Qt's Chinese catalogue, with the file kinds it lacks, and making Chinese the locale.
#include "QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qt_chinese {
namespace {

QLocale chinese() {
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

// Qt's catalogue, plus the file dialog's few words it lacks (the kinds of the file list).
class Catalogue final : public QTranslator {
  public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        QString found = QTranslator::translate(context, source, disambiguation, n);
        if (found.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            found = fileKind(source);
        return found;
    }

  private:
    static QString fileKind(const char* source) {
        static const std::pair<const char*, const char*> kinds[] = {{"Drive", "驱动器"},
                                                                    {"Folder", "文件夹"},
                                                                    {"Shortcut", "快捷方式"},
                                                                    {"Unknown", "未知"}};
        for (const auto& [english, chinese] : kinds)
            if (qstrcmp(source, english) == 0)
                return QString::fromUtf8(chinese);
        return {};
    }
};

} // namespace

std::unique_ptr<QTranslator> load() {
    auto translator = std::make_unique<Catalogue>();
    // qt_zh_CN names the catalogues of Qt's modules that it draws on.
    if (!translator->load(chinese(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

void install(QCoreApplication& app) {
    QLocale::setDefault(chinese()); // Qt names kinds of files and writes numbers in it
    if (std::unique_ptr<QTranslator> translator = load()) {
        translator->setParent(&app);
        app.installTranslator(translator.release());
    }
}

} // namespace qt_chinese
