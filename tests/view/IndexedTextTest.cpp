#include "view/ColorRuns.h"
#include "view/EditHistory.h"
#include "view/IndexedText.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

QStringList paragraphs(const IndexedText& t) {
    QStringList out;
    for (qsizetype p = 0; p < t.paragraphCount(); ++p)
        out.append(t.paragraph(p).toString());
    return out;
}

std::vector<qsizetype> starts(const IndexedText& t) {
    std::vector<qsizetype> out;
    for (qsizetype p = 0; p < t.paragraphCount(); ++p)
        out.push_back(t.paragraphStart(p));
    return out;
}

const QString kSurrogatePair = QString::fromUtf8("\U00020000"); // two code units

TEST(IndexedText, ParagraphsAndTheirStartsCountEveryLineEndAsItIs) {
    const struct {
        QString text;
        std::vector<qsizetype> starts;
        QStringList paragraphs;
    } cases[] = {
        {QString(), {0}, {QString()}},
        {QStringLiteral("ab\r\ncd"), {0, 4}, {"ab", "cd"}},
        {QStringLiteral("ab\ncd"), {0, 3}, {"ab", "cd"}},
        {QStringLiteral("ab\rcd"), {0, 3}, {"ab", "cd"}},
        {QStringLiteral("ab") + QChar(0x2029) + QStringLiteral("cd"), {0, 3}, {"ab", "cd"}},
        {QStringLiteral("a\r\n"), {0, 3}, {"a", ""}}, // an empty last line
        {QStringLiteral("\r\n\r\n"), {0, 2, 4}, {"", "", ""}},
        {QStringLiteral("a\r\rb\n\r\nc"), {0, 2, 3, 5, 7}, {"a", "", "b", "", "c"}},
        {QStringLiteral("\n\r"), {0, 1, 2}, {"", "", ""}}, // LF CR is two line ends
        {kSurrogatePair + QStringLiteral("\r\n") + kSurrogatePair,
         {0, 4},
         {kSurrogatePair, kSurrogatePair}},
    };
    for (const auto& c : cases) {
        const IndexedText t(c.text);
        EXPECT_EQ(starts(t), c.starts) << c.text.toStdString();
        EXPECT_EQ(paragraphs(t), c.paragraphs) << c.text.toStdString();
        EXPECT_EQ(t.text(), c.text);
    }
}

