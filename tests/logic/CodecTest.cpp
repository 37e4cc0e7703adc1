/*
 * Tests the codec layer, with the system's iconv converter as the reference. A fixture list puts
 * one novel and a few special texts into every supported encoding, some with bad bytes, cut
 * characters or byte-order marks. decodeDocument must detect the expected encoding, and
 * encodeDocument must write back the same bytes. Further tests cover detection on samples of large
 * files and its sure flag, invalid bytes carried one per code unit through codec::escape, decoding
 * into reused storage, cutting after a line feed, binary detection, and Big5 characters with two
 * codes kept through SecondCodes.
 */
#include "platform/codec/Codec.h"
#include "platform/codec/Detect.h"
#include "platform/codec/Escape.h"

#include <QList>
#include <QStringDecoder>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <iconv.h>

#include "QtPrinters.h"

namespace {

using codec::Encoding;

// UTF-8 text in another charset, through the system's converter.
QByteArray iconvFromUtf8(const QString& text, const char* charset) {
    QByteArray in = text.toUtf8();
    iconv_t cd = iconv_open(charset, "UTF-8");
    // EXPECT is used rather than ASSERT, since gtest's ASSERT macros return and can only be used
    // in functions returning void.
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    // Four output bytes per UTF-8 input byte covers the widest case here, one ASCII byte written
    // as UTF-32, with a little slack on top.
    QByteArray out(in.size() * 4 + 8, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), size_t(-1)) << charset;
    iconv_close(cd);
    // dstLeft is the unused tail of the buffer, so this keeps only what iconv wrote.
    out.truncate(out.size() - qsizetype(dstLeft));
    return out;
}

// The text has CR LF line ends and full-width indents, as downloaded novels do; kTraditional is
// the same text in traditional characters, for the Big5 tests.
const QString kNovel = QStringLiteral(
    "第一章 青灯\r\n　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，"
    "揉了揉眼睛，想起了远方的故人。\r\n　　“明日再读吧。”他自言自语道。\r\n");
const QString kTraditional = QStringLiteral(
    "第一章 青燈\r\n　　夜深了，青燈下的書頁翻了又翻，窗外的風吹過竹林，沙沙作響。他放下筆，"
    "揉了揉眼睛，想起了遠方的故人。\r\n　　「明日再讀吧。」他自言自語道。\r\n");

// Box drawing and kana with no Chinese ideographs, used for UTF-16 without a mark on text that is
// mostly not ideographs.
const QString kBoxesAndKana =
    QStringLiteral("┌────────┬────────┐\r\n│　カタカナ　│　ひらがな　│\r\n├────────┼────────┤\r\n"
                   "│　ミコト　　│　さくら　　│\r\n└────────┴────────┘\r\n━━━━━━━━━━━━━━━━\r\n");
const QString kOneLine = QStringLiteral("說話的時候，他看著窗外的竹林，久久不語。");
const QString kNumbered =
    QStringLiteral("1．我们今天去公园散步。\r\n2．他说明天会下雨。\r\n3．这本书很有意思。\r\n"
                   "4．妈妈在厨房做饭。\r\n5．学生们都在认真读书。\r\n6．天气越来越冷了。\r\n");
const QString kHongKong =
    QStringLiteral("佢哋喺茶餐廳食咗個菠蘿包，飲咗杯凍奶茶，話今晚唔返屋企食飯喇。\r\n"
                   "嗰個後生仔成日喺度諗嘢，冇乜人知佢諗緊乜。\r\n");
// A traditional novel whose chapters each hold one line of Cantonese: the few Hong Kong
// characters are all that tells Big5-HKSCS from Big5.
QString sparseHongKong() {
    // kTraditional.mid(3) drops its own 第一章, so each chapter gets its own heading ahead of the
    // same text and one Cantonese line.
    QString text;
    for (const char* chapter : {"第一章", "第二章", "第三章", "第四章", "第五章", "第六章"})
        text += QString::fromUtf8(chapter) + kTraditional.mid(3) +
                QStringLiteral("　　阿婆話：「嗰啲嘢你哋食咗未？」\r\n");
    return text;
}

