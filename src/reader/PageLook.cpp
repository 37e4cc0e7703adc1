// The choices of margins, spacing and fonts, given to both views and saved when taken.
#include "PageLook.h"

#include "Form1.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QFontDatabase>

namespace page_look {
namespace {

// These keys name the page settings in the extra settings: Restore reads them at start-up, and
// each Set function writes its key only once both views have taken the value.
const QString kMargins = QStringLiteral("page/margins");
const QString kLineSpacing = QStringLiteral("page/lineSpacing");
const QString kParagraphSpacing = QStringLiteral("page/paragraphSpacing");
const QString kFontFamily = QStringLiteral("page/fontFamily");
const QString kMaxLineChars = QStringLiteral("page/maxLineChars");

// Gives both views a value; one they refuse is not saved.
template <typename Set>
void applyAndSave(Form1& f, const QString& key, const QVariant& value, Set set) {
    // The && stops at the first view that refuses, so text12 is not tried when Text1 refuses. Only
    // a value both views accept is written under the key.
    if (set(*f.Text1) && set(*f.text12))
        f.shared.extra().setValue(key, value);
}

} // namespace

const QList<Choice>& marginChoices() {
    // Each list is built on the first call and handed out by reference after that, so callers
    // share one instance.
    static const QList<Choice> choices = {{QStringLiteral("无"), 4},
                                          {QStringLiteral("窄"), 16},
                                          {QStringLiteral("适中"), 40},
                                          {QStringLiteral("宽"), 80}};
    return choices;
}

const QList<Choice>& lineSpacingChoices() {
    static const QList<Choice> choices = {
        {QStringLiteral("1.0"), 1.0}, {QStringLiteral("1.2"), 1.2}, {QStringLiteral("1.5"), 1.5},
        {QStringLiteral("1.8"), 1.8}, {QStringLiteral("2.0"), 2.0}, {QStringLiteral("2.5"), 2.5}};
    return choices;
}

const QList<Choice>& paragraphSpacingChoices() {
    static const QList<Choice> choices = {{QStringLiteral("无"), 0},
                                          {QStringLiteral("小"), 6},
                                          {QStringLiteral("中"), 12},
                                          {QStringLiteral("大"), 24}};
    return choices;
}

const QList<Choice>& maxLineCharsChoices() {
    static const QList<Choice> choices = {{QStringLiteral("不限"), 0},
                                          {QStringLiteral("30 字"), 30},
                                          {QStringLiteral("40 字"), 40},
                                          {QStringLiteral("50 字"), 50},
                                          {QStringLiteral("60 字"), 60},
                                          {QStringLiteral("80 字"), 80}};
    return choices;
}

QStringList fontFamilies() {
    // Chinese families come first. The rest of the database is then filtered so that a family in
    // the Chinese list is not listed twice, and private families are left out. For example,
    // families A (Chinese), B and C (private) give [A, B].
    QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    QStringList others;
    for (const QString& family : QFontDatabase::families())
        if (!chinese.contains(family) && !QFontDatabase::isPrivateFamily(family))
            others.append(family);
    chinese.sort(Qt::CaseInsensitive);
    others.sort(Qt::CaseInsensitive);
    return chinese + others;
}

void Restore(Form1& f) {
    ExtraSettings& extra = f.shared.extra();
    for (DocumentView* view : {f.Text1, f.text12}) {
        // The fallback for each key is the view's own current value, so an absent key leaves that
        // setting as it is. Nothing is saved here, and the setters' answers are not checked.
        view->setPageMargins(extra.value(kMargins, view->pageMargins()).toInt());
        view->setLineSpacing(extra.value(kLineSpacing, view->lineSpacing()).toDouble());
        view->setParagraphSpacing(extra.value(kParagraphSpacing, view->paragraphSpacing()).toInt());
        view->setMaxLineChars(extra.value(kMaxLineChars, view->maxLineChars()).toInt());
        // An empty or absent family leaves the view's font unchanged.
        if (const QString family = extra.value(kFontFamily).toString(); !family.isEmpty())
            view->setFontFamily(family);
    }
}

void SetMargins(Form1& form1, int pixels) {
    applyAndSave(form1, kMargins, pixels,
                 [pixels](DocumentView& v) { return v.setPageMargins(pixels); });
}

void SetLineSpacing(Form1& form1, double factor) {
    applyAndSave(form1, kLineSpacing, factor,
                 [factor](DocumentView& v) { return v.setLineSpacing(factor); });
}

void SetParagraphSpacing(Form1& form1, int pixels) {
    applyAndSave(form1, kParagraphSpacing, pixels,
                 [pixels](DocumentView& v) { return v.setParagraphSpacing(pixels); });
}

void SetMaxLineChars(Form1& form1, int chars) {
    applyAndSave(form1, kMaxLineChars, chars,
                 [chars](DocumentView& v) { return v.setMaxLineChars(chars); });
}

void SetFontFamily(Form1& form1, const QString& family) {
    // setFontFamily's result is not consulted: the lambda returns true, so any family given is
    // saved.
    applyAndSave(form1, kFontFamily, family, [&family](DocumentView& v) {
        v.setFontFamily(family);
        return true;
    });
}

} // namespace page_look