TEST(IndexedText, OffsetsMapToParagraphsAndSnapOutOfLineEnds) {
    const IndexedText t(QStringLiteral("ab\r\ncd\nef\r") + kSurrogatePair);
    // offset → paragraph, caret place
    const struct {
        qsizetype offset, paragraph, snapped;
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {2, 0, 2},   {3, 0, 2},   {4, 1, 4},   {6, 1, 6},
                 {7, 2, 7},  {9, 2, 9}, {10, 3, 10}, {11, 3, 11}, {12, 3, 12}, {99, 3, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(t.paragraphAt(c.offset), c.paragraph) << c.offset;
        EXPECT_EQ(t.snap(c.offset), c.snapped) << c.offset;
    }
    EXPECT_EQ(t.firstLineEnd(), QStringLiteral("\r\n"));
    EXPECT_EQ(IndexedText(QStringLiteral("a\nb\r\n")).firstLineEnd(), QStringLiteral("\n"));
    EXPECT_EQ(IndexedText(QStringLiteral("one line")).firstLineEnd(), QStringLiteral("\r\n"));
}

TEST(IndexedText, AnEditKeepsTheIndexAsIfBuiltAgain) {
    const struct {
        const char* text;
        qsizetype at, removed;
        const char* inserted;
    } cases[] = {
        {"ab\ncd", 1, 0, "x"},
        {"ab\ncd", 2, 1, ""}, // join two lines
        {"ab\ncd", 1, 0, "1\r\n2\r3"},
        {"a\rb", 2, 0, "\n"}, // CR then LF: one end
        {"a\r\nb", 1, 1, ""},
        {"a\r\nb", 2, 1, "x"}, // CR LF parted
        {"a\nb\nc\nd\ne", 2, 3, "Z"},
        {"a\nb\nc\nd\ne", 0, 9, ""},
        {"x\r", 2, 0, "\n"},
        {"", 0, 0, "\r\n\r\n"},
        {"a\nb\nc\nd\ne\nf", 8, 0, "\r"},
        {"a\r\nb\r\nc", 3, 0, "\r"},
    };
    for (const auto& c : cases) {
        IndexedText edited{QString::fromUtf8(c.text)};
        edited.replace(c.at, c.removed, QString::fromUtf8(c.inserted));
        QString expected = QString::fromUtf8(c.text);
        expected.replace(c.at, c.removed, QString::fromUtf8(c.inserted));
        const IndexedText rebuilt(expected);
        EXPECT_EQ(edited.text(), expected);
        EXPECT_EQ(starts(edited), starts(rebuilt)) << c.text << " @" << c.at;
        EXPECT_EQ(paragraphs(edited), paragraphs(rebuilt)) << c.text << " @" << c.at;
    }
}

TEST(IndexedText, EditsHereAndThereKeepTextAndIndexAsIfBuiltAgain) {
    // Each edit starts where the one before left off: ahead of it, behind it, across line
    // ends, with the whole text read out between some of them.
    const QString pieces[] = {"a", "", "\r", "\n", "\r\n", "xy\nz", "\u2029", "长一点的一段\r\n"};
    QString model =
        QStringLiteral("一\r\n二\n三\r四") + QString(40, u'x') + QStringLiteral("\r\n五");
    IndexedText t(model);
    quint32 seed = 24;
    const auto next = [&seed](quint32 below) {
        seed = seed * 1103515245u + 12345u;
        return qsizetype((seed >> 8) % below);
    };
    for (int i = 0; i < 400; ++i) {
        const qsizetype at = next(quint32(model.size() + 1));
        const qsizetype removed = next(4) == 0 ? next(quint32(model.size() - at + 1)) / 4 : 0;
        const QString& inserted = pieces[next(quint32(std::size(pieces)))];
        if (next(4) == 0) // the gaps brought part of the way towards a place, or all of it
            t.moveGapsTowards(next(quint32(model.size() + 1)), next(2) ? next(12) + 1 : 1 << 20);
        const QString removedText = t.mid(at, removed);
        ASSERT_EQ(removedText, model.mid(at, removed)) << i;
        t.replace(at, removed, inserted);
        model.replace(at, removed, inserted);
        if (next(3) == 0) {
            ASSERT_EQ(t.text(), model) << i;
        }
        const IndexedText rebuilt(model);
        ASSERT_EQ(starts(t), starts(rebuilt)) << i;
        ASSERT_EQ(paragraphs(t), paragraphs(rebuilt)) << i;
        const qsizetype probe = next(quint32(model.size() + 1));
        ASSERT_EQ(t.paragraphAt(probe), rebuilt.paragraphAt(probe)) << i;
        ASSERT_EQ(t.snap(probe), rebuilt.snap(probe)) << i;
    }
    EXPECT_EQ(t.text(), model);
    EXPECT_EQ(t.size(), model.size());
}

// The gaps brought towards the next edit a few characters a step: each step leaves the text
// and its index whole, and an edit anywhere (the place they went to or not) finds them right.
TEST(IndexedText, GapsBroughtTowardsAnEditKeepTextAndIndexAtEveryStep) {
    enum Kind { Edit, Towards, Whole, Append };
    struct Step {
        Step(Kind kind, qsizetype at = 0, qsizetype count = 0, const char* text = "")
            : kind(kind), at(at), count(count), text(QString::fromUtf8(text)) {}
        Kind kind;
        qsizetype at, count; // where; removed characters, or the most a step moves
        QString text;        // inserted or appended
    };
    const QString novel = QStringLiteral("第1章\r\n一\r\n二\n三\r四\r\n\r\n五");
    const qsizetype crlf = novel.indexOf(QStringLiteral("\r\n二")) + 1; // between CR and LF
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"both ends",
         {{Edit, novel.size(), 0, "尾"}, {Towards, 0, 3}, {Towards, 0, 3}, {Towards, 0, 100},
          {Edit, 0, 1, "头\n"}, {Towards, 99, 4}, {Towards, 99, 100}, {Edit, 99, 0, "\r"}}},
        {"across a CR LF",
         {{Edit, 0, 0, "x"}, {Towards, crlf + 1, 2}, {Towards, crlf + 1, 100},
          {Edit, crlf + 1, 0, "y"}, {Towards, crlf + 1, 1}, {Edit, crlf + 2, 1, ""},
          {Towards, crlf, 100}, {Edit, crlf, 1, "\r\r"}}},
        {"after the whole text",
         {{Edit, 8, 0, "改"}, {Whole}, {Towards, 3, 2}, {Edit, 12, 2, "\n"}, {Whole},
          {Towards, 0, 100}, {Whole}, {Edit, 0, 0, "\r\n"}}},
        {"while reading on",
         {{Edit, 4, 0, "改\r"}, {Towards, 1, 2}, {Append, 0, 0, "六\r\n七\n"},
          {Towards, 2, 3}, {Edit, 2, 0, "\n"}, {Append, 0, 0, "\n八"}, {Towards, 0, 100},
          {Append, 0, 0, "九\r"}, {Edit, 0, 0, "\r"}, {Append, 0, 0, "\n"}}},
    };
    for (const auto& c : cases) {
        IndexedText t(novel);
        QString model = novel;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const qsizetype at = std::min(step.at, model.size());
            switch (step.kind) {
            case Edit:
                t.replace(at, step.count, step.text);
                model.replace(at, step.count, step.text);
                break;
            case Towards:
                t.moveGapsTowards(at, step.count);
                break;
            case Whole:
                EXPECT_EQ(t.text(), model) << c.name << ' ' << i;
                break;
            case Append:
                t.append(IndexedText(step.text));
                model += step.text;
                break;
            }
            const IndexedText rebuilt(model);
            EXPECT_EQ(t.mid(0, t.size()), model) << c.name << ' ' << i;
            EXPECT_EQ(starts(t), starts(rebuilt)) << c.name << ' ' << i;
            EXPECT_EQ(paragraphs(t), paragraphs(rebuilt)) << c.name << ' ' << i;
            for (qsizetype probe = 0; probe <= model.size(); ++probe)
                EXPECT_EQ(t.paragraphAt(probe), rebuilt.paragraphAt(probe)) << c.name << ' ' << i;
        }
        // Brought all the way, a step at a time: they arrive, and say so.
        int steps = 0;
        while (!t.moveGapsTowards(model.size() / 2, 1) && steps < 1000)
            ++steps;
        EXPECT_GT(steps, 0) << c.name;
        EXPECT_LT(steps, 1000) << c.name;
        EXPECT_TRUE(t.moveGapsTowards(model.size() / 2, 1)) << c.name;
        EXPECT_EQ(t.text(), model) << c.name;
    }
}