// Expected values for one input: encoding and bom are what detection must report, and start is a
// prefix the decoded text must begin with, where an empty start checks nothing.
struct Fixture {
    const char* name;
    QByteArray bytes;
    Encoding encoding; // detected
    bool bom;
    QString start; // the first characters of the text
};

QList<Fixture> fixtures() {
    const QByteArray utf8 = kNovel.toUtf8();
    const QByteArray gb = iconvFromUtf8(kNovel, "GB18030");
    const QByteArray big5 = iconvFromUtf8(kTraditional, "BIG5");
    const QByteArray le = iconvFromUtf8(kNovel, "UTF-16LE");
    const QByteArray be = iconvFromUtf8(kNovel, "UTF-16BE");
    const QString start = QStringLiteral("第一章 青灯");
    // With two marks at the start, the first is taken as the byte-order mark and the second stays
    // in the text as U+FEFF. Pure ASCII and empty input fall to GB18030. The UTF-8 text with a GBK
    // chapter first checks no start, since that chapter is read as UTF-8. The 450 repeats push the
    // Cantonese past the first 64 KB. Text written as Big5-HKSCS without Hong Kong characters is
    // reported as Big5 and still comes back byte for byte.
    return {
        {"UTF-8", utf8, Encoding::Utf8, false, start},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, Encoding::Utf8, true, start},
        {"UTF-8, a bad byte inside", utf8.left(30) + '\xFF' + utf8.mid(30), Encoding::Utf8, false,
         start},
        {"UTF-8 cut inside a character", utf8.chopped(3), Encoding::Utf8, false, start},
        {"UTF-8, a mark inside the text", "\xEF\xBB\xBF\xEF\xBB\xBF" + utf8, Encoding::Utf8, true,
         QChar(0xFEFF) + start},
        {"UTF-16LE with BOM", "\xFF\xFE" + le, Encoding::Utf16Le, true, start},
        {"UTF-16BE with BOM", "\xFE\xFF" + be, Encoding::Utf16Be, true, start},
        {"UTF-16LE without BOM", le, Encoding::Utf16Le, false, start},
        {"UTF-16BE without BOM", be, Encoding::Utf16Be, false, start},
        {"UTF-16LE Latin text without BOM",
         iconvFromUtf8(QStringLiteral("Chapter 1\r\n"), "UTF-16LE"), Encoding::Utf16Le, false,
         QStringLiteral("Chapter 1")},
        {"UTF-16LE cut to an odd length", ("\xFF\xFE" + le).chopped(1), Encoding::Utf16Le, true,
         start},
        {"UTF-16LE, a lone surrogate inside", "\xFF\xFE" + le.left(20) + "\x3D\xD8" + le.mid(20),
         Encoding::Utf16Le, true, start},
        {"UTF-32LE with BOM", QByteArray("\xFF\xFE\0\0", 4) + iconvFromUtf8(kNovel, "UTF-32LE"),
         Encoding::Utf32Le, true, start},
        {"UTF-32BE with BOM", QByteArray("\0\0\xFE\xFF", 4) + iconvFromUtf8(kNovel, "UTF-32BE"),
         Encoding::Utf32Be, true, start},
        {"GB18030", gb, Encoding::Gb18030, false, start},
        {"GB18030, bad bytes inside", gb.left(21) + "\x80\xFF" + gb.mid(21), Encoding::Gb18030,
         false, start},
        {"GB18030 cut inside a character", gb.chopped(3), Encoding::Gb18030, false, start},
        {"short GBK", iconvFromUtf8(QStringLiteral("青灯阁"), "GBK"), Encoding::Gb18030, false,
         QStringLiteral("青灯阁")},
        {"Big5", big5, Encoding::Big5, false, QStringLiteral("第一章 青燈")},
        {"short Big5", iconvFromUtf8(QStringLiteral("這是一個短句。"), "BIG5"), Encoding::Big5,
         false, QStringLiteral("這是一個短句。")},
        {"pure ASCII", "Chapter 1\r\nIt was night.\r\n", Encoding::Gb18030, false,
         QStringLiteral("Chapter 1")},
        {"UTF-16LE without BOM, box drawing and kana", iconvFromUtf8(kBoxesAndKana, "UTF-16LE"),
         Encoding::Utf16Le, false, kBoxesAndKana.left(6)},
        {"UTF-16BE without BOM, box drawing and kana", iconvFromUtf8(kBoxesAndKana, "UTF-16BE"),
         Encoding::Utf16Be, false, kBoxesAndKana.left(6)},
        {"UTF-16LE without BOM, one line without ASCII", iconvFromUtf8(kOneLine, "UTF-16LE"),
         Encoding::Utf16Le, false, kOneLine},
        {"UTF-16BE Latin text without BOM",
         iconvFromUtf8(QStringLiteral("Chapter 1\r\n"), "UTF-16BE"), Encoding::Utf16Be, false,
         QStringLiteral("Chapter 1")},
        {"UTF-32LE without BOM", iconvFromUtf8(kNovel, "UTF-32LE"), Encoding::Utf32Le, false,
         start},
        {"UTF-32BE without BOM", iconvFromUtf8(kNovel, "UTF-32BE"), Encoding::Utf32Be, false,
         start},
        {"short Big5 說話", iconvFromUtf8(QStringLiteral("說話"), "BIG5"), Encoding::Big5, false,
         QStringLiteral("說話")},
        {"short Big5 謝謝", iconvFromUtf8(QStringLiteral("謝謝"), "BIG5"), Encoding::Big5, false,
         QStringLiteral("謝謝")},
        {"short GBK 谢谢", iconvFromUtf8(QStringLiteral("谢谢"), "GBK"), Encoding::Gb18030, false,
         QStringLiteral("谢谢")},
        {"GB18030 numbered sentences", iconvFromUtf8(kNumbered, "GB18030"), Encoding::Gb18030,
         false, kNumbered.left(8)},
        {"Big5-HKSCS", iconvFromUtf8(kHongKong, "BIG5-HKSCS"), Encoding::Big5Hkscs, false,
         kHongKong.left(8)},
        {"Big5-HKSCS, one line of Cantonese a chapter", iconvFromUtf8(sparseHongKong(), "BIG5-HKSCS"),
         Encoding::Big5Hkscs, false, sparseHongKong()},
        {"Big5-HKSCS, Cantonese only past the first 64 KB",
         iconvFromUtf8(kTraditional.repeated(450) + sparseHongKong(), "BIG5-HKSCS"),
         Encoding::Big5Hkscs, false, kTraditional.repeated(450) + sparseHongKong()},
        {"Big5 that Big5-HKSCS reads alike", iconvFromUtf8(kTraditional.repeated(6), "BIG5-HKSCS"),
         Encoding::Big5, false, kTraditional},
        {"UTF-8 with a GBK chapter a tenth of its length", utf8.repeated(9) + gb, Encoding::Utf8,
         false, start},
        {"UTF-8 after a GBK chapter a tenth of its length", gb + utf8.repeated(9), Encoding::Utf8,
         false, QString()},
        {"empty", QByteArray(), Encoding::Gb18030, false, QString()},
    };
}

