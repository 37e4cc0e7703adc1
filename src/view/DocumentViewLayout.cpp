// Layout, scrolling and painting of the document view: only the paragraphs near the screen
// are laid out, each by a QTextLayout of its own (shaping, fallback fonts and input methods
// stay Qt's), and dropped again once they are far from it.
#include "DocumentView.h"

#include "platform/controls/Appearance.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr size_t kLayoutsKept = 400;      // paragraphs kept laid out beyond the screen's
constexpr qsizetype kLayoutsAround = 100; // kept on either side of the screen when trimming

} // namespace

// Returns the paragraph's cached QTextLayout, or builds one, wraps it to the current width and
// records its height in heights_ before caching it. The reference stays valid until dropLayouts,
// relayoutEdited or trimLayouts removes the entry.
QTextLayout& DocumentView::layout(qsizetype paragraph) const {
    // The width is kept at least 1: with a 100 px viewport and a 60 px side margin, 100 - 120
    // gives -20, so 1 is used.
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * sideMargin());
    // Every wrap depends on the width, so a new width drops all layouts, heights and the cached
    // last page before anything is laid out.
    if (width != layoutWidth_) {
        dropLayouts();
        layoutWidth_ = width;
    }
    if (auto it = layouts_.find(paragraph); it != layouts_.end())
        return *it->second;

    const qsizetype start = doc_.paragraphStart(paragraph);
    const qsizetype end = doc_.paragraphEnd(paragraph);
    auto l =
        std::make_unique<QTextLayout>(doc_.paragraph(paragraph).toString(), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    l->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    // Colour runs carry document offsets and are made relative to the paragraph: a run 120..130 in
    // a paragraph starting at 100 becomes start 20, length 10.
    for (const ColorRuns::Run& run : colors_.within(start, end)) {
        QTextLayout::FormatRange range;
        range.start = int(run.from - start);
        range.length = int(run.to - run.from);
        range.format.setForeground(*appearance::toQColor(run.color));
        formats.append(range);
    }
    // Preedit text appears only in the caret's paragraph, at the caret's column. Its format
    // attributes are shifted by that column, because they count from the preedit's start.
    if (!preedit_.isEmpty() && doc_.paragraphAt(caret_) == paragraph) {
        const int at = int(caret_ - start);
        l->setPreeditArea(at, preedit_);
        for (const QInputMethodEvent::Attribute& a : preeditAttributes_) {
            // Only text formats become format ranges; the preedit's cursor attribute is read in
            // paintEvent.
            if (a.type != QInputMethodEvent::TextFormat)
                continue;
            const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (f.isValid())
                formats.append({at + a.start, a.length, f});
        }
    }
    l->setFormats(formats);
    l->setCacheEnabled(true);

    qreal y = 0;
    l->beginLayout();
    for (QTextLine line = l->createLine(); line.isValid(); line = l->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        // Each line's height is scaled by lineSpacing_, so the next line starts that far below
        // this one.
        y += line.height() * lineSpacing_;
    }
    l->endLayout();
    // The height is the scaled line heights plus paragraphSpacing_; paragraphHeight reads it back
    // after calling layout.
    heights_[paragraph] = y + paragraphSpacing_;
    return *layouts_.emplace(paragraph, std::move(l)).first->second;
}

qreal DocumentView::paragraphHeight(qsizetype paragraph) const {
    layout(paragraph);
    return heights_[paragraph];
}

int DocumentView::lineCount(qsizetype paragraph) const {
    return layout(paragraph).lineCount();
}

qreal DocumentView::lineExtent(Line line) const {
    const QTextLayout& l = layout(line.paragraph);
    const qreal next = line.line + 1 < l.lineCount() ? l.lineAt(line.line + 1).y()
                                                     : paragraphHeight(line.paragraph);
    return next - l.lineAt(line.line).y();
}

qsizetype DocumentView::lineStart(Line line) const {
    return doc_.paragraphStart(line.paragraph) +
           layout(line.paragraph).lineAt(line.line).textStart();
}

DocumentView::Line DocumentView::lineOf(qsizetype offset) const {
    const qsizetype p = doc_.paragraphAt(offset);
    const QTextLayout& l = layout(p);
    const int column = int(std::min(offset, doc_.paragraphEnd(p)) - doc_.paragraphStart(p));
    for (int i = l.lineCount() - 1; i > 0; --i)
        if (l.lineAt(i).textStart() <= column)
            return {p, i};
    return {p, 0};
}

// Returns false, leaving the line unchanged, only on the last line of the last paragraph.
bool DocumentView::nextLine(Line& line) const {
    if (line.line + 1 < lineCount(line.paragraph)) {
        ++line.line;
        return true;
    }
    if (line.paragraph + 1 >= doc_.paragraphCount())
        return false;
    line = {line.paragraph + 1, 0};
    return true;
}

