// Building the settings dialog, applying each box as it is clicked, and copying a chosen icon.
#include "Frmoption.h"

#include "platform/controls/Appearance.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "platform/FileSystem.h"
#include "reader/Form1.h"
#include "shell/Messages.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "text_manager/Form2.h"
#include "tools/HotkeyBox.h"
#include "tools/SyncPage.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <optional>

using appearance::place;

namespace {

// An empty tip leaves the box without a tooltip.
QCheckBox* box(const QString& caption, QWidget* parent, const QString& tip = {}) {
    auto* b = new QCheckBox(caption, parent);
    b->setFont(appearance::songti(10.5, false));
    b->setToolTip(tip);
    return b;
}

// The rest countdown's period is kept as minute text in Timer4's tag. It is "0" when the reminder
// is off.
void setRestCountdown(Form1& f, int minutes) {
    vb::setTag(f.Timer4, QString::number(minutes));
}

// A ticked reminder needs at least a minute: 0, a text with no number or more minutes than
// the period holds would leave it ticked and silently off.
std::optional<qint16> reminderPeriod(double typed) {
    // A value toInt16 cannot give, and anything below 1, yields nullopt. For example, 30 gives 30
    // and 0 gives nullopt.
    const std::optional<qint16> minutes = rules::toInt16(typed);
    return minutes && *minutes >= 1 ? minutes : std::nullopt;
}

// Both files are read whole. A failed read on either side counts as different content.
bool sameContent(const QString& a, const QString& b) {
    const std::optional<QByteArray> x = fs::readAll(a), y = fs::readAll(b);
    return x && y && *x == *y;
}

// A copy of the chosen icon in the program folder; the same icon already there is fine.
fs::Failure copyIntoProgramFolder(const QString& chosen, const QString& target) {
    // A chosen file that resolves to the target path itself needs no copy.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return fs::Failure::None;
    // copyNoReplace leaves an existing file alone. A file of the same name is accepted only when
    // its bytes match, so a different icon with that name fails as Exists.
    const fs::Failure failure = fs::copyNoReplace(chosen, target);
    if (failure == fs::Failure::Exists && sameContent(chosen, target))
        return fs::Failure::None;
    return failure;
}

} // namespace