TEST(Codec, EachFixtureIsDetectedReadAndWrittenBackByteForByte) {
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        const codec::DecodedText decoded = codec::decodeDocument(f.bytes);
        EXPECT_EQ(decoded.encoding.encoding, f.encoding)
            << codec::name(decoded.encoding.encoding).toStdString();
        EXPECT_EQ(decoded.encoding.bom, f.bom);
        EXPECT_TRUE(decoded.text.startsWith(f.start)) << decoded.text.left(12).toStdString();
        // The write-back must reproduce every byte, including the mark, any bad bytes and a cut
        // last character.
        EXPECT_EQ(codec::encodeDocument(decoded.text, decoded.encoding), f.bytes);
    }
}

TEST(Codec, ALongEnglishStartDoesNotHideTheEncodingOfWhatFollows) {
    const QByteArray english = QByteArray("It was a dark and stormy night; the rain fell.\r\n");
    // First comes 256 KB or 1.5 MB of English, then UTF-8 Chinese up to 2200 KB or 9 MB in all, so
    // the first non-ASCII byte lies well past the start.
    for (const qsizetype head : {qsizetype(256) << 10, qsizetype(1536) << 10}) {
        // Integer division makes the head a whole number of lines, just under head bytes.
        QByteArray bytes = english.repeated(head / english.size());
        while (bytes.size() < (head == (256 << 10) ? 2200 << 10 : 9 << 20))
            bytes += kNovel.toUtf8();
        const codec::Detection whole = codec::detectEncoding(bytes);
        EXPECT_EQ(whole.encoding, Encoding::Utf8) << bytes.size();
        // Read from a file the way a large document is: only the sample.
        const QByteArray sample = codec::detectionSample(
            bytes.size(), [&](qint64 offset, qint64 length) { return bytes.mid(offset, length); });
        EXPECT_LE(sample.size(), 4 << 20);
        EXPECT_EQ(codec::detect(sample), Encoding::Utf8) << bytes.size();
    }
}