TEST(IndexedText, TextReadInPiecesIsIndexedAsIfReadWhole) {
    const QString whole = QStringLiteral("一\r\n二\n\n三\r") +
                          QString(IndexedText::kLongest + 9, u'x') + QStringLiteral("\r\n四\r\n");
    const qsizetype crlf = whole.indexOf(QStringLiteral("\r\n四"));
    const std::vector<std::vector<qsizetype>> cutsTable = {
        {3, 5, 6, crlf + 2},        // after line feeds, as a book is read
        {0, 9, crlf + 1, crlf + 3}, // anywhere: inside a long line, between CR and LF
    };
    for (const auto& cuts : cutsTable) {
        QString model = whole.first(cuts[0]);
        IndexedText t(model);
        t.replace(0, 0, QStringLiteral("改")); // an edit before: the gap is not at the end
        model.prepend(QStringLiteral("改"));
        for (size_t i = 0; i < cuts.size(); ++i) {
            const qsizetype to = i + 1 < cuts.size() ? cuts[i + 1] : whole.size();
            const QString piece = whole.mid(cuts[i], to - cuts[i]);
            t.append(IndexedText(piece));
            model += piece;
        }
        const IndexedText rebuilt(model);
        EXPECT_EQ(starts(t), starts(rebuilt)) << cuts[1];
        EXPECT_EQ(paragraphs(t), paragraphs(rebuilt)) << cuts[1];
        EXPECT_EQ(t.text(), model);
    }
}

// A book read in pieces fills the room reserved for it to the last character without moving:
// room to spare for typing at each piece outgrew it, and the whole text was copied at the end.
TEST(IndexedText, PiecesFillTheRoomReservedWithoutMovingTheText) {
    const QString line = QStringLiteral("夜深了，青灯下。\r\n");
    IndexedText t(line);
    const qsizetype pieces = 40;
    t.reserve(line.size() * (pieces + 1));
    const QChar* room = t.text().constData();
    for (qsizetype i = 0; i < pieces; ++i)
        t.append(IndexedText(line));
    EXPECT_EQ(t.text().constData(), room);
    EXPECT_EQ(t.text(), line.repeated(pieces + 1));
    EXPECT_EQ(t.paragraphCount(), pieces + 2);
}