Frmoption::Frmoption(Form1& f, GlobalKeys& globalKeys) : QDialog(&f), form1_(f) {
    setWindowTitle(QStringLiteral("个性化设置"));
    setWindowIcon(f.windowIcon());
    // The pages sit above the buttons, each as large as the boxes ever were: the dialog grows
    // by the tab bar alone.
    pages = new QTabWidget(this);
    pages->setDocumentMode(true);
    // Both pages are created without a parent, and addTab places them in the tab widget.
    personalPage = new QWidget;
    syncPage = new SyncPage(f, nullptr);
    pages->addTab(personalPage, QStringLiteral("个性化设置"));
    pages->addTab(syncPage, QStringLiteral("同步"));
    // The tab bar's height is measured so that everything below the pages moves down by it. The
    // pages take 3630 twips plus the bar, the dialog 4305 plus the bar, which leaves 675 twips for
    // the buttons.
    const int tabBar = pages->tabBar()->sizeHint().height();
    pages->setGeometry(0, 0, appearance::twips(5415), tabBar + appearance::twips(3630));
    setFixedSize(appearance::twips(5415), tabBar + appearance::twips(4305));

    QWidget* page = personalPage;
    Frame1 = place(new QGroupBox(page), 180, 60, 2715, 915);
    Check3 = place(box(QStringLiteral("显示上下翻页按钮"), Frame1), 120, 120, 2355, 375);
    Check31 = place(box(QStringLiteral("智能加载下一文件"), Frame1), 180, 480, 2115, 375);
    Frame2 = place(new QGroupBox(page), 180, 960, 2715, 1155);
    Check1 = place(box(QStringLiteral("开启编辑+保存功能"), Frame2,
                       QStringLiteral("文件若有改动，退出时将提示保存")),
                   120, 120, 2175, 375);
    Check5 =
        place(box(QStringLiteral("开启→键加载下一文件"), Frame2, QStringLiteral("← →键加载文件")),
              120, 420, 2535, 375);
    Check4 =
        place(box(QStringLiteral("禁止修改文字"), Frame2, QStringLiteral("锁定文字，禁止修改")),
              120, 720, 2175, 375);
    Frame3 = place(new QGroupBox(page), 3000, 60, 2235, 915);
    Check2 = place(box(QStringLiteral("阅读循环定时提醒"), Frame3), 120, 120, 2055, 315);
    Text1 = place(new QLineEdit(Frame3), 420, 480, 700, 315);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setAccessibleName(QStringLiteral("提醒间隔（分钟）")); // its "分钟" comes after it
    Text1->setFont(appearance::songti(12, true));
    Text1->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0)"));
    Label1 = new QLabel(QStringLiteral("分钟"), Frame3);
    Label1->move(appearance::twips(1200), appearance::twips(540));
    Frame4 = place(new QGroupBox(page), 3000, 960, 2235, 1155);
    CheckYouico = place(
        box(QStringLiteral("自定义图标"), Frame4, QStringLiteral("自定义窗口图标，图标格式ico")),
        120, 120, 1455, 375);
    Picture1 = new QLabel(Frame4);
    Picture1->move(appearance::twips(1680), appearance::twips(180));
    Picture1->hide();
    Optico1 = place(new QRadioButton(QStringLiteral("直接指定图标"), Frame4), 120, 480, 2000, 300);
    Optico2 =
        place(new QRadioButton(QStringLiteral("获取其他程序图标"), Frame4), 120, 780, 2000, 300);
    Optico1->setEnabled(false);
    Optico2->setEnabled(false);
    Frame5 =
        place(new HotkeyBox(globalKeys, f.shared.platform.dialogs, page), 180, 2160, 5055, 1440);
    Command2 = place(new QPushButton(QStringLiteral("确定"), this), 2640, 3660, 1215, 495);
    Command1 = place(new QPushButton(QStringLiteral("取消"), this), 4020, 3660, 1215, 495);
    // The buttons are placed in the old coordinates and then moved down by the tab bar, so they
    // sit below the pages.
    for (QPushButton* b : {Command2, Command1})
        b->move(b->x(), b->y() + tabBar);
    for (QPushButton* b : {Command2, Command1})
        b->setFont(appearance::songti(12, true));
    // Enter in the dialog means "确定".
    Command2->setDefault(true);

    // A box set from code applies itself just as a click does.
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        Form1& reader = form1_;
        // Shows or hides the reader's paging buttons and records the choice as "true" or "false"
        // in Command1's tag.
        reader.Command1->setVisible(on);
        reader.Command2->setVisible(on);
        vb::setTag(reader.Command1, on ? QStringLiteral("true") : QStringLiteral("false"));
        Check31->setEnabled(on); // smart loading works through the paging buttons
    });
    connect(Check31, &QCheckBox::toggled, this,
            [this](bool on) { form1_.shared.m.SmartNextFile = on; });
    connect(Check1, &QCheckBox::toggled, this, &Frmoption::editingClicked);
    connect(Check4, &QCheckBox::toggled, this, &Frmoption::setLocked);
    connect(Check5, &QCheckBox::toggled, this,
            [this](bool on) { form1_.shared.m.ArrowKeyNextFile = on; });
    connect(Check2, &QCheckBox::toggled, this, &Frmoption::reminderClicked);
    connect(Text1, &QLineEdit::editingFinished, this, &Frmoption::reminderEdited);
    connect(Command2, &QPushButton::clicked, this, &Frmoption::accept);
    connect(Command1, &QPushButton::clicked, this, &Frmoption::reject);
    // The icon box is watched for mouse releases instead of toggled, so showWithState's setChecked
    // never opens the file chooser.
    CheckYouico->installEventFilter(this);

    // Load
    const qint16 minutes = f.shared.m.ReminderMinutes;
    Text1->setText(QString::number(minutes));
    Check2->setChecked(minutes != 0);
    Text1->setEnabled(minutes != 0);
}