TEST(Codec, DetectionSaysWhereItIsUnsure) {
    const QByteArray gb = iconvFromUtf8(kNovel.repeated(20), "GB18030");
    const QByteArray mixed = kNovel.toUtf8().repeated(9) + iconvFromUtf8(kNovel, "GB18030");
    const struct {
        const char* name;
        QByteArray bytes;
        bool sure;
    } rows[] = {
        {"a GB18030 novel", gb, true},
        {"a UTF-8 novel", kNovel.toUtf8(), true},
        {"a Big5 novel", iconvFromUtf8(kTraditional.repeated(20), "BIG5"), true},
        {"a Big5-HKSCS novel, one line of Cantonese a chapter",
         iconvFromUtf8(sparseHongKong(), "BIG5-HKSCS"), true},
        {"a UTF-8 novel with a GBK chapter", mixed, false},
        {"two Big5 characters", iconvFromUtf8(QStringLiteral("說話"), "BIG5"), false},
        {"UTF-16 without a mark or a NUL", iconvFromUtf8(kOneLine, "UTF-16LE"), false},
    };
    // Mixed encodings, two lone characters, and UTF-16 with neither a mark nor a NUL are expected
    // to leave detection unsure.
    for (const auto& row : rows)
        EXPECT_EQ(codec::detectEncoding(row.bytes).sure, row.sure) << row.name;
}

TEST(Codec, ValidTextHasNoEscapesAndInvalidBytesAreEscapedOneByOne) {
    EXPECT_EQ(codec::decode(Encoding::Utf8, kNovel.toUtf8()), kNovel);
    EXPECT_EQ(codec::decode(Encoding::Big5, iconvFromUtf8(kTraditional, "BIG5")), kTraditional);
    EXPECT_EQ(codec::decode(Encoding::Utf16Be, iconvFromUtf8(kNovel, "UTF-16BE")), kNovel);
    EXPECT_EQ(codec::decode(Encoding::Utf32Le, iconvFromUtf8(kNovel, "UTF-32LE")), kNovel);
    // A stray byte costs one code unit; the characters around it stay.
    const QString text = codec::decode(Encoding::Utf8, QByteArray("\xE9\x9D\x92\xFF\xE7\x81\xAF"));
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0], QChar(0x9752));
    EXPECT_EQ(text[2], QChar(0x706F));
}

// UTF-8 is read by Qt's decoder in runs of valid sequences, the rest carried byte by byte,
// into fresh memory or into the storage of a text no longer needed alike.
TEST(Codec, Utf8ReadsEachSequenceOrCarriesItsBytes) {
    // Builds the expected text for carried bytes, one escape::of unit per byte.
    const auto carried = [](std::initializer_list<uchar> bytes) {
        QString out;
        for (uchar b : bytes)
            out += codec::escape::of(b);
        return out;
    };
    // decode keeps a leading mark as U+FEFF; dropping it is decodeDocument's work, as the fixture
    // with two marks shows.
    const QString bom(QChar(0xFEFF));
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"nothing", QByteArray(), QString()},
        {"text", "\xE9\x9D\x92\xE7\x81\xAF a\r\n", QStringLiteral("青灯 a\r\n")},
        {"a mark first and again", "\xEF\xBB\xBF\xEF\xBB\xBFx", bom + bom + u'x'},
        {"a mark inside a run", "a\xEF\xBB\xBF\xE9\x9D\x92", u'a' + bom + QStringLiteral("青")},
        {"a mark after a bad byte", "\xFF\xEF\xBB\xBFy", carried({0xFF}) + bom + u'y'},
        {"four bytes", "\xF0\x9F\x98\x80!", QString::fromUtf8("\xF0\x9F\x98\x80!")},
        {"cut at the end", "a\xE9\x9D", u'a' + carried({0xE9, 0x9D})},
        {"overlong", QByteArray("\xC0\x80") + 'b', carried({0xC0, 0x80}) + u'b'},
        {"a surrogate", "\xED\xA0\x80", carried({0xED, 0xA0, 0x80})},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", carried({0xF4, 0x90, 0x80, 0x80})},
        {"a frame mark", "x\xEF\xB7\x91\xE7\x81\xAF",
         u'x' + carried({0xEF, 0xB7, 0x91}) + QStringLiteral("灯")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codec::decode(Encoding::Utf8, c.bytes), c.text) << c.what;
        // The storage holds 64 'z' characters, and none of them may show in the result.
        QString storage = QString(64, u'z');
        EXPECT_EQ(codec::decode(Encoding::Utf8, c.bytes, nullptr, &storage), c.text) << c.what;
        // Encoding the expected text must give back the input, so carried bytes are written out as
        // they came.
        EXPECT_EQ(codec::encode(Encoding::Utf8, c.text), c.bytes) << c.what;
    }
}