bool DocumentView::previousLine(Line& line) const {
    if (line.line > 0) {
        --line.line;
        return true;
    }
    if (line.paragraph == 0)
        return false;
    line = {line.paragraph - 1, lineCount(line.paragraph - 1) - 1};
    return true;
}

// The top margin shows only while the view starts at offset 0; shift_ pulls the text up during
// smooth scrolling.
qreal DocumentView::textTop() const {
    return (top_ == 0 ? margins_ : 0) - shift_;
}

// When maxLineChars_ is set, the text is centred in a column that many wide-character advances
// wide, never closer to the edge than margins_. For example, 40 characters of 20 px give 801 px;
// in a 1000 px viewport the margin is floor(199 / 2) = 99.
qreal DocumentView::sideMargin() const {
    if (maxLineChars_ == 0)
        return margins_;
    // A pixel more than the characters need, so that rounding never pushes the last one over.
    const qreal column =
        maxLineChars_ * QFontMetricsF(font()).horizontalAdvance(QChar(0x4E2D)) + 1; // 中
    return std::max<qreal>(margins_, std::floor((viewport()->width() - column) / 2));
}

qreal DocumentView::pageHeight() const {
    return std::max(1, viewport()->height() - margins_);
}

// Cached until the layouts are dropped or an edit resets it. It walks back from the last line
// while the lines fit in pageHeight, so it always includes the last line, even one taller than the
// page.
qsizetype DocumentView::maxTop() const {
    if (maxTop_)
        return *maxTop_;
    // The last page: as many lines back from the end as fit on the screen.
    const qsizetype last = doc_.paragraphCount() - 1;
    Line line{last, lineCount(last) - 1};
    qreal used = lineExtent(line);
    for (Line before = line; previousLine(before);) {
        const qreal extent = lineExtent(before);
        if (used + extent > pageHeight())
            break;
        used += extent;
        line = before;
    }
    maxTop_ = lineStart(line);
    return *maxTop_;
}

// wantedTop_ remembers the asked-for offset, so placeTop can place it again after a resize changes
// the wrapping or the last page.
void DocumentView::setTop(qsizetype offset) {
    wantedTop_ = std::clamp<qsizetype>(offset, 0, doc_.size());
    placeTop();
}

void DocumentView::placeTop() {
    const qsizetype offset = std::clamp<qsizetype>(wantedTop_, 0, std::max<qsizetype>(maxTop(), 0));
    // The top always snaps to the start of the line holding the offset, and any partial shift is
    // cleared.
    top_ = lineStart(lineOf(offset));
    shift_ = 0;
    syncScrollBar();
    viewport()->update();
}

// Forward steps stop once the line reaches the last page's start; backward steps stop at the first
// line.
void DocumentView::scrollLines(int lines) {
    Line line = lineOf(top_);
    for (; lines > 0 && line.paragraph < doc_.paragraphCount() && lineStart(line) < maxTop();
         --lines)
        nextLine(line);
    for (; lines < 0 && previousLine(line); ++lines) {
    }
    setTop(lineStart(line));
}

// Adds pixels to the partial shift and turns each whole line it passes into a new top. For
// example, shift 5 plus 30 with a 24 px first line moves one line and leaves 11. Returns false
// only on the last page once reading has ended.
bool DocumentView::scrollSmoothly(qreal pixels) {
    readAround();
    if (top_ >= maxTop() && !loading()) {
        shift_ = 0; // the last page shows whole
        return false;
    }
    Line line = lineOf(top_);
    qreal shift = shift_ + pixels;
    while (shift >= lineExtent(line) && lineStart(line) < maxTop()) {
        shift -= lineExtent(line);
        if (!nextLine(line))
            break;
    }
    const qsizetype top = std::min(lineStart(line), maxTop());
    if (top != top_)
        setTop(top);
    // At the last page the shift is dropped, so that page lines up with the bottom and shows
    // whole.
    shift_ = top < maxTop() ? shift : 0;
    viewport()->update();
    return true;
}

// Reports whether the page actually moved, which fails on the last page.
bool DocumentView::turnPage() {
    readAround();
    const qsizetype before = top_;
    scrollLines(linesOnPage());
    return top_ != before;
}

// Counts the lines from the top that end inside the viewport, including the top margin; the result
// is at least 1 even when the first line overflows.
int DocumentView::linesOnPage() const {
    Line line = lineOf(top_);
    qreal used = textTop() + lineExtent(line);
    int lines = 1;
    while (nextLine(line) && used + lineExtent(line) <= viewport()->height()) {
        used += lineExtent(line);
        ++lines;
    }
    return lines;
}

