#include "platform/linux/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <functional>

namespace {

// Answers the modal dialogs the desktop's save dialog shows, one step per dialog, as a user
// would: typing a name in the file dialog, pressing a button in the question.
class SaveDialog : public ::testing::Test {
  protected:
    using Step = std::function<void(QWidget*)>;

    std::optional<QString> save(QList<Step> steps) {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || steps.isEmpty())
                return;
            steps.takeFirst()(modal);
        });
        timer.start(20);
        const std::optional<QString> chosen =
            dialogs.saveFile(nullptr, {QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"),
                                       QStringLiteral("*.txt"), dir.path(), QStringLiteral("txt")});
        EXPECT_TRUE(steps.isEmpty()) << steps.size() << " dialogs did not come";
        return chosen;
    }
    Step type(const QString& name) {
        return [name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog) << modal->metaObject()->className();
            dialog->selectFile(name);
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        };
    }
    Step answer(QMessageBox::ButtonRole role) {
        return [this, role](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box) << modal->metaObject()->className();
            questions.append(box->text());
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == role)
                    return b->click();
        };
    }
    static void cancel(QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }

    QTemporaryDir dir;
    QtDialogs dialogs;
    QStringList questions;
};

TEST_F(SaveDialog, TheReplaceQuestionIsAboutTheFileWithItsSuffix) {
    QFile existing(dir.filePath("book.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    // "book" names book.txt: asked, No gives the dialog back, which is then cancelled.
    EXPECT_EQ(save({type("book"), answer(QMessageBox::NoRole), cancel}), std::nullopt);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("book.txt 已存在")))
        << questions[0].toStdString();

    EXPECT_EQ(save({type("book"), answer(QMessageBox::YesRole)}), dir.filePath("book.txt"));
    EXPECT_EQ(save({type("book.txt"), answer(QMessageBox::YesRole)}), dir.filePath("book.txt"));
    EXPECT_EQ(questions.size(), 3);

    EXPECT_EQ(save({type("new")}), dir.filePath("new.txt")); // nothing to replace, no question
    EXPECT_EQ(save({type(QStringLiteral("第1.5章"))}), dir.filePath(QStringLiteral("第1.5章.txt")));
    EXPECT_EQ(questions.size(), 3);
}

} // namespace