TEST(Codec, TheEditorsFrameMarksAreCarriedAsBytesInEveryEncoding) {
    const char32_t marks[] = {0xFDD0, 0xFDD1};
    const QString text = QString::fromUcs4(marks, 2);
    for (Encoding e : {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Utf32Le,
                       Encoding::Utf32Be}) {
        // UTF-8 is made through Qt, and the other encodings through iconv with the matching
        // charset name.
        const QByteArray encoded = e == Encoding::Utf8
                                       ? text.toUtf8()
                                       : iconvFromUtf8(text, e == Encoding::Utf16Le   ? "UTF-16LE"
                                                             : e == Encoding::Utf16Be ? "UTF-16BE"
                                                             : e == Encoding::Utf32Le ? "UTF-32LE"
                                                                                      : "UTF-32BE");
        const QString decoded = codec::decode(e, encoded);
        // Neither mark may appear as itself after decoding, yet encoding the escapes must give the
        // same bytes back.
        EXPECT_FALSE(decoded.contains(QChar(0xFDD0)) || decoded.contains(QChar(0xFDD1)))
            << codec::name(e).toStdString();
        EXPECT_EQ(codec::encode(e, decoded), encoded) << codec::name(e).toStdString();
    }
}

// Decoded with the places of second codes, so that Big5's duplicates come back as they were.
QByteArray roundTrip(Encoding e, QByteArrayView bytes) {
    // decode fills seconds with the places where a character came from its second code, and encode
    // reads it to write that code again.
    codec::SecondCodes seconds;
    const QString text = codec::decode(e, bytes, &seconds);
    return codec::encode(e, text, nullptr, &seconds);
}

TEST(Codec, AnyBytesComeBackInEveryEncoding) {
    // A fixed seed makes the noise the same on every run.
    QRandomGenerator random(20261213);
    QByteArray noise(1 << 16, '\0');
    for (char& b : noise)
        b = char(random.bounded(256));
    for (Encoding e : codec::kEncodings) {
        // Three bytes fewer leaves an odd length, so the UTF-16 and UTF-32 passes end inside a
        // unit.
        const QByteArray odd = noise.left(noise.size() - 3); // a cut last character too
        EXPECT_EQ(roundTrip(e, noise), noise) << codec::name(e).toStdString();
        EXPECT_EQ(roundTrip(e, odd), odd) << codec::name(e).toStdString();
    }
}

