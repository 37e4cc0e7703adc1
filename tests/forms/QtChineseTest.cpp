/*
 * Checks that qt_chinese::load gives a translator that turns Qt's own words into Chinese, whatever
 * the system locale: the line edit's context menu, the colour dialog, the file dialog and the icon
 * provider's "Folder".
 */
#include "platform/linux/QtChinese.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <memory>

namespace {

// Builds a line edit's standard context menu and keeps the text of each action that is not a
// separator.
QStringList contextMenuTexts() {
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0); // without the shortcut
    return texts;
}

TEST(QtChinese, QtsOwnWordsAreChineseWhateverTheLocale) {
    std::unique_ptr<QTranslator> catalogue = qt_chinese::load();
    ASSERT_TRUE(catalogue) << "qt6-translations-l10n is missing";
    // The translator is installed only while the words are looked up and removed before the
    // checks, so it is never left installed after this test.
    QCoreApplication::installTranslator(catalogue.get());
    const QStringList menu = contextMenuTexts();
    const QString colours = QCoreApplication::translate("QColorDialog", "&Basic colors");
    const QString fileName = QCoreApplication::translate("QFileDialog", "File &name:");
    const QString folder =
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
    QCoreApplication::removeTranslator(catalogue.get());

    EXPECT_TRUE(menu.contains(QStringLiteral("复制(&C)"))) << menu.join(u'|').toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("粘贴(&P)"))) << menu.join(u'|').toStdString();
    // startsWith leaves room for a mnemonic or a colon after the translated words.
    EXPECT_TRUE(colours.startsWith(QStringLiteral("基本颜色"))) << colours.toStdString();
    EXPECT_TRUE(fileName.startsWith(QStringLiteral("文件名称"))) << fileName.toStdString();
    EXPECT_EQ(folder, QStringLiteral("文件夹")); // a word Qt's catalogue lacks
}

} // namespace