void Frmoption::showWithState() {
    Module1& m = form1_.shared.m;
    Form1& f = form1_;
    // Each opening starts on the personal page, with the sync page reloaded from the settings in
    // force.
    pages->setCurrentWidget(personalPage);
    syncPage->load();
    show();
    const bool reminder = m.ReminderMinutes != 0;
    Check2->setChecked(reminder);
    Text1->setEnabled(reminder);
    // With the reminder off, the field proposes 30 minutes.
    Text1->setText(reminder ? QString::number(m.ReminderMinutes) : QStringLiteral("30"));
    // The reader itself is the source of truth: a hidden paging button means the box is unticked.
    const bool pageButtons = !f.Command1->isHidden();
    Check3->setChecked(pageButtons);
    vb::setTag(f.Command1, pageButtons ? QStringLiteral("true") : QStringLiteral("false"));
    Check31->setEnabled(pageButtons);
    Check31->setChecked(m.SmartNextFile);
    Check4->setChecked(f.Text1->locked());
    const bool editing = f.editingEnabled();
    Check1->setChecked(editing);
    // While editing is on, the lock and arrow-key boxes are disabled, as editingClicked also does.
    Check4->setEnabled(!editing);
    Check5->setEnabled(!editing);
    // A preview and a ticked box need IconFile to name an existing file. Otherwise the box is
    // unticked and the preview hidden.
    const QIcon custom = PathExists(m.IconFile) ? QIcon(m.IconFile) : QIcon();
    CheckYouico->setChecked(!custom.isNull());
    Picture1->setVisible(!custom.isNull());
    if (!custom.isNull()) {
        Picture1->setPixmap(custom.pixmap(32));
        Picture1->adjustSize();
    }
    Check5->setChecked(m.ArrowKeyNextFile);
}

void Frmoption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time it is shown, the focus starts on the first box.
    Check3->setFocus();
}

// Editing on always unlocks the text. Turning editing off restores the lock Check4 asks for.
// Example: with Check4 ticked, editing on unlocks, and editing off locks again.
void Frmoption::editingClicked(bool on) {
    Form1& f = form1_;
    Check4->setEnabled(!on);
    Check5->setEnabled(!on);
    f.setEditingEnabled(on);
    setLocked(on ? false : Check4->isChecked());
}

void Frmoption::setLocked(bool locked) {
    // Both of the reader's text views take the same lock.
    form1_.Text1->setLocked(locked);
    form1_.text12->setLocked(locked);
}