TEST(Codec, ProgramsAndPicturesLookBinaryAndNovelsInAnyEncodingDoNot) {
    QRandomGenerator random(7);
    QByteArray noise(4096, '\0');
    for (char& b : noise)
        b = char(random.bounded(256));
    // A program's header, then mostly zeros and names.
    QByteArray program = QByteArray("\x7F") + "ELF" + QByteArray("\x02\x01\x01");
    program += QByteArray(200, '\0') + "GLIBC_2.34" + QByteArray(100, '\0');
    const QByteArray twoStray = iconvFromUtf8(kNovel, "GB18030") + "\x01\x02";
    // The literal is split in two because \x03 followed directly by cd would be read as one hex
    // escape.
    const QByteArray threeInShort = QByteArray("ab\x01\x02\x03"
                                               "cd");
    const struct {
        const char* name;
        QByteArray bytes;
        bool binary;
    } rows[] = {
        {"random bytes", noise, true},
        {"a program", program, true},
        {"three controls in a short file", threeInShort, true},
        {"a run of bytes no encoding has a character for", QByteArray(4096, '\xFF'), true},
        {"GB18030 novel", iconvFromUtf8(kNovel, "GB18030"), false},
        {"UTF-16LE novel: its NULs are half characters", iconvFromUtf8(kNovel, "UTF-16LE"), false},
        {"UTF-32BE novel", QByteArray("\0\0\xFE\xFF", 4) + iconvFromUtf8(kNovel, "UTF-32BE"),
         false},
        {"two stray controls", twoStray, false},
        {"UTF-16LE boxes and kana without a mark", iconvFromUtf8(kBoxesAndKana, "UTF-16LE"), false},
        {"UTF-16LE one line without ASCII", iconvFromUtf8(kOneLine, "UTF-16LE"), false},
        {"tabs and form feeds", QByteArray("a\tb\fc\vd\te\r\n"), false},
        {"empty", QByteArray(), false},
    };
    // looksBinary judges the decoded text, so the zero bytes of UTF-16 and UTF-32 are already
    // inside characters by then. Two stray controls in a novel pass, while three in seven bytes do
    // not.
    for (const auto& row : rows)
        EXPECT_EQ(codec::looksBinary(codec::decodeDocument(row.bytes).text), row.binary)
            << row.name;
}

TEST(Codec, PiecesCutAfterALineFeedDecodeAsTheWhole) {
    // "上" is U+4E0A: a line feed's byte inside a character of UTF-16 and UTF-32.
    for (Encoding e : codec::kEncodings) {
        const QString whole =
            ((e == Encoding::Big5 || e == Encoding::Big5Hkscs ? kTraditional : kNovel) +
             QStringLiteral("上\n"))
                .repeated(50);
        const QByteArray bytes = codec::encode(e, whole);
        // The lengths are a quarter plus three, a third, and a half plus one, so some prefixes end
        // inside a character or a code unit.
        for (qsizetype length : {bytes.size() / 4 + 3, bytes.size() / 3, bytes.size() / 2 + 1}) {
            const qsizetype cut = codec::afterLastLineFeed(e, QByteArrayView(bytes).first(length));
            ASSERT_GT(cut, 0) << codec::name(e).toStdString();
            // Decoding the two pieces apart must give the whole text, so no character may straddle
            // cut.
            EXPECT_EQ(codec::decode(e, QByteArrayView(bytes).first(cut)) +
                          codec::decode(e, QByteArrayView(bytes).sliced(cut)),
                      whole)
                << codec::name(e).toStdString() << " cut at " << cut;
        }
    }
}

// A document read in pieces decodes each into the storage of a piece already shown: what is
// left there from before never shows, and a storage too small is not written past.
TEST(Codec, TextDecodedIntoAnotherTextsStorageIsTheSameText) {
    for (Encoding e : codec::kEncodings) {
        const QString& sample =
            e == Encoding::Big5 || e == Encoding::Big5Hkscs ? kTraditional : kNovel;
        const QByteArray longer = codec::encode(e, sample.repeated(40));
        const QByteArray shorter = codec::encode(e, QStringLiteral("上\r\n") + sample);
        // The longer text gives storage with room to spare. Decoding the shorter text into it must
        // reuse that memory, as the pointer check shows, and must match a fresh decode.
        QString storage = codec::decode(e, longer);
        const QChar* room = storage.constData();
        const QString decoded = codec::decode(e, shorter, nullptr, &storage);
        EXPECT_EQ(decoded, codec::decode(e, shorter)) << codec::name(e).toStdString();
        EXPECT_EQ(decoded.constData(), room) << codec::name(e).toStdString();
        // Then the reverse: storage too small for the longer text must still yield all of it.
        QString small = codec::decode(e, shorter);
        EXPECT_EQ(codec::decode(e, longer, nullptr, &small), sample.repeated(40))
            << codec::name(e).toStdString();
    }
}

