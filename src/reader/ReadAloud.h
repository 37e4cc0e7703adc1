// Reading the book aloud, a sentence at a time, the sentence read selected on the page.
#pragma once

#include "book/Sentences.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DocumentView;
class ExtraSettings;
class QTimer;
class Speaker;

// Reads aloud from the caret (or from the first line shown when the caret is off the page),
// one sentence after another: the sentence being read is selected, the page turns when it
// leaves the page, and at the end of the book it asks for the next file. It goes on while the
// reader is hidden; the boss key holds it. Voice, rate and pitch are kept in qingdengge.ini.
class ReadAloud final : public QObject {
    Q_OBJECT
  public:
    // `view` gives the view shown; `nextFile` opens the next numbered file where the user
    // reads on into it, true when one was opened.
    ReadAloud(Speaker& speaker, ExtraSettings& settings, std::function<DocumentView*()> view,
              std::function<bool()> nextFile, QObject* parent);

    bool running() const { return running_; }
    // Refused, with cannotRead(), where the desktop has no engine or voice to read with.
    void setRunning(bool run);
    // The boss key: silent at once, and on with the same sentence when let go.
    void hold();
    void letGo();

    // What to install for reading aloud, "" when nothing is missing.
    QString missing();
    QStringList voices();
    QString voice() const { return voice_; }
    double rate() const { return rate_; }   // -1 to 1, 0 the voice's own
    double pitch() const { return pitch_; } // -1 to 1
    void setVoice(const QString& name);
    void setRate(double rate);
    void setPitch(double pitch);

    // The views read in: typing into the sentence selected stops the reading first.
    void watch(DocumentView* view);

    // The sentence took far too long: an engine without a sound device takes sentences and
    // never finishes them, and says nothing of it. The reading stops and says why. Its timer
    // calls it, and so can a test.
    void sentenceOverdue();

  signals:
    void runningChanged(bool running);
    void cannotRead(const QString& why);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void readFrom(qsizetype offset);
    void said();
    void failed(const QString& why);

    Speaker& speaker_;
    ExtraSettings& settings_;
    std::function<DocumentView*()> view_;
    std::function<bool()> nextFile_;
    QString voice_;
    double rate_;
    double pitch_;
    QTimer* overdue_;
    bool running_ = false;
    bool held_ = false;
    // The sentence being read, and the text it was cut from: another text meanwhile (an edit,
    // another book opened) reads on from the caret there instead.
    QPointer<DocumentView> reading_;
    quint64 revision_ = 0;
    sentences::Sentence sentence_;
};
