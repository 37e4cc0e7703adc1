// Checking a typed heading rule, counting what it finds, applying it, or going back to built-in.
#include "ChapterRuleDialog.h"

#include "book/ChapterRules.h"
#include "ChapterIndex.h"
#include "Form1.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kTypingPause = 300; // ms after the last key before a large book is counted

} // namespace

// Apply is the default button, so Enter in the pattern box applies the rule.
ChapterRuleDialog::ChapterRuleDialog(Form1& form1, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint), form1_(form1) {
    setWindowTitle(QStringLiteral("章节规则"));
    Pattern = new QLineEdit(this);
    Pattern->setPlaceholderText(QStringLiteral("正则表达式，例如 ^第.+章；留空用内置规则"));
    ThisBook = new QRadioButton(QStringLiteral("仅本书"), this);
    AllBooks = new QRadioButton(QStringLiteral("所有书"), this);
    Found = new QLabel(this);
    Found->setWordWrap(true);
    Apply = new QPushButton(QStringLiteral("应用"), this);
    BuiltIn = new QPushButton(QStringLiteral("恢复内置规则"), this);
    Cancel = new QPushButton(QStringLiteral("取消"), this);
    Apply->setDefault(true);

    auto* scope = new QHBoxLayout;
    scope->addWidget(ThisBook);
    scope->addWidget(AllBooks);
    scope->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BuiltIn);
    buttons->addStretch();
    buttons->addWidget(Apply);
    buttons->addWidget(Cancel);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("标题规则："), Pattern);
    form->addRow(QStringLiteral("用于："), scope);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Found);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());

    // Each valid keystroke restarts this single-shot timer, so a count runs only after 300 ms
    // without typing. Keys at 0, 100 and 200 ms give one count at 500 ms.
    pause_.setSingleShot(true);
    pause_.setInterval(kTypingPause);
    connect(&pause_, &QTimer::timeout, this, &ChapterRuleDialog::count);
    // An invalid rule gets its error from valid() at once and disables Apply; no timer is started
    // for it.
    connect(Pattern, &QLineEdit::textChanged, this, [this] {
        // A rule that is no expression is said at once; the count waits for a pause.
        if (valid())
            pause_.start();
    });
    connect(Apply, &QPushButton::clicked, this, &ChapterRuleDialog::apply);
    connect(BuiltIn, &QPushButton::clicked, this, &ChapterRuleDialog::useBuiltIn);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The box and scope are filled from the settings for the trimmed current path. Any pending count
// is stopped and one runs at once, so the label matches the rule just loaded.
void ChapterRuleDialog::showForBook() {
    const QString path = rules::trimBlanks(form1_.shared.m.CurrentFile);
    const ExtraSettings& settings = form1_.shared.extra();
    Pattern->setText(chapter_rules::ruleFor(settings, path));
    const bool own = chapter_rules::scopeOf(settings, path) == chapter_rules::Scope::ThisBook;
    (own ? ThisBook : AllBooks)->setChecked(true);
    ThisBook->setEnabled(!path.isEmpty()); // an untitled text has nowhere to keep a rule
    pause_.stop();
    count();
    show();
    raise();
    activateWindow();
    Pattern->setFocus();
}

// An empty box stands for the built-in rule and counts as valid. Only the error text is written
// here; the count text is left to count().
bool ChapterRuleDialog::valid() {
    const QRegularExpression expression(Pattern->text());
    const bool ok = Pattern->text().isEmpty() || expression.isValid();
    if (!ok)
        Found->setText(QStringLiteral("规则有误：") + expression.errorString());
    Apply->setEnabled(ok);
    return ok;
}

// Stopping the timer first means a direct call is not repeated when the timer fires. It counts
// with the same ChapterIndex::headings the index uses, in the text of the active view.
void ChapterRuleDialog::count() {
    pause_.stop();
    if (!valid())
        return;
    const QString rule = Pattern->text();
    const int found = int(ChapterIndex::headings(form1_.activeView()->text(), rule).size());
    Found->setText((rule.isEmpty() ? QStringLiteral("内置规则在本书中找到 %1 个章节标题")
                                   : QStringLiteral("此规则在本书中找到 %1 个章节标题"))
                       .arg(found));
}

// When Apply is disabled because the rule is invalid, nothing is stored and the dialog stays open.
// An empty box resets the chosen scope to the built-in rule instead of storing an empty rule.
// ruleChanged comes after accept(), once the settings hold the new rule.
void ChapterRuleDialog::apply() {
    if (pause_.isActive())
        count(); // the count shown is that of the rule applied
    if (!Apply->isEnabled())
        return;
    const QString path = rules::trimBlanks(form1_.shared.m.CurrentFile);
    const auto scope =
        ThisBook->isChecked() ? chapter_rules::Scope::ThisBook : chapter_rules::Scope::AllBooks;
    if (Pattern->text().isEmpty())
        chapter_rules::useBuiltIn(form1_.shared.extra(), scope, path);
    else
        chapter_rules::setRule(form1_.shared.extra(), scope, path, Pattern->text());
    accept();
    emit ruleChanged();
}

// clear() fires textChanged, so valid() passes and the timer starts. apply() then finds it active
// and counts for the empty rule before storing the built-in one.
void ChapterRuleDialog::useBuiltIn() {
    Pattern->clear();
    apply();
}