// What the system's converter reads a byte sequence as; nullopt when it refuses it.
std::optional<QString> iconvToText(QByteArrayView bytes, const char* charset) {
    iconv_t cd = iconv_open("UTF-8", charset);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    QByteArray in = bytes.toByteArray();
    QByteArray out(64, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    // ok is true only when iconv took every byte, so a refused or unfinished sequence gives
    // nullopt.
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && srcLeft == 0;
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    // A byte-order mark read is a character like any other.
    QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return QString(fromUtf8(out.left(out.size() - qsizetype(dstLeft))));
}

bool hasCarriedByte(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (codec::escape::isEscape(text, i))
            return true;
    return false;
}

TEST(Codec, EveryPairOfTheCodePagesReadsAsTheSystemsConverterReadsIt) {
    const struct {
        Encoding encoding;
        const char* charset;
    } pages[] = {{Encoding::Gb18030, "GB18030"},
                 {Encoding::Big5, "BIG5"},
                 {Encoding::Big5, "CP950"},
                 {Encoding::Big5Hkscs, "BIG5-HKSCS"}};
    for (const auto& page : pages) {
        // Each pair that iconv reads must decode to the same text, and each pair it refuses must
        // come out with at least one carried byte; CP950 serves as a second reference for plain
        // Big5.
        int read = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char pair[] = {char(lead), char(trail)};
                const QString ours = codec::decode(page.encoding, QByteArrayView(pair, 2));
                const std::optional<QString> theirs =
                    iconvToText(QByteArrayView(pair, 2), page.charset);
                if (theirs) {
                    ++read;
                    ASSERT_EQ(ours, *theirs) << page.charset << ' ' << std::hex << lead << trail;
                } else {
                    ASSERT_TRUE(hasCarriedByte(ours))
                        << page.charset << ' ' << std::hex << lead << trail;
                }
            }
        // More than 13000 readable pairs shows that the converter knows the charset, so the loop
        // cannot pass merely because iconv refused everything.
        EXPECT_GT(read, 13000) << page.charset; // the converter knows the page
    }
}

TEST(Codec, EveryFourByteCodeOfTheBasicPlaneReadsAsTheSystemsConverterReadsIt) {
    // b1 up to 84, with b2 and b4 running over digits 30 to 39, gives every four-byte code to the
    // end of the basic plane and the codes just after it. carriedThoughRead counts codes that
    // iconv reads but the decoder carries as bytes.
    int carriedThoughRead = 0;
    for (int b1 = 0x81; b1 <= 0x84; ++b1) // up to 84 31 A4 39, and the codes after it
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4) {
                    const char code[] = {char(b1), char(b2), char(b3), char(b4)};
                    const QByteArrayView bytes(code, 4);
                    const QString ours = codec::decode(Encoding::Gb18030, bytes);
                    const std::optional<QString> theirs = iconvToText(bytes, "GB18030");
                    if (!theirs)
                        ASSERT_TRUE(hasCarriedByte(ours)) << bytes.toByteArray().toHex().data();
                    else if (hasCarriedByte(ours))
                        ++carriedThoughRead;
                    else
                        ASSERT_EQ(ours, *theirs) << bytes.toByteArray().toHex().data();
                }
    EXPECT_EQ(carriedThoughRead, 2); // the editor's own frame marks, U+FDD0 and U+FDD1
}

TEST(Codec, EveryPairOfTheTraditionalCodePagesComesBack) {
    QByteArray all;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            all.append(char(lead)).append(char(trail));
    // Every pair must come back byte for byte through SecondCodes, including those iconv refuses
    // and Big5's duplicates.
    EXPECT_EQ(roundTrip(Encoding::Big5, all), all);
    EXPECT_EQ(roundTrip(Encoding::Big5Hkscs, all), all);
}