void DocumentView::ensureCaretVisible() {
    const Line caret = lineOf(caret_);
    const qsizetype caretLine = lineStart(caret);
    // A caret line at or above the top simply becomes the top.
    if (caretLine <= top_) {
        setTop(caretLine);
        return;
    }
    // Below the top: keep it when it ends on the screen, else make it the last line shown.
    Line line = lineOf(top_);
    qreal bottom = textTop() + lineExtent(line);
    // Walks the lines on screen; if the caret's line ends inside the viewport, the view is left as
    // it is.
    while (bottom <= viewport()->height() && nextLine(line)) {
        if (line.paragraph == caret.paragraph && line.line == caret.line) {
            if (bottom + lineExtent(line) <= viewport()->height())
                return;
            break;
        }
        bottom += lineExtent(line);
    }
    // Otherwise the caret's line becomes the last one shown: earlier lines are added while they
    // still fit in pageHeight.
    line = caret;
    qreal used = lineExtent(line);
    for (Line before = line; previousLine(before);) {
        if (used + lineExtent(before) > pageHeight())
            break;
        used += lineExtent(before);
        line = before;
    }
    setTop(lineStart(line));
}

// Starts y above textTop by the top line's position within its paragraph, so the top line lands at
// textTop. Points below the text fall into the last paragraph.
qsizetype DocumentView::offsetAt(QPointF point) const {
    Line top = lineOf(top_);
    qreal y = textTop() - layout(top.paragraph).lineAt(top.line).y();
    for (qsizetype p = top.paragraph; p < doc_.paragraphCount(); ++p) {
        const QTextLayout& l = layout(p);
        const qreal height = paragraphHeight(p);
        if (point.y() < y + height || p + 1 == doc_.paragraphCount()) {
            // In the first paragraph the search starts at the top line, since earlier lines are
            // scrolled off.
            int i = p == top.paragraph ? top.line : 0;
            while (i + 1 < l.lineCount() && point.y() >= y + l.lineAt(i + 1).y())
                ++i;
            // x is taken relative to the side margin, where draw places the text.
            const int column = l.lineAt(i).xToCursor(point.x() - sideMargin());
            return doc_.paragraphStart(p) + column;
        }
        y += height;
    }
    return doc_.size();
}

// Returns an empty rect for offsets above the top or below the viewport; otherwise a 1 px wide
// rect at the cursor's x, as tall as its line.
QRectF DocumentView::rectOf(qsizetype offset) const {
    if (offset < top_)
        return {};
    const Line caret = lineOf(offset);
    Line line = lineOf(top_);
    qreal y = textTop() - layout(line.paragraph).lineAt(line.line).y();
    // Adds whole paragraph heights up to the caret's paragraph and gives up as soon as they pass
    // the bottom.
    for (qsizetype p = line.paragraph; p < caret.paragraph; ++p) {
        y += paragraphHeight(p);
        if (y > viewport()->height())
            return {};
    }
    const QTextLine l = layout(caret.paragraph).lineAt(caret.line);
    const qreal x = l.cursorToX(int(offset - doc_.paragraphStart(caret.paragraph)));
    if (y + l.y() >= viewport()->height())
        return {};
    return QRectF(sideMargin() + x, y + l.y(), 1, l.height());
}

// The range and value count characters up to the last page's start, and the page step counts the
// characters one screen holds. Signals are blocked, so setting the value does not come back as
// scrollBarMoved.
void DocumentView::syncScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker quiet(bar);
    const qsizetype end = maxTop();
    bar->setRange(0, int(end));
    // The slider's length shows how much of the text a screen holds.
    Line line = lineOf(top_);
    for (int i = linesOnPage(); i > 0 && nextLine(line); --i) {
    }
    bar->setPageStep(int(std::max<qsizetype>(1, lineStart(line) - top_)));
    bar->setSingleStep(1);
    bar->setValue(int(top_));
    // firstShownMoved is emitted only when the top differs from the one last reported.
    if (std::exchange(reportedTop_, top_) != top_)
        emit firstShownMoved();
}

// Steps and pages move by whole lines rather than by the bar's character counts, and the new
// position is limited to the last page's start.
void DocumentView::scrollBarAction(int action) {
    QScrollBar* bar = verticalScrollBar();
    Line line = lineOf(top_);
    const int page = linesOnPage();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        nextLine(line);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        previousLine(line);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        for (int i = 0; i < page && nextLine(line); ++i) {
        }
        break;
    case QAbstractSlider::SliderPageStepSub:
        for (int i = 0; i < page && previousLine(line); ++i) {
        }
        break;
    default:
        return; // dragging and the ends keep the slider's own place
    }
    bar->setSliderPosition(int(std::min(lineStart(line), maxTop())));
}

