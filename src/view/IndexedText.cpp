// Finding paragraph starts, cutting overlong ones, and moving the gaps as the text is edited.
#include "IndexedText.h"

#include "platform/Memory.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;
constexpr qsizetype kGapGrowth = 1 << 14; // characters typed before the gap grows again

// The first offset from `i` on, before `to`, whose character may end a line (a control
// character up to CR, or U+2029), or `to`: eight characters a step where the processor can,
// as a whole novel is indexed while it is read.
qsizetype plainRunEnd(const char16_t* d, qsizetype i, qsizetype to) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i separator = _mm_set1_epi16(short(kParagraphSeparator));
    const __m128i zero = _mm_setzero_si128();
    for (; to - i >= 8; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i upToCr = _mm_cmpeq_epi16(_mm_subs_epu16(x, cr), zero);
        if (_mm_movemask_epi8(_mm_or_si128(upToCr, _mm_cmpeq_epi16(x, separator))) != 0)
            break;
    }
#endif
    while (i < to && d[i] > u'\r' && d[i] != kParagraphSeparator)
        ++i;
    return i;
}

// Appends the start of every paragraph that begins after a line end found in [from, to),
// `from` being a paragraph's start; `at` gives the character at an offset, and `direct` the
// characters themselves where they stand in one piece (nullptr where a gap splits them). A
// paragraph longer than kLongest is cut into pieces without a line end between them, so that
// no piece is too long to lay out at once.
template <typename CharAt, typename Starts>
void scanStarts(const CharAt& at, const char16_t* direct, qsizetype size, qsizetype from,
                qsizetype to, Starts& out) {
    qsizetype pieceStart = from;
    for (qsizetype i = from; i < to; ++i) {
        if (direct) {
            i = plainRunEnd(direct, i, std::min(to, pieceStart + IndexedText::kLongest));
            if (i == to)
                break;
        }
        const char16_t c = at(i);
        if (c == u'\n' || c == kParagraphSeparator) {
            out.push_back(pieceStart = i + 1);
        } else if (c == u'\r') {
            if (i + 1 < size && at(i + 1) == u'\n')
                ++i;
            out.push_back(pieceStart = i + 1);
        } else if (i - pieceStart >= IndexedText::kLongest &&
                   !(QChar::isLowSurrogate(c) && QChar::isHighSurrogate(at(i - 1)))) {
            // Never inside a character's pair; a lone low surrogate (a carried byte) is a
            // character of its own, and a run of them is cut like any other.
            out.push_back(pieceStart = i);
        }
    }
}

} // namespace

qsizetype lineEndLength(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c == u'\r')
        return (i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    return (c == u'\n' || c == QChar::ParagraphSeparator) ? 1 : 0;
}

IndexedText::IndexedText(QString text) : text_(std::move(text)) {
    const char16_t* d = reinterpret_cast<const char16_t*>(text_.constData());
    scanStarts([d](qsizetype i) { return d[i]; }, d, text_.size(), 0, text_.size(), before_);
}

const QString& IndexedText::text() const {
    if (gap_ > 0) {
        const qsizetype n = size();
        moveGap(n);
        text_.resize(n); // the gap stays behind as spare room
        gap_ = 0;
    }
    return text_;
}

QString IndexedText::mid(qsizetype from, qsizetype length) const {
    from = std::clamp<qsizetype>(from, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - from);
    if (gap_ == 0 || from + length <= gapAt_)
        return text_.mid(from, length);
    if (from >= gapAt_)
        return text_.mid(from + gap_, length);
    return text_.mid(from, gapAt_ - from) + text_.mid(gapAt_ + gap_, from + length - gapAt_);
}

qsizetype IndexedText::paragraphStart(qsizetype paragraph) const {
    const qsizetype before = qsizetype(before_.size());
    return paragraph < before ? before_[size_t(paragraph)]
                              : after_[size_t(paragraph - before)] + shift_;
}

qsizetype IndexedText::paragraphEnd(qsizetype paragraph) const {
    if (paragraph + 1 >= paragraphCount())
        return size();
    const qsizetype start = paragraphStart(paragraph);
    const qsizetype next = paragraphStart(paragraph + 1);
    switch (at(next - 1).unicode()) {
    case u'\n': // a paragraph's own text holds no CR: one before the LF is part of its line end
        return next - 2 >= start && at(next - 2) == u'\r' ? next - 2 : next - 1;
    case u'\r':
    case kParagraphSeparator:
        return next - 1;
    default: // a piece of a long paragraph
        return next;
    }
}

QStringView IndexedText::paragraph(qsizetype paragraph) const {
    const qsizetype start = paragraphStart(paragraph);
    const qsizetype end = paragraphEnd(paragraph);
    if (gap_ > 0 && gapAt_ > start && gapAt_ < end)
        moveGap(end); // one paragraph at most: the view needs it in one piece
    const qsizetype from = gap_ > 0 && gapAt_ <= start ? start + gap_ : start;
    return QStringView(text_.constData() + from, end - start);
}

qsizetype IndexedText::paragraphAt(qsizetype offset) const {
    if (!after_.empty() && offset >= after_.front() + shift_) {
        const auto after = std::upper_bound(after_.begin(), after_.end(), offset - shift_);
        return qsizetype(before_.size()) + (after - after_.begin()) - 1;
    }
    const auto after = std::upper_bound(before_.begin(), before_.end(), offset);
    return std::max<qsizetype>(0, (after - before_.begin()) - 1);
}

