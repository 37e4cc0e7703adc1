#pragma once

#include <QString>

#include <vector>

// A document's text kept once, exactly as given, with the offsets where its paragraphs start.
// A paragraph ends at a line end: CR LF (two characters), a lone LF, a lone CR or U+2029; the
// line end belongs to no paragraph's own text. Offsets are UTF-16 code units of the text.
class IndexedText final {
  public:
    // Characters of the longest paragraph laid out in one piece; longer ones are cut in pieces.
    static constexpr qsizetype kLongest = 1 << 16;

    IndexedText() = default;
    explicit IndexedText(QString text);

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }

    qsizetype paragraphCount() const { return qsizetype(starts_.size()); }
    qsizetype paragraphStart(qsizetype paragraph) const { return starts_[size_t(paragraph)]; }
    // Where the paragraph's own text ends, before its line end (a piece of a long paragraph
    // has none).
    qsizetype paragraphEnd(qsizetype paragraph) const;
    QStringView paragraph(qsizetype paragraph) const;
    // The paragraph holding `offset`; an offset inside a line end belongs to the paragraph it
    // closes, one past the end to the last paragraph.
    qsizetype paragraphAt(qsizetype offset) const;
    // The caret place nearest to `offset`: within the text, and never inside a line end.
    qsizetype snap(qsizetype offset) const;
    // The line end of the first paragraph that has one ("\r\n" when none has).
    QString firstLineEnd() const;

    // Replaces `removed` characters at `at` by `inserted`, keeping the index in step.
    void replace(qsizetype at, qsizetype removed, QStringView inserted);

  private:
    QString text_;
    std::vector<qsizetype> starts_{0};
};

// Length of the line end that begins at `i` (2 for CR LF), 0 when none begins there.
qsizetype lineEndLength(QStringView text, qsizetype i);