void DocumentView::scrollBarMoved(int value) {
    // The bar's maximum maps exactly to the last page. Other values snap to their line start, and
    // wantedTop_ follows so a resize keeps the place.
    top_ = value >= verticalScrollBar()->maximum() ? maxTop() : lineStart(lineOf(value));
    shift_ = 0;
    wantedTop_ = top_;
    viewport()->update();
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Layouts are dropped before placeTop, so the top is placed with the new width's wrapping.
    dropLayouts();
    placeTop();
}

void DocumentView::dropLayouts() const {
    layouts_.clear();
    heights_.clear();
    maxTop_.reset();
}

// Layouts and heights before first - 1 are kept as they are; those after last + 1 move by the
// change in paragraph count. For example, an edit in paragraph 5 that adds 2 paragraphs keeps
// 0..3, drops 4..6 and moves 7 to 9.
void DocumentView::relayoutEdited(qsizetype first, qsizetype last, qsizetype paragraphs,
                                  qsizetype editEnd, qsizetype characters) const {
    // A line end can join or part at the edit's borders: the paragraphs on either side of it
    // are laid out again too.
    const qsizetype from = first - 1, to = last + 1;
    decltype(layouts_) layouts;
    decltype(heights_) heights;
    for (auto& [p, l] : layouts_) {
        if (p < from)
            layouts.emplace(p, std::move(l));
        else if (p > to)
            layouts.emplace(p + paragraphs, std::move(l));
    }
    for (const auto& [p, h] : heights_) {
        if (p < from)
            heights.emplace(p, h);
        else if (p > to)
            heights.emplace(p + paragraphs, h);
    }
    layouts_ = std::move(layouts);
    heights_ = std::move(heights);
    // The last page stays where it was unless the edit reached into it.
    if (maxTop_ && *maxTop_ > editEnd && doc_.paragraphAt(*maxTop_ + characters) > to + paragraphs)
        *maxTop_ += characters;
    else
        maxTop_.reset();
}

// Does nothing until more than kLayoutsKept layouts are cached. It then keeps those within
// kLayoutsAround of the painted range plus the caret's paragraph, dropping their heights with
// them.
void DocumentView::trimLayouts(qsizetype keepFrom, qsizetype keepTo) const {
    if (layouts_.size() <= kLayoutsKept)
        return;
    const qsizetype caret = doc_.paragraphAt(caret_);
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        const qsizetype p = it->first;
        if (p >= keepFrom - kLayoutsAround && p <= keepTo + kLayoutsAround && p != caret) {
            ++it;
            continue;
        }
        heights_.erase(p);
        it = layouts_.erase(it);
    }
}

void DocumentView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), *appearance::toQColor(backColor_));
    if (wanted_) { // the page asked for is not read yet: rather nothing than the wrong page
        paintLoadingMark(painter);
        letReadingGo();
        return;
    }
    const QColor text = *appearance::toQColor(foreColor_);
    const qsizetype from = selFrom(), to = selTo();
    const Line top = lineOf(top_);
    const qsizetype caretParagraph = doc_.paragraphAt(caret_);
    // Like offsetAt, y is set so the top line is drawn at textTop.
    qreal y = textTop() - layout(top.paragraph).lineAt(top.line).y();
    qsizetype p = top.paragraph;
    // Paints paragraphs until one starts below the viewport; p ends one past the last one painted.
    for (; p < doc_.paragraphCount() && y < viewport()->height(); ++p) {
        QTextLayout& l = layout(p);
        const qsizetype start = doc_.paragraphStart(p);
        const qsizetype end = doc_.paragraphEnd(p);
        QList<QTextLayout::FormatRange> selection;
        // The selection is clipped to this paragraph: a selection 90..130 over a paragraph
        // 100..150 gives start 0, length 30.
        if (from < to && from <= end && to > start) {
            QTextLayout::FormatRange range;
            range.start = int(std::max(from, start) - start);
            range.length = int(std::min(to, end) - start) - range.start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection.append(range);
        }
        painter.setPen(text);
        const QPointF origin(sideMargin(), y);
        l.draw(&painter, origin, selection);
        // The caret is drawn only with focus and while caretShown_ is set; during composition the
        // preedit's cursor attribute moves it within the preedit text.
        if (p == caretParagraph && caretShown_ && hasFocus()) {
            int column = int(caret_ - start);
            if (!preedit_.isEmpty())
                for (const QInputMethodEvent::Attribute& a : preeditAttributes_)
                    if (a.type == QInputMethodEvent::Cursor)
                        column += a.start;
            l.drawCursor(&painter, origin, column, 2);
        }
        y += paragraphHeight(p);
    }
    // Trimming runs after painting, so the layouts just drawn are kept.
    trimLayouts(top.paragraph, p);
    // While the rest is still being read, the mark is drawn over the text. letReadingGo starts the
    // reading once the head has been painted.
    if (loading()) {
        paintLoadingMark(painter);
        letReadingGo();
    }
}
