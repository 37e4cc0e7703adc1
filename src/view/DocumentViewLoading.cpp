// Reading the rest of a document while the view already shows its head: the pieces come from
// a reading thread, started once the head is on screen, and are added at the end as they
// arrive; a key, a click or a place asked for waits only for the text it needs. A key that
// needs the whole text (Ctrl+End, select all) is kept and carried out once it is read, the
// window answering meanwhile; only a caller that needs the text itself waits for it all, the
// mark and the wait cursor showing meanwhile.
#include "DocumentView.h"

#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QTimer>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <deque>
#include <limits>
#include <vector>

namespace {

// Characters beyond the caret or the page's top that any one key or click may need: many
// screens, and far less than the head shown at once.
constexpr qsizetype kReadAhead = 1 << 16;
// Pieces read and not added yet, at most: the reading thread runs ahead while the window is
// busy (painting, a key) but does not pile pieces beside the text, each a few MiB at its peak.
constexpr size_t kPiecesAhead = 3;
// Storage of added pieces kept for the reading thread: enough that it decodes into fresh
// memory only at the start, which costs more than the decoding (the kernel clears each page).
constexpr size_t kSparesKept = kPiecesAhead + 1;
// The longest the reading waits for the head to be painted: a view out of sight never is.
constexpr int kHeadShownWithinMs = 250;

} // namespace

struct DocumentView::Incoming {
    QMutex mutex;
    QWaitCondition arrived;
    QWaitCondition taken; // pieces were added, or the reading is to stop
    std::deque<IndexedText> pieces;
    std::vector<QString> spares;
    double read = 0;
    bool finished = false;
    bool broken = false; // the rest could not be read to its end
    bool stop = false;
};

void DocumentView::setText(IndexedText head, ReadRest readRest, qsizetype size) {
    resetDocument(std::move(head));
    doc_.reserve(size);
    auto incoming = std::make_shared<Incoming>();
    incoming_ = incoming;
    // The view outlives the reading: it waits for the thread when it goes.
    auto read = [this, incoming, readRest = std::move(readRest)] {
        const auto wake = [this] {
            QMetaObject::invokeMethod(this, &DocumentView::takeRead, Qt::QueuedConnection);
        };
        const auto more = [&](IndexedText piece, double read) {
            {
                const QMutexLocker lock(&incoming->mutex);
                while (incoming->pieces.size() >= kPiecesAhead && !incoming->stop)
                    incoming->taken.wait(&incoming->mutex);
                if (incoming->stop)
                    return false;
                incoming->pieces.push_back(std::move(piece));
                incoming->read = read;
            }
            incoming->arrived.wakeAll();
            wake();
            return true;
        };
        const auto spare = [&] {
            const QMutexLocker lock(&incoming->mutex);
            QString storage;
            if (!incoming->spares.empty()) {
                storage = std::move(incoming->spares.back());
                incoming->spares.pop_back();
            }
            return storage;
        };
        const bool whole = readRest(more, spare);
        {
            const QMutexLocker lock(&incoming->mutex);
            incoming->finished = true;
            incoming->broken = !whole && !incoming->stop;
        }
        incoming->arrived.wakeAll();
        wake();
    };
    // Not before the head's first paint, which the reading would slow down on a busy machine.
    startReading_ = [this, read = std::move(read)] { reading_ = QtConcurrent::run(read); };
    QTimer::singleShot(kHeadShownWithinMs, this,
                       [this, waiting = std::weak_ptr<Incoming>(incoming)] {
                           if (waiting.lock() == incoming_)
                               letReadingGo();
                       });
    emit change();
}

void DocumentView::letReadingGo() const {
    if (startReading_)
        std::exchange(startReading_, {})();
}

void DocumentView::stopReading() {
    if (incoming_) {
        const QMutexLocker lock(&incoming_->mutex);
        incoming_->stop = true;
        incoming_->taken.wakeAll();
    }
    incoming_.reset();
    startReading_ = {};
    reading_.waitForFinished(); // a piece being decoded, at most
    reading_ = QFuture<void>();
    readShare_ = 0;
    wanted_.reset();
    keptKeys_.clear();
}

void DocumentView::takeRead() {
    if (!incoming_)
        return;
    std::deque<IndexedText> pieces;
    bool finished = false;
    bool broken = false;
    {
        const QMutexLocker lock(&incoming_->mutex);
        pieces.swap(incoming_->pieces);
        finished = incoming_->finished;
        broken = incoming_->broken;
        readShare_ = incoming_->read;
    }
    incoming_->taken.wakeAll();
    std::vector<QString> spares;
    for (IndexedText& piece : pieces) {
        appendRead(piece);
        if (spares.size() < kSparesKept)
            spares.push_back(piece.takeStorage());
    }
    if (!finished && !spares.empty()) {
        const QMutexLocker lock(&incoming_->mutex);
        for (QString& storage : spares)
            if (incoming_->spares.size() < kSparesKept)
                incoming_->spares.push_back(std::move(storage));
    }
    if (finished) { // the thread still wakes the view after this: stopReading waits for it
        incoming_.reset();
        followCaretForEdits();
    }
    if (wanted_ && (doc_.size() > wanted_->offset + kReadAhead || !loading())) {
        auto keys = std::move(keptKeys_); // pressed after the place was asked for: they follow it
        goTo(*wanted_);
        keptKeys_ = std::move(keys);
    }
    carryOutKeptKeys();
    syncScrollBar();
    viewport()->update();
    if (broken)
        emit readBrokenOff();
    if (finished)
        emit readEnded();
}

void DocumentView::appendRead(const IndexedText& piece) {
    // Read text, not an edit: no undo step, no change of the document's revision.
    const qsizetype at = doc_.size();
    const qsizetype last = doc_.paragraphAt(at);
    const qsizetype paragraphs = doc_.paragraphCount();
    doc_.append(piece);
    relayoutEdited(last, last, doc_.paragraphCount() - paragraphs, at, piece.size());
}

void DocumentView::readUpTo(qsizetype offset) const {
    if (!incoming_ || doc_.size() > offset)
        return;
    letReadingGo();
    auto* self = const_cast<DocumentView*>(this);
    if (isVisible())
        self->viewport()->repaint(); // the mark says what is waited for
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    while (incoming_ && doc_.size() <= offset) {
        {
            const QMutexLocker lock(&incoming_->mutex);
            while (incoming_->pieces.empty() && !incoming_->finished)
                incoming_->arrived.wait(&incoming_->mutex);
        }
        self->takeRead();
    }
    QGuiApplication::restoreOverrideCursor();
}

void DocumentView::settle() const {
    readUpTo(std::numeric_limits<qsizetype>::max() - kReadAhead);
}

void DocumentView::readWanted() const {
    if (wanted_)
        readUpTo(wanted_->offset + kReadAhead);
}

void DocumentView::readAround() {
    readWanted();
    readUpTo(std::max(caret_, top_) + kReadAhead);
}

void DocumentView::paintLoadingMark(QPainter& painter) const {
    const QString mark =
        QStringLiteral("正在读取… %1%").arg(QString::number(readShare_ * 100, 'f', 0));
    QFont small = font();
    small.setPointSizeF(std::max(9.0, font().pointSizeF() * 0.6));
    small.setBold(false);
    painter.setFont(small);
    QColor color = palette().color(QPalette::Text);
    color.setAlphaF(0.6);
    painter.setPen(color);
    const QRect room = viewport()->rect().adjusted(margins_, margins_, -margins_, -margins_);
    painter.drawText(room, Qt::AlignRight | Qt::AlignBottom, mark);
}
