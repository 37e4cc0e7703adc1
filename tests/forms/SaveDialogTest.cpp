#include "platform/linux/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <functional>

namespace {

// The real save dialog, answered with key presses as a user answers it. Each step acts on
// the next modal window once, then waits for that window to go; a watchdog closes whatever
// is still open so that a window that does not go fails the test instead of hanging it.
class SaveDialog : public ::testing::Test {
  protected:
    using Step = std::function<void(QWidget*)>;

    std::optional<QString> save(QList<Step> steps) {
        QPointer<QWidget> handled;
        bool stuck = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (stuck) {
                seen.append(QStringLiteral("still open: ") + modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            } else if (modal->isActiveWindow() && modal != handled && !steps.isEmpty()) {
                // Acting only on the window in front, as a user waits for it to come up.
                handled = modal;
                seen.append(shown(modal));
                // Queued, not run inside this tick: a step that opens another modal window
                // would hold this timer up until that window closed.
                QMetaObject::invokeMethod(
                    modal, [modal, step = steps.takeFirst()] { step(modal); },
                    Qt::QueuedConnection);
            }
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] { stuck = true; });
        driver.start(10);
        watchdog.start(kPatience);
        const std::optional<QString> chosen =
            dialogs.saveFile(nullptr, {QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"),
                                       QStringLiteral("*.txt"), dir.path(), QStringLiteral("txt")});
        EXPECT_FALSE(stuck) << "a dialog stayed open: " << seen.join(u'|').toStdString();
        EXPECT_TRUE(steps.isEmpty()) << steps.size() << " steps found no dialog";
        return chosen;
    }

    // The question's text, or the name the file dialog offers.
    static QString shown(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return box->text();
        if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            return QStringLiteral("dialog [%1]").arg(edit->text());
        return modal->metaObject()->className();
    }
    // Types a name into the file dialog's name box and presses Enter.
    static Step type(const QString& name) {
        return [name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(dialog) << modal->metaObject()->className();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(edit);
            // Clicked into first: the name box deselects the listed file only while it has
            // the focus, and a selected file wins over the typed name.
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : name) {
                if (c.unicode() < 0x80) {
                    QTest::keyClick(edit, c.toLatin1());
                } else { // Chinese comes from an input method, a character at a time
                    QInputMethodEvent commit;
                    commit.setCommitString(c);
                    QApplication::sendEvent(edit, &commit);
                }
            }
            QTest::keyClick(edit, Qt::Key_Return);
        };
    }
    // Presses the mnemonic of 是(&Y) or 否(&N) in the question.
    static Step answer(Qt::Key key) {
        return [key](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box) << modal->metaObject()->className();
            QTest::keyClick(box, key);
        };
    }
    static Step cancel() {
        return [](QWidget* modal) {
            ASSERT_TRUE(qobject_cast<QFileDialog*>(modal)) << modal->metaObject()->className();
            QTest::keyClick(modal, Qt::Key_Escape);
        };
    }

    // Far beyond the second a loaded machine takes; reached only by a dialog that stays.
    static constexpr int kPatience = 10000;
    QTemporaryDir dir;
    QtDialogs dialogs;
    QStringList seen; // what each dialog showed when its step came
};

TEST_F(SaveDialog, AddsTheSuffixAndAsksOnceBeforeReplacing) {
    QFile existing(dir.filePath("book.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString replace = QStringLiteral("book.txt 已存在。\n要替换它吗？");
    struct Case {
        const char* what;
        QList<Step> steps;
        std::optional<QString> chosen;
        QStringList seen;
    };
    const Case cases[] = {
        {"a new name gets .txt", {type("new")}, dir.filePath("new.txt"), {"dialog []"}},
        {"a dotted name gets .txt too",
         {type(QStringLiteral("第1.5章"))},
         dir.filePath(QStringLiteral("第1.5章.txt")),
         {"dialog []"}},
        {"the name of an existing file without .txt: asked about book.txt",
         {type("book"), answer(Qt::Key_Y)},
         dir.filePath("book.txt"),
         {"dialog []", replace}},
        {"the full name of an existing file: asked once, not by the file dialog too",
         {type("book.txt"), answer(Qt::Key_Y)},
         dir.filePath("book.txt"),
         {"dialog []", replace}},
        {"No gives the dialog back on the name; cancelled there, nothing",
         {type("book"), answer(Qt::Key_N), cancel()},
         std::nullopt,
         {"dialog []", replace, "dialog [book.txt]"}},
        {"No, then another name",
         {type("book"), answer(Qt::Key_N), type("other")},
         dir.filePath("other.txt"),
         {"dialog []", replace, "dialog [book.txt]"}},
        {"cancelled at once", {cancel()}, std::nullopt, {"dialog []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        EXPECT_EQ(save(c.steps), c.chosen);
        EXPECT_EQ(seen, c.seen);
    }
}

} // namespace