// Ticking only opens the field for a number, and the minutes are taken on editing or "确定".
// Unticking clears the period and the countdown at once.
void Frmoption::reminderClicked(bool on) {
    Text1->setEnabled(on);
    if (on) {
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    form1_.shared.m.ReminderMinutes = 0;
    setRestCountdown(form1_, 0);
}

void Frmoption::reminderEdited() {
    Module1& m = form1_.shared.m;
    // If the box is unticked, the period becomes 0. A valid number replaces it, and anything else
    // leaves it unchanged. The countdown then restarts from the stored period. Example: stored 30,
    // typed 0, the period stays 30 and the tag becomes "30".
    const double value = rules::numericPrefix(rules::trimBlanks(Text1->text()));
    // A period "确定" would refuse leaves it as it was.
    if (!Check2->isChecked())
        m.ReminderMinutes = 0;
    else if (const auto minutes = reminderPeriod(value))
        m.ReminderMinutes = *minutes;
    setRestCountdown(form1_, m.ReminderMinutes);
}

void Frmoption::accept() {
    Module1& m = form1_.shared.m;
    Form1& f = form1_;
    // The order is sync consent, then the global keys, then the reminder, and sync is applied
    // last. Any refusal returns with the dialog still open.
    if (!syncPage->consented()) {
        pages->setCurrentWidget(syncPage); // plain http refused: the address stays to be changed
        return;
    }
    pages->setCurrentWidget(personalPage); // what may refuse from here on is there
    if (!Frame5->apply())
        return; // a key another program holds: the dialog stays for another choice
    if (Check2->isChecked()) {
        const double value = rules::numericPrefix(rules::trimBlanks(Text1->text()));
        // A negative number gets its own message. A zero or an over-large number gets the range
        // message below.
        if (value < 0) {
            form1_.shared.platform.dialogs.message(
                this, {QStringLiteral("时间设定不可以小于0"), QStringLiteral("提醒"),
                       Dialogs::Buttons::Ok, Dialogs::Icon::None, Dialogs::Answer::Ok});
            return;
        }
        const std::optional<qint16> minutes = reminderPeriod(value);
        if (!minutes) {
            form1_.shared.platform.dialogs.message(
                this,
                {QStringLiteral("提醒时间请填写 1 到 32767 之间的分钟数"), QStringLiteral("提醒"),
                 Dialogs::Buttons::Ok, Dialogs::Icon::Warning, Dialogs::Answer::Ok});
            Text1->setFocus();
            Text1->selectAll();
            return;
        }
        // Only "确定" switches Timer4 on or off. reminderEdited changes only the period.
        f.Timer4->setEnabled(true);
        m.ReminderMinutes = *minutes;
        setRestCountdown(f, m.ReminderMinutes);
    } else {
        f.Timer4->setEnabled(false);
        m.ReminderMinutes = 0;
    }
    syncPage->apply();
    hide(); // stays loaded
    f.setFocus();
}

// Nothing a box already applied is undone. Only what "确定" takes is dropped with the dialog: the
// changed global keys, the reminder switch and the sync page.
void Frmoption::reject() {
    form1_.setFocus();
    hide();
    deleteLater(); // unloaded: the next opening loads it afresh
}

bool Frmoption::eventFilter(QObject* watched, QEvent* event) {
    // Any button let go over the box, once the box has taken the click.
    if (watched == CheckYouico && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &Frmoption::customIconReleased);
    // The event still goes on, so the box handles the click itself.
    return QDialog::eventFilter(watched, event);
}

void Frmoption::customIconReleased() {
    Module1& m = form1_.shared.m;
    // Unticking, cancelling the chooser, a file with no readable image and a failed copy all end
    // the same way: the box is unticked, IconFile is cleared and the reader's own icon returns.
    if (!CheckYouico->isChecked()) {
        m.IconFile.clear();
        restoreDefaultIcons();
        return;
    }
    const std::optional<QString> chosen = form1_.shared.platform.dialogs.openFile(
        this, {QStringLiteral("打开文件"), QStringLiteral("图标文件(*.ico)"),
               QStringLiteral("*.ico"), form1_.shared.folder()});
    if (!chosen) {
        CheckYouico->setChecked(false);
        m.IconFile.clear();
        restoreDefaultIcons();
        return;
    }
    // A file that is no picture would leave every window without an icon, and be kept.
    if (QIcon(*chosen).availableSizes().isEmpty()) {
        form1_.shared.platform.dialogs.message(
            this, notice(QStringLiteral("所选文件不是图标，自定义图标未设置。")));
        CheckYouico->setChecked(false);
        m.IconFile.clear();
        restoreDefaultIcons();
        return;
    }
    // Keeps only the file's name after the last fs::kSeparator, with blanks trimmed, so a chosen
    // book.ico from any folder becomes book.ico in the program folder.
    const QString name = rules::trimBlanks(chosen->mid(chosen->lastIndexOf(fs::kSeparator) + 1));
    const QString target = form1_.shared.programFile(name);
    // The icon lives in the program folder; the user's own file stays where it was.
    if (const fs::Failure failure = copyIntoProgramFolder(*chosen, target);
        failure != fs::Failure::None) {
        form1_.shared.platform.dialogs.message(
            this, notice(QStringLiteral("图标未能复制到程序文件夹（") + failureText(failure) +
                         QStringLiteral("），自定义图标未设置。")));
        CheckYouico->setChecked(false);
        m.IconFile.clear();
        restoreDefaultIcons();
        return;
    }
    // IconFile names the copy, not the file the user picked.
    m.IconFile = target;
    Picture1->setPixmap(QIcon(target).pixmap(32));
    Picture1->adjustSize();
    // Every window takes the 32-pixel pixmap of the preview, so the icon comes in that one size.
    setIcons(QIcon(Picture1->pixmap()));
    Picture1->show();
    setFocus();
}

void Frmoption::setIcons(const QIcon& icon) {
    // The reader takes the icon first, then whatever listens to iconChosen, and then this dialog.
    form1_.setWindowIcon(icon);
    emit iconChosen(icon);
    setWindowIcon(icon);
}

void Frmoption::restoreDefaultIcons() {
    Picture1->hide();
    Form1& f = form1_;
    // The default icon is the reader's Image1, and listeners and this dialog are then given the
    // reader's icon.
    f.setWindowIcon(f.Image1);
    emit iconChosen(f.windowIcon());
    setWindowIcon(f.windowIcon());
}
