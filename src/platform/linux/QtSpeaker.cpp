// Handing sentences to the speech engine's thread, and bounding the wait for its answers.
#include "QtSpeaker.h"

#include "SpeechEngine.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace {

// The first question starts the engine (speech-dispatcher spawned, every voice of every
// module listed): a few seconds on a busy machine.
constexpr int kAnswerWithinMs = 8000;
// At the end of a run: an engine stuck on its server is left to the process's end.
constexpr int kEndWithinMs = 1000;

} // namespace

struct QtSpeaker::Answer {
    QSemaphore given;
    std::atomic<bool> answered{false};
    Lack lack = Lack::Engine;
    QStringList voices;
};

QtSpeaker::QtSpeaker(QObject* parent)
    : Speaker(parent), thread_(new QThread), engine_(new SpeechEngine) {
    thread_->setObjectName(QStringLiteral("speech"));
    engine_->moveToThread(thread_);
    connect(engine_, &SpeechEngine::said, this, [this](int ticket) {
        if (ticket == ticket_)
            emit said();
    });
    connect(engine_, &SpeechEngine::failed, this, [this](int ticket, const QString& why) {
        if (ticket == ticket_)
            emit failed(why);
    });
    thread_->start();
}

QtSpeaker::~QtSpeaker() {
    QMetaObject::invokeMethod(engine_, &QObject::deleteLater);
    thread_->quit();
    if (thread_->wait(kEndWithinMs))
        delete thread_;
    // else the thread waits on a hung server: deleting it would abort the program.
}

std::shared_ptr<const QtSpeaker::Answer> QtSpeaker::ask() {
    if (asked_ && !asked_->answered)
        return nullptr; // the last question is still waited for: not again
    auto answer = std::make_shared<Answer>();
    asked_ = answer;
    QMetaObject::invokeMethod(engine_, [engine = engine_, answer] {
        answer->lack = engine->lack();
        if (answer->lack == Lack::Nothing)
            answer->voices = engine->voices();
        answer->answered = true;
        answer->given.release();
    });
    if (!answer->given.tryAcquire(1, kAnswerWithinMs))
        return nullptr;
    return answer;
}

Speaker::Lack QtSpeaker::lack() {
    const auto answer = ask();
    return answer ? answer->lack : Lack::NoAnswer;
}

QStringList QtSpeaker::voices() {
    const auto answer = ask();
    return answer ? answer->voices : QStringList();
}

void QtSpeaker::setVoice(const QString& name) {
    QMetaObject::invokeMethod(engine_, [engine = engine_, name] { engine->setVoice(name); });
}

void QtSpeaker::setRate(double rate) {
    QMetaObject::invokeMethod(engine_, [engine = engine_, rate] { engine->setRate(rate); });
}

void QtSpeaker::setPitch(double pitch) {
    QMetaObject::invokeMethod(engine_, [engine = engine_, pitch] { engine->setPitch(pitch); });
}

void QtSpeaker::say(const QString& sentence) {
    const int ticket = ++ticket_;
    QMetaObject::invokeMethod(engine_,
                              [engine = engine_, sentence, ticket] { engine->say(sentence, ticket); });
}

void QtSpeaker::stop() {
    ++ticket_; // an end or failure told late belongs to no sentence
    QMetaObject::invokeMethod(engine_, [engine = engine_] { engine->stop(); });
}
