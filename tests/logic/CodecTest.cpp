#include "platform/codec/Codec.h"
#include "platform/codec/Detect.h"

#include <QList>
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
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    QByteArray out(in.size() * 4 + 8, '\0');
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), size_t(-1)) << charset;
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(dstLeft));
    return out;
}

const QString kNovel = QStringLiteral(
    "第一章 青灯\r\n　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，"
    "揉了揉眼睛，想起了远方的故人。\r\n　　“明日再读吧。”他自言自语道。\r\n");
const QString kTraditional = QStringLiteral(
    "第一章 青燈\r\n　　夜深了，青燈下的書頁翻了又翻，窗外的風吹過竹林，沙沙作響。他放下筆，"
    "揉了揉眼睛，想起了遠方的故人。\r\n　　「明日再讀吧。」他自言自語道。\r\n");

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
        EXPECT_EQ(codec::encodeDocument(decoded.text, decoded.encoding), f.bytes);
    }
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

TEST(Codec, TheEditorsFrameMarksAreCarriedAsBytesInEveryEncoding) {
    const char32_t marks[] = {0xFDD0, 0xFDD1};
    const QString text = QString::fromUcs4(marks, 2);
    for (Encoding e : {Encoding::Utf8, Encoding::Utf16Le, Encoding::Utf16Be, Encoding::Utf32Le,
                       Encoding::Utf32Be}) {
        const QByteArray encoded = e == Encoding::Utf8
                                       ? text.toUtf8()
                                       : iconvFromUtf8(text, e == Encoding::Utf16Le   ? "UTF-16LE"
                                                             : e == Encoding::Utf16Be ? "UTF-16BE"
                                                             : e == Encoding::Utf32Le ? "UTF-32LE"
                                                                                      : "UTF-32BE");
        const QString decoded = codec::decode(e, encoded);
        EXPECT_FALSE(decoded.contains(QChar(0xFDD0)) || decoded.contains(QChar(0xFDD1)))
            << codec::name(e).toStdString();
        EXPECT_EQ(codec::encode(e, decoded), encoded) << codec::name(e).toStdString();
    }
}

TEST(Codec, AnyBytesComeBackInEveryEncoding) {
    QRandomGenerator random(20261213);
    QByteArray noise(1 << 16, '\0');
    for (char& b : noise)
        b = char(random.bounded(256));
    for (Encoding e : codec::kEncodings) {
        const QByteArray odd = noise.left(noise.size() - 3); // a cut last character too
        EXPECT_EQ(codec::encode(e, codec::decode(e, noise)), noise) << codec::name(e).toStdString();
        EXPECT_EQ(codec::encode(e, codec::decode(e, odd)), odd) << codec::name(e).toStdString();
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
        {"tabs and form feeds", QByteArray("a\tb\fc\vd\te\r\n"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(codec::looksBinary(codec::decodeDocument(row.bytes).text), row.binary)
            << row.name;
}

TEST(Codec, PiecesCutAfterALineFeedDecodeAsTheWhole) {
    // "上" is U+4E0A: a line feed's byte inside a character of UTF-16 and UTF-32.
    for (Encoding e : codec::kEncodings) {
        const QString whole =
            ((e == Encoding::Big5 ? kTraditional : kNovel) + QStringLiteral("上\n")).repeated(50);
        const QByteArray bytes = codec::encode(e, whole);
        for (qsizetype length : {bytes.size() / 4 + 3, bytes.size() / 3, bytes.size() / 2 + 1}) {
            const qsizetype cut = codec::afterLastLineFeed(e, QByteArrayView(bytes).first(length));
            ASSERT_GT(cut, 0) << codec::name(e).toStdString();
            EXPECT_EQ(codec::decode(e, QByteArrayView(bytes).first(cut)) +
                          codec::decode(e, QByteArrayView(bytes).sliced(cut)),
                      whole)
                << codec::name(e).toStdString() << " cut at " << cut;
        }
    }
}

TEST(Codec, EveryBig5PairComesBack) {
    QByteArray all;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            all.append(char(lead)).append(char(trail));
    EXPECT_EQ(codec::encode(Encoding::Big5, codec::decode(Encoding::Big5, all)), all);
}

TEST(Codec, TextTypedInADocumentIsWrittenInItsEncoding) {
    const QString typed = QStringLiteral("新写的一行😀\r\n");
    EXPECT_EQ(codec::encode(Encoding::Utf8, typed), typed.toUtf8());
    EXPECT_EQ(codec::encode(Encoding::Utf16Be, typed), iconvFromUtf8(typed, "UTF-16BE"));
    EXPECT_EQ(codec::encode(Encoding::Utf32Le, typed), iconvFromUtf8(typed, "UTF-32LE"));
    EXPECT_EQ(codec::encode(Encoding::Gb18030, typed), iconvFromUtf8(typed, "GB18030"));
    const QString traditional = QStringLiteral("新寫的一行\r\n");
    EXPECT_EQ(codec::encode(Encoding::Big5, traditional), iconvFromUtf8(traditional, "BIG5"));
    EXPECT_EQ(codec::encodeDocument(QStringLiteral("a"), {Encoding::Utf16Le, true}),
              QByteArray("\xFF\xFE"
                         "a\0",
                         4));
}

TEST(Codec, EncodingNamesReadBack) {
    for (Encoding e : codec::kEncodings)
        EXPECT_EQ(codec::fromName(codec::name(e)), e);
    EXPECT_EQ(codec::fromName(u"utf-8"), Encoding::Utf8);
    EXPECT_EQ(codec::fromName(u"latin-1"), std::nullopt);
}

} // namespace
