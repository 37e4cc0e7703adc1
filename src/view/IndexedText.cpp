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
    scanStarts([d](qsizetype i) { return d[i]; }, d, text_.size(), 0, text_.size(), starts_);
    indexAt_ = qsizetype(starts_.size());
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
    return paragraph < indexAt_ ? starts_[size_t(paragraph)]
                                : starts_[size_t(paragraph + indexGap_)] + shift_;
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
    const qsizetype* s = starts_.data();
    const qsizetype* afterGap = s + indexAt_ + indexGap_;
    const qsizetype* end = s + starts_.size();
    if (afterGap < end && offset >= *afterGap + shift_)
        return indexAt_ + (std::upper_bound(afterGap, end, offset - shift_) - afterGap) - 1;
    return std::max<qsizetype>(0, (std::upper_bound(s, s + indexAt_, offset) - s) - 1);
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
        memory::move(d + to + gap_, d + to, size_t(gapAt_ - to) * sizeof(char16_t));
    else
        memory::move(d + gapAt_, d + gapAt_ + gap_, size_t(to - gapAt_) * sizeof(char16_t));
    gapAt_ = to;
}

void IndexedText::widenGap(qsizetype room, qsizetype atLeast) {
    if (gap_ >= room)
        return;
    const qsizetype grow = std::max(room - gap_, atLeast);
    const qsizetype tail = text_.size() - gapAt_ - gap_;
    text_.resize(text_.size() + grow);
    char16_t* d = reinterpret_cast<char16_t*>(text_.data());
    memory::move(d + gapAt_ + gap_ + grow, d + gapAt_ + gap_, size_t(tail) * sizeof(char16_t));
    gap_ += grow;
}

void IndexedText::moveIndexGap(qsizetype paragraph) {
    // One pass over the starts between, moved and shifted together.
    qsizetype* s = starts_.data();
    const qsizetype gap = indexGap_;
    const qsizetype shift = shift_;
    for (qsizetype i = indexAt_ - 1; i >= paragraph; --i)
        s[i + gap] = s[i] - shift;
    for (qsizetype i = indexAt_; i < paragraph; ++i)
        s[i] = s[i + gap] + shift;
    indexAt_ = paragraph;
}

void IndexedText::widenIndexGap(qsizetype room) {
    if (indexGap_ >= room)
        return;
    const qsizetype grow = std::max(room - indexGap_, qsizetype(1) << 10);
    starts_.insert(starts_.begin() + indexAt_ + indexGap_, size_t(grow), 0);
    indexGap_ += grow;
}

qsizetype IndexedText::indexGapFor(qsizetype at) const {
    return std::max<qsizetype>(0, paragraphAt(at) - 1) + 1;
}

bool IndexedText::moveGapsTowards(qsizetype at, qsizetype most) {
    at = std::clamp<qsizetype>(at, 0, size());
    if (gap_ == 0) { // closed for text(): opened again at the end, where it costs nothing
        gapAt_ = size();
        widenGap(1, kGapGrowth);
    }
    if (gapAt_ != at) {
        moveGap(gapAt_ < at ? std::min(at, gapAt_ + most) : std::max(at, gapAt_ - most));
        if (gapAt_ != at)
            return false;
    }
    // The index: eight bytes a paragraph, far fewer than the characters moved.
    const qsizetype paragraph = indexGapFor(at);
    const qsizetype step = std::max<qsizetype>(1, most / 16);
    moveIndexGap(indexAt_ < paragraph ? std::min(paragraph, indexAt_ + step)
                                      : std::max(paragraph, indexAt_ - step));
    return indexAt_ == paragraph;
}

void IndexedText::reserve(qsizetype size) {
    text_.reserve(size + gap_);
    memory::adviseLargePages(text_.constData(), text_.capacity() * qsizetype(sizeof(char16_t)));
    // Paragraphs as dense as in the text so far, and half as many again (a paragraph of 16
    // characters at least): growing by doubling would hold the old starts and twice their room
    // at once, and room never used is never touched.
    const qsizetype known = std::max<qsizetype>(1, this->size());
    const qsizetype expected = size / known * paragraphCount() * 3 / 2;
    starts_.reserve(starts_.size() + size_t(std::min(expected, size / 16)));
    memory::adviseLargePages(starts_.data(), qsizetype(starts_.capacity() * sizeof(qsizetype)));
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
    starts_.resize(size_t(indexAt_)); // the index's gap, at the end, is given up
    indexGap_ = 0;
    for (qsizetype p = 1; p < more.paragraphCount(); ++p)
        starts_.push_back(end + more.paragraphStart(p));
    indexAt_ = qsizetype(starts_.size());
}

QString IndexedText::takeStorage() {
    QString storage = std::move(text_);
    *this = IndexedText();
    return storage;
}

void IndexedText::replace(qsizetype at, qsizetype removed, QStringView inserted) {
    // Paragraphs from the one before the edit to the one after it are found again; a line
    // end can join or part across the edit's borders (a CR before, an LF after).
    const qsizetype first = indexGapFor(at) - 1;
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
    indexGap_ += past - first - 1; // the starts found again leave the index
    shift_ += delta;
    widenIndexGap(qsizetype(found.size()));
    std::copy(found.begin(), found.end(), starts_.begin() + indexAt_);
    indexAt_ += qsizetype(found.size());
    indexGap_ -= qsizetype(found.size());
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
