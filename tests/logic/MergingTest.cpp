#include "text_manager/Merging.h"

#include "platform/codec/Codec.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using codec::Encoding;

merging::Source source(const char* name, const QString& text, Encoding encoding, bool bom) {
    return {QString::fromUtf8(name), codec::encodeDocument(text, {encoding, bom}), {encoding, bom}};
}

TEST(Merging, SourcesInOneEncodingJoinAsTheyAreWithOneByteOrderMark) {
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章\r\n"), Encoding::Utf8, true),
                       source("2.txt", QStringLiteral("第二章\r\n"), Encoding::Utf8, true),
                       source("3.txt", QStringLiteral("第三章"), Encoding::Utf8, false)});
    EXPECT_EQ(merged.bytes, codec::encodeDocument(QStringLiteral("第一章\r\n第二章\r\n第三章"),
                                                  {Encoding::Utf8, true}));
    EXPECT_EQ(merged.encoding, (codec::DocumentEncoding{Encoding::Utf8, true}));
    EXPECT_TRUE(merged.converted.isEmpty());
}

TEST(Merging, SourcesInAnotherEncodingAreConvertedToTheFirstsAndNamed) {
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章\r\n"), Encoding::Gb18030, false),
                       source("2.txt", QStringLiteral("第二章\r\n"), Encoding::Utf16Le, true),
                       source("3.txt", QStringLiteral("第三章\r\n"), Encoding::Gb18030, false),
                       source("4.txt", QStringLiteral("第四章\r\n"), Encoding::Utf8, false)});
    EXPECT_EQ(merged.bytes,
              codec::encode(Encoding::Gb18030,
                            QStringLiteral("第一章\r\n第二章\r\n第三章\r\n第四章\r\n")));
    EXPECT_EQ(merged.converted, (QStringList{QStringLiteral("2.txt"), QStringLiteral("4.txt")}));
}

TEST(Merging, AnEncodingThatCannotHoldAConvertedTextGivesWayToUtf8) {
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章 青燈\r\n"), Encoding::Big5, false),
                       source("2.txt", QStringLiteral("第二章 这里\r\n"), Encoding::Gb18030, false),
                       source("3.txt", QStringLiteral("第三章\r\n"), Encoding::Utf8, true)});
    EXPECT_EQ(merged.bytes, QStringLiteral("第一章 青燈\r\n第二章 这里\r\n第三章\r\n").toUtf8());
    EXPECT_EQ(merged.encoding, codec::kHoldsEverything);
    EXPECT_EQ(merged.converted, (QStringList{QStringLiteral("1.txt"), QStringLiteral("2.txt")}));
}

} // namespace