TEST(IndexedText, AParagraphTooLongToLayOutAtOnceIsCutIntoPiecesWithoutLineEnds) {
    const QString longLine =
        QString(IndexedText::kLongest - 1, u'x') + kSurrogatePair + QStringLiteral("yz\r\nnext");
    IndexedText t(longLine);
    // The cut never parts a surrogate pair, and the pieces give back the text.
    EXPECT_EQ(starts(t),
              (std::vector<qsizetype>{0, IndexedText::kLongest + 1, IndexedText::kLongest + 5}));
    EXPECT_EQ(paragraphs(t).join(QString()), QString(longLine).remove(QStringLiteral("\r\n")));
    EXPECT_EQ(t.paragraphEnd(0), IndexedText::kLongest + 1);
    EXPECT_EQ(t.snap(IndexedText::kLongest + 1), IndexedText::kLongest + 1);
    EXPECT_EQ(t.firstLineEnd(), QStringLiteral("\r\n"));
    t.replace(5, 0, QStringLiteral("ab"));
    EXPECT_EQ(t.text(), QString(longLine).insert(5, QStringLiteral("ab")));
    EXPECT_EQ(t.paragraph(2), QStringLiteral("next"));
}

// A text given whole is indexed several characters a step; it gets the index the same text
// gets when typed in, wherever in a step a line end or another control character falls.
TEST(IndexedText, LineEndsAnywhereInAStepAreFoundAsInTypedText) {
    const QString marks[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                             QString(QChar(0x2029)),  QStringLiteral("\t"), QStringLiteral("\f"),
                             QString(QChar(0)),       QStringLiteral("\r\r\n\n")};
    for (const QString& mark : marks)
        for (qsizetype at = 0; at <= 17; ++at) {
            const QString text =
                QString(at, QChar(0x5B57)) + mark + QString(17 - at, QChar(0x5B57)) + mark;
            IndexedText typed;
            typed.replace(0, 0, text);
            EXPECT_EQ(starts(IndexedText(text)), starts(typed)) << at << ' ' << mark.size();
        }
}

// Carried bytes are lone low surrogates: a long run of them is cut like any long paragraph.
TEST(IndexedText, ARunOfCarriedBytesIsCutIntoPiecesToo) {
    IndexedText t(QString(3 * IndexedText::kLongest, QChar(0xDCFF)));
    EXPECT_EQ(starts(t), (std::vector<qsizetype>{0, IndexedText::kLongest,
                                                 2 * IndexedText::kLongest}));
}

TEST(IndexedText, TheClipboardGetsLineFeeds) {
    EXPECT_EQ(withLineFeeds(u"a\r\nb\rc\nd\u2029e\r\n"), QStringLiteral("a\nb\nc\nd\ne\n"));
    EXPECT_EQ(withLineFeeds(u""), QString());
}

TEST(ColorRuns, RunsSplitMergeAndFollowEdits) {
    ColorRuns runs;
    runs.set(2, 6, 0xFF);
    runs.set(4, 8, 0xFF00); // overlaps: the later colour wins
    EXPECT_EQ(runs.at(1), -1);
    EXPECT_EQ(runs.at(3), 0xFF);
    EXPECT_EQ(runs.at(7), 0xFF00);
    EXPECT_EQ(runs.at(8), -1);
    ASSERT_EQ(runs.within(3, 5).size(), 2u);
    EXPECT_EQ(runs.within(3, 5)[1].from, 4);

    runs.replace(3, 0, 2); // typed inside the first run: it grows
    EXPECT_EQ(runs.at(4), 0xFF);
    EXPECT_EQ(runs.at(9), 0xFF00);
    runs.replace(0, 5, 0); // removed from the start into the first run
    EXPECT_EQ(runs.at(0), 0xFF);
    EXPECT_EQ(runs.at(1), 0xFF00);
    runs.set(0, 20, 0xFF);
    EXPECT_EQ(runs.within(0, 30).size(), 1u);
}

TEST(EditHistory, TypingIsOneStepAndANewEditDropsRedo) {
    EditHistory h;
    h.record({0, "", "a"}, true);
    h.record({1, "", "b"}, true);
    h.record({5, "", "c"}, true); // elsewhere: a step of its own
    auto e = h.undo();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->inserted, QStringLiteral("c"));
    e = h.undo();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->inserted, QStringLiteral("ab"));
    EXPECT_TRUE(h.redo());
    h.record({0, "x", ""}, false);
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.undo()->removed, QStringLiteral("x"));
    EXPECT_TRUE(h.undo());
    EXPECT_FALSE(h.undo());
}

} // namespace
