#include "platform/codec/Codec.h"
#include "platform/codec/Escape.h"

#include <QFile>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// The help file ships in UTF-8 and opens as any document does: found to be UTF-8, with its
// title on the first line and not one byte that fails to decode.
TEST(HelpText, TheShippedFileReadsRight) {
    QFile file(QStringLiteral(QDG_RESOURCES "/read.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const codec::DecodedText help = codec::decodeDocument(file.readAll());
    EXPECT_EQ(help.encoding.encoding, codec::Encoding::Utf8);
    EXPECT_EQ(help.text.section(u'\n', 0, 0).trimmed(), QStringLiteral("青灯阁 使用说明"));
    for (qsizetype i = 0; i < help.text.size(); ++i)
        ASSERT_FALSE(codec::escape::isEscape(help.text, i)) << "an undecodable byte at " << i;
}

} // namespace
