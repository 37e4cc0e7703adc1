// What reading a novel's encoding costs: detection as a share of the whole open (reading the
// file, detecting, decoding and filling the view) for 1, 10 and 50 MB novels in each encoding,
// and how fast GB18030 decodes with the tables against the system's converter (iconv).
//   encoding_cost [MB …]   (runs offscreen; default 1 10 50)
#include "ReaderWindow.h"
#include "platform/codec/Codec.h"
#include "platform/codec/Detect.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "view/DocumentView.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

// A novel of about `bytes` bytes in the encoding.
QString novel(const QString& paragraph, qsizetype bytes, codec::Encoding encoding) {
    return bench::novel(bytes * paragraph.size() / codec::encode(encoding, paragraph).size(),
                        paragraph);
}

// The converter loop the reader used before the tables: iconv, each bad byte carried.
QString iconvDecode(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    std::vector<char16_t> buffer(1 << 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(buffer.data());
        size_t room = buffer.size() * sizeof(char16_t);
        const size_t result = iconv(cd, &in, &inLeft, &dst, &room);
        const int err = errno;
        out.append(QStringView(buffer.data(), (dst - reinterpret_cast<char*>(buffer.data())) / 2));
        if (result != size_t(-1) || err == E2BIG)
            continue;
        out.append(QChar(char16_t(0xDC00 + uchar(*in))));
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

// The best of a few runs, in processor time.
template <class F> double bestMilliseconds(int runs, F work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double start = bench::cpuMilliseconds();
        work();
        best = std::min(best, bench::cpuMilliseconds() - start);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1, 10, 50};

    const double tables = bestMilliseconds(1, [] {
        codec::decode(codec::Encoding::Gb18030, "\xC7\xE0");
        codec::decode(codec::Encoding::Big5, "\xAB\x43");
    });
    std::printf("tables read from iconv at first use: %.1f ms\n\n", tables);

    const QString simplified =
        QStringLiteral("　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，"
                       "揉了揉眼睛，想起了远方的故人。\r\n");
    const QString traditional =
        QStringLiteral("　　夜深了，青燈下的書頁翻了又翻，窗外的風吹過竹林，沙沙作響。他放下筆，"
                       "揉了揉眼睛，想起了遠方的故人。\r\n");
    const struct {
        const char* label;
        codec::Encoding encoding;
        bool bom;
    } encodings[] = {{"GB18030", codec::Encoding::Gb18030, false},
                     {"UTF-8", codec::Encoding::Utf8, false},
                     {"UTF-16LE, no BOM", codec::Encoding::Utf16Le, false},
                     {"UTF-16LE, BOM", codec::Encoding::Utf16Le, true},
                     {"Big5", codec::Encoding::Big5, false}};

    std::printf("%-18s %5s %12s %10s %10s %10s %8s\n", "encoding", "MB", "whole det ms",
                "detect ms", "decode ms", "open ms", "detect %");
    for (int mb : sizes) {
        for (const auto& e : encodings) {
            const QString& paragraph =
                e.encoding == codec::Encoding::Big5 ? traditional : simplified;
            const QByteArray bytes = codec::encodeDocument(
                novel(paragraph, qsizetype(mb) << 20, e.encoding), {e.encoding, e.bom});
            bench::ReaderWindow reader;
            if (!reader.ready() || !reader.writeFile(bench::ReaderWindow::kNovel, bytes))
                return 1;

            codec::Encoding found = codec::Encoding::Gb18030;
            const double whole = bestMilliseconds(5, [&] { found = codec::detect(bytes); });
            // What the open looks at: a file over 2 MB is told by its first 256 KB.
            const QByteArrayView looked =
                bytes.size() > (2 << 20) ? QByteArrayView(bytes).first(256 << 10) : bytes;
            const double detect = bestMilliseconds(5, [&] { codec::detect(looked); });
            const double decode = bestMilliseconds(3, [&] { codec::decode(found, bytes).size(); });
            Form1& f = reader.start().form1();
            const QString path = reader.novelPath();
            // Until the whole text is in the view: a large one is read on in the background.
            const double open = bestMilliseconds(2, [&] {
                loader::LoadDocument(f, path);
                f.activeView()->length();
            });
            std::printf("%-18s %5d %12.1f %10.1f %10.1f %10.1f %7.1f%%%s\n", e.label, mb, whole,
                        detect, decode, open, 100 * detect / open,
                        found == e.encoding ? "" : "   (detected otherwise)");
        }
    }

    const QByteArray gb = codec::encode(codec::Encoding::Gb18030,
                                        novel(simplified, 50 << 20, codec::Encoding::Gb18030));
    qsizetype units = 0;
    const double table =
        bestMilliseconds(3, [&] { units = codec::decode(codec::Encoding::Gb18030, gb).size(); });
    const double system = bestMilliseconds(3, [&] { iconvDecode(gb); });
    // The floor: writing that much text into fresh memory, as any decoder must.
    const double floor = bestMilliseconds(3, [&] {
        std::vector<char16_t> fresh(static_cast<size_t>(units));
        std::memset(static_cast<void*>(fresh.data()), 1, fresh.size() * sizeof(char16_t));
        std::printf("%s", fresh[fresh.size() / 2] == 0 ? "?" : "");
    });
    const double mb = gb.size() / 1048576.0;
    std::printf("\nGB18030, %.0f MB: tables %.1f ms (%.0f MB/s), iconv %.1f ms (%.0f MB/s), "
                "filling fresh memory with the text %.1f ms\n",
                mb, table, mb / table * 1000, system, mb / system * 1000, floor);
    return 0;
}