TEST(Codec, CharactersWithTwoBig5CodesReadAsOneAndSaveBackAsTheyWere) {
    // 十 and 卅 have a rare code (A2CC, A2CE) and the everyday one; ═ has a second in the
    // box-drawing row F9F9–F9FE, beside four characters found only there.
    const QByteArray file(
        "\xA4\x51\xA2\xCC\xA4\xCA\xA2\xCE\r\n\xF9\xF9\xA2\xA4\xF9\xFA\xF9\xFE\r\n");
    const QString text = codec::decode(Encoding::Big5, file);
    EXPECT_EQ(text, *iconvToText(file, "BIG5"));
    EXPECT_EQ(text, QStringLiteral("十十卅卅\r\n══╭▓\r\n"));
    const codec::DocumentEncoding big5{Encoding::Big5, false};
    // encodeDocumentOver compares the text with the file it was read from, so each character still
    // in its place gets its old code back, rare codes included.
    EXPECT_EQ(codec::encodeDocumentOver(text, big5, file), file);
    // A typed character takes the converter's code, the rest stay as they were.
    EXPECT_EQ(codec::encode(Encoding::Big5, u"十卅═"),
              iconvFromUtf8(QStringLiteral("十卅═"), "BIG5"));
    // Two characters typed at the front take the converter's codes, and the old text behind them
    // still matches the file, so the match follows the text, not byte positions.
    EXPECT_EQ(codec::encodeDocumentOver(QStringLiteral("一十") + text, big5, file),
              codec::encode(Encoding::Big5, u"一十") + file);
    EXPECT_EQ(codec::encodeDocumentOver(text + QStringLiteral("十"), big5, file),
              file + "\xA4\x51");
    const QString edited = QString(text).replace(4, 2, QStringLiteral("十"));
    // Worked case: replace(4, 2, ...) swaps the CR LF after 十十卅卅 for 十. The first eight bytes
    // stay, the new 十 takes the same code as the file's first 十, and the bytes from ten on follow
    // unchanged.
    EXPECT_EQ(codec::encodeDocumentOver(edited, big5, file),
              file.left(8) + "\xA4\x51" + file.mid(10));
}

TEST(Codec, HongKongCodesReadAsTheirCharactersAndAccentedLetters) {
    // 嘅 and 咗 are Hong Kong characters; 8862 is Ê with a macron, two characters in one code.
    const QString text = QStringLiteral("佢食咗飯嘅。Ê̄ê̌𠵱");
    const QByteArray bytes = iconvFromUtf8(text, "BIG5-HKSCS");
    ASSERT_FALSE(bytes.isEmpty());
    // Both directions must agree with the converter, the two-character code included.
    EXPECT_EQ(codec::decode(Encoding::Big5Hkscs, bytes), text);
    EXPECT_EQ(codec::encode(Encoding::Big5Hkscs, text), bytes);
}

TEST(Codec, TextTypedInADocumentIsWrittenInItsEncoding) {
    // The emoji needs a surrogate pair in UTF-16 and a four-byte code in UTF-8 and GB18030, so
    // each encoder must handle text beyond the basic plane.
    const QString typed = QStringLiteral("新写的一行😀\r\n");
    EXPECT_EQ(codec::encode(Encoding::Utf8, typed), typed.toUtf8());
    EXPECT_EQ(codec::encode(Encoding::Utf16Be, typed), iconvFromUtf8(typed, "UTF-16BE"));
    EXPECT_EQ(codec::encode(Encoding::Utf32Le, typed), iconvFromUtf8(typed, "UTF-32LE"));
    EXPECT_EQ(codec::encode(Encoding::Gb18030, typed), iconvFromUtf8(typed, "GB18030"));
    const QString traditional = QStringLiteral("新寫的一行\r\n");
    EXPECT_EQ(codec::encode(Encoding::Big5, traditional), iconvFromUtf8(traditional, "BIG5"));
    // With bom set, encodeDocument puts the UTF-16LE mark ahead of the text.
    EXPECT_EQ(codec::encodeDocument(QStringLiteral("a"), {Encoding::Utf16Le, true}),
              QByteArray("\xFF\xFE"
                         "a\0",
                         4));
}

TEST(Codec, EncodingNamesReadBack) {
    for (Encoding e : codec::kEncodings)
        EXPECT_EQ(codec::fromName(codec::name(e)), e);
    // fromName accepts the lowercase spelling, and an unsupported name such as latin-1 gives
    // nullopt.
    EXPECT_EQ(codec::fromName(u"utf-8"), Encoding::Utf8);
    EXPECT_EQ(codec::fromName(u"latin-1"), std::nullopt);
}

} // namespace