qsizetype IndexedText::snap(qsizetype offset) const {
    offset = std::clamp<qsizetype>(offset, 0, size());
    return std::min(offset, paragraphEnd(paragraphAt(offset)));
}

QString IndexedText::firstLineEnd() const {
    for (qsizetype p = 0; p + 1 < paragraphCount(); ++p)
        if (const qsizetype end = paragraphEnd(p); end < paragraphStart(p + 1))
            return mid(end, paragraphStart(p + 1) - end);
    return QStringLiteral("\r\n");
}

void IndexedText::moveGap(qsizetype to) const {
    if (gap_ == 0 || to == gapAt_) {
        gapAt_ = to;
        return;
    }
    char16_t* d = reinterpret_cast<char16_t*>(text_.data());
    if (to < gapAt_)
        std::memmove(d + to + gap_, d + to, size_t(gapAt_ - to) * sizeof(char16_t));
    else
        std::memmove(d + gapAt_, d + gapAt_ + gap_, size_t(to - gapAt_) * sizeof(char16_t));
    gapAt_ = to;
}

void IndexedText::widenGap(qsizetype room, qsizetype atLeast) {
    if (gap_ >= room)
        return;
    const qsizetype grow = std::max(room - gap_, atLeast);
    const qsizetype tail = text_.size() - gapAt_ - gap_;
    text_.resize(text_.size() + grow);
    char16_t* d = reinterpret_cast<char16_t*>(text_.data());
    std::memmove(d + gapAt_ + gap_ + grow, d + gapAt_ + gap_, size_t(tail) * sizeof(char16_t));
    gap_ += grow;
}

void IndexedText::moveIndexGap(qsizetype paragraph) {
    while (qsizetype(before_.size()) > paragraph) {
        after_.push_front(before_.back() - shift_);
        before_.pop_back();
    }
    while (qsizetype(before_.size()) < paragraph) {
        before_.push_back(after_.front() + shift_);
        after_.pop_front();
    }
}

void IndexedText::reserve(qsizetype size) {
    text_.reserve(size + gap_);
    memory::adviseLargePages(text_.constData(), text_.capacity() * qsizetype(sizeof(char16_t)));
    // Paragraphs as dense as in the text so far, and half as many again (a paragraph of 16
    // characters at least): growing by doubling would hold the old starts and twice their room
    // at once, and room never used is never touched.
    const qsizetype known = std::max<qsizetype>(1, this->size());
    const qsizetype expected = size / known * paragraphCount() * 3 / 2;
    before_.reserve(size_t(paragraphCount() + std::min(expected, size / 16)));
}

void IndexedText::append(const IndexedText& more) {
    const qsizetype end = size();
    if (end > 0 && at(end - 1) != u'\n') { // a line end could join across: found again
        replace(end, 0, more.text());
        return;
    }
    // After a line feed the paragraphs of `more` are found as they would be in the whole text;
    // its first one is this text's last, empty one.
    const QString& added = more.text();
    moveGap(end);
    widenGap(added.size(), 0); // exactly: room to spare would outgrow the room reserved
    std::memcpy(reinterpret_cast<char16_t*>(text_.data()) + end, added.constData(),
                size_t(added.size()) * sizeof(char16_t));
    gapAt_ += added.size();
    gap_ -= added.size();
    moveIndexGap(paragraphCount());
    for (qsizetype p = 1; p < more.paragraphCount(); ++p)
        before_.push_back(end + more.paragraphStart(p));
}

QString IndexedText::takeStorage() {
    QString storage = std::move(text_);
    *this = IndexedText();
    return storage;
}

void IndexedText::replace(qsizetype at, qsizetype removed, QStringView inserted) {
    // Paragraphs from the one before the edit to the one after it are found again; a line
    // end can join or part across the edit's borders (a CR before, an LF after).
    const qsizetype first = std::max<qsizetype>(0, paragraphAt(at) - 1);
    const qsizetype past = std::min(paragraphAt(at + removed) + 2, paragraphCount());
    const qsizetype delta = inserted.size() - removed;
    const bool toEnd = past == paragraphCount();
    const qsizetype rescanFrom = paragraphStart(first);
    const qsizetype rescanEnd = (toEnd ? size() : paragraphStart(past)) + delta;

    moveGap(at);
    gap_ += removed; // the removed characters follow the gap: they join it
    widenGap(inserted.size(), kGapGrowth);
    if (!inserted.isEmpty()) // a removal passes no characters, maybe not even a pointer
        std::memcpy(reinterpret_cast<char16_t*>(text_.data()) + at, inserted.data(),
                    size_t(inserted.size()) * sizeof(char16_t));
    gapAt_ += inserted.size();
    gap_ -= inserted.size();

    std::vector<qsizetype> found;
    scanStarts([this](qsizetype i) { return char16_t(this->at(i).unicode()); }, nullptr, size(),
               rescanFrom, rescanEnd, found);
    if (!toEnd) // the start at rescanEnd is the next kept one
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [rescanEnd](qsizetype s) { return s >= rescanEnd; }),
                    found.end());
    moveIndexGap(first + 1);
    after_.erase(after_.begin(), after_.begin() + (past - first - 1));
    shift_ += delta;
    before_.insert(before_.end(), found.begin(), found.end());
}

QString withLineEnds(QStringView text, QStringView ending) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = lineEndLength(text, i);
        if (len == 0) {
            out.append(text[i]);
        } else {
            out.append(ending);
            i += len - 1;
        }
    }
    return out;
}
