// Handing the sentences to the speaker, selecting each, turning the page, reading on.
#include "ReadAloud.h"

#include "platform/Speaker.h"
#include "ReadingPlace.h"
#include "shell/ExtraSettings.h"
#include "view/DocumentView.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kVoice = QStringLiteral("readAloud/voice");
const QString kRate = QStringLiteral("readAloud/rate");
const QString kPitch = QStringLiteral("readAloud/pitch");

// Keys that would change the text, where the selected sentence would be what they replace.
bool editKey(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return true;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return !command && !key->text().isEmpty() && key->text().at(0).isPrint();
}

// A rate or pitch from qingdengge.ini: -1 to 1, the voice's own (0) for anything else.
double unitSetting(const ExtraSettings& settings, const QString& key) {
    const double value = settings.value(key, 0).toDouble();
    return std::isfinite(value) ? std::clamp(value, -1.0, 1.0) : 0;
}

// How long a sentence may take before the reading counts as stuck. Generous: a second a
// character, three at the slow end, and ten more for the engine to start.
int overdueAfterMs(qsizetype characters, double rate) {
    const int perCharacter = rate < 0 ? 3000 : 1000;
    return 10000 + int(characters) * perCharacter;
}

} // namespace

ReadAloud::ReadAloud(Speaker& speaker, ExtraSettings& settings,
                     std::function<DocumentView*()> view, std::function<bool()> nextFile,
                     QObject* parent)
    : QObject(parent), speaker_(speaker), settings_(settings), view_(std::move(view)),
      nextFile_(std::move(nextFile)), voice_(settings.value(kVoice).toString()),
      rate_(unitSetting(settings, kRate)), pitch_(unitSetting(settings, kPitch)),
      overdue_(new QTimer(this)) {
    overdue_->setSingleShot(true);
    connect(overdue_, &QTimer::timeout, this, &ReadAloud::sentenceOverdue);
    speaker_.setVoice(voice_);
    speaker_.setRate(rate_);
    speaker_.setPitch(pitch_);
    connect(&speaker_, &Speaker::said, this, &ReadAloud::said);
    connect(&speaker_, &Speaker::failed, this, &ReadAloud::failed);
}

QString ReadAloud::missing() {
    switch (speaker_.lack()) {
    case Speaker::Lack::Engine:
        return QStringLiteral("朗读要用语音引擎，这台电脑上还没有。请安装 speech-dispatcher 和 "
                              "espeak-ng（Debian：sudo apt install speech-dispatcher "
                              "speech-dispatcher-espeak-ng espeak-ng qt6-speech-speechd-plugin）。");
    case Speaker::Lack::NoAnswer:
        return QStringLiteral("语音引擎没有回答：speech-dispatcher 可能卡住了（常见于它打不开声音设备时）。"
                              "请检查它的设置和日志（~/.cache/speech-dispatcher/log），或结束它再试。");
    case Speaker::Lack::ChineseVoice:
        return QStringLiteral("语音引擎没有中文语音。请安装 espeak-ng，它有普通话语音（Debian：sudo "
                              "apt install espeak-ng speech-dispatcher-espeak-ng）。");
    case Speaker::Lack::Nothing:
        break;
    }
    return {};
}

void ReadAloud::setRunning(bool run) {
    if (run == running_)
        return;
    if (run) {
        if (const QString why = missing(); !why.isEmpty()) {
            emit runningChanged(false); // the menu item unchecks again
            emit cannotRead(why);
            return;
        }
        running_ = true;
        held_ = false;
        emit runningChanged(true);
        readFrom(reading_place::Here(*view_()));
        return;
    }
    running_ = false;
    held_ = false;
    overdue_->stop();
    speaker_.stop();
    emit runningChanged(false);
}

void ReadAloud::hold() {
    if (!running_ || held_)
        return;
    held_ = true;
    overdue_->stop();
    speaker_.stop();
}

void ReadAloud::letGo() {
    if (!running_ || !held_)
        return;
    held_ = false;
    DocumentView* view = view_();
    // The same sentence again, unless the text changed meanwhile.
    readFrom(view == reading_ && view->revision() == revision_ ? sentence_.from
                                                               : view->selStart());
}

void ReadAloud::readFrom(qsizetype offset) {
    DocumentView* view = view_();
    const QString text = view->text();
    std::optional<sentences::Sentence> sentence = sentences::next(text, offset);
    if (!sentence) {
        if (nextFile_()) {
            readFrom(0); // the next file from its beginning
            return;
        }
        setRunning(false); // the end of the book
        return;
    }
    reading_ = view;
    revision_ = view->revision();
    sentence_ = *sentence;
    // The page turns when the sentence leaves it: its line comes to the top.
    if (view->rectAt(int(sentence->from)).isEmpty() || view->rectAt(int(sentence->to) - 1).isEmpty())
        view->showAtTop(int(sentence->from));
    view->setSelStart(int(sentence->from));
    view->setSelLength(int(sentence->to - sentence->from));
    speaker_.say(text.sliced(sentence->from, sentence->to - sentence->from));
    overdue_->start(overdueAfterMs(sentence->to - sentence->from, rate_));
}

void ReadAloud::sentenceOverdue() {
    if (!running_ || held_)
        return;
    setRunning(false);
    emit cannotRead(QStringLiteral("朗读没有声音：语音引擎收下了句子，却一直没有念完。请检查声音设备，"
                                   "或 speech-dispatcher 的设置（它的日志在 "
                                   "~/.cache/speech-dispatcher/log）。"));
}

void ReadAloud::said() {
    if (!running_ || held_)
        return;
    overdue_->stop();
    DocumentView* view = view_();
    if (view == reading_ && view->revision() == revision_)
        readFrom(sentence_.to);
    else
        readFrom(view->selStart());
}

void ReadAloud::failed(const QString& why) {
    if (!running_)
        return;
    setRunning(false);
    emit cannotRead(QStringLiteral("朗读停了：语音引擎出了错（%1）。").arg(why));
}

QStringList ReadAloud::voices() {
    return speaker_.voices();
}

void ReadAloud::setVoice(const QString& name) {
    voice_ = name;
    speaker_.setVoice(name);
    settings_.setValue(kVoice, name);
}

void ReadAloud::setRate(double rate) {
    rate_ = std::clamp(rate, -1.0, 1.0);
    speaker_.setRate(rate_);
    settings_.setValue(kRate, rate_);
}

void ReadAloud::setPitch(double pitch) {
    pitch_ = std::clamp(pitch, -1.0, 1.0);
    speaker_.setPitch(pitch_);
    settings_.setValue(kPitch, pitch_);
}

void ReadAloud::watch(DocumentView* view) {
    view->installEventFilter(this);
}

bool ReadAloud::eventFilter(QObject* watched, QEvent* event) {
    if (!running_)
        return false;
    auto* view = static_cast<DocumentView*>(watched);
    // Typed keys, and the text an input method brings (Chinese is typed that way).
    const bool typing =
        (event->type() == QEvent::KeyPress && editKey(static_cast<QKeyEvent*>(event))) ||
        event->type() == QEvent::InputMethod;
    if (typing && !view->locked()) {
        setRunning(false);
        view->setSelStart(view->selStart()); // typed at the sentence's start, not over it
    }
    return false;
}
