// Walking COMPOUND_TEXT escape sequences: Latin-1, UTF-8 segments and GB2312 runs.
#include "CompoundText.h"

#include "platform/AnsiCodec.h"

namespace {

// Which character set the bytes 0x80 to 0xFF stand for. Under Unknown those bytes are dropped.
enum class RightHalf { Latin1, Gb2312, Unknown };

} // namespace

// Decoding starts with ASCII on the left and Latin-1 on the right. GB2312 bytes are gathered and
// handed to ansi::decode as one run, flushed at every escape or ASCII byte, so that their two-byte
// characters are not split.
QString decodeCompoundText(const QByteArray& bytes) {
    QString out;
    RightHalf right = RightHalf::Latin1;
    bool leftIsAscii = true;
    QByteArray gb; // GB2312 bytes waiting to be decoded as one run
    auto flushGb = [&] {
        if (!gb.isEmpty())
            out += ansi::decode(gb);
        gb.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = static_cast<uchar>(bytes[i]);
        if (c == 0x1B) {
            flushGb();
            // This is up to three bytes after ESC. At the end of the input it can be shorter and
            // then falls to the Unknown branch.
            const QByteArray seq = bytes.mid(i + 1, 3);
            if (seq.startsWith("%G")) { // UTF-8 until ESC % @
                const qsizetype end = bytes.indexOf("\x1B%@", i + 3);
                out += QString::fromUtf8(bytes.mid(i + 3, end < 0 ? -1 : end - i - 3));
                // Setting i to end + 2 leaves the loop's ++i just past '@'. For ESC % G a ESC % @
                // at i = 0: end = 4, the text is mid(3, 1) = "a", and i becomes 6, then 7. Without
                // a closing sequence, the rest is all UTF-8.
                i = end < 0 ? bytes.size() : end + 2;
                continue;
            }
            if (seq == "$)A") {
                right = RightHalf::Gb2312;
                i += 3;
            } else if (seq.startsWith("-A")) {
                right = RightHalf::Latin1;
                i += 2;
            } else if (seq.startsWith("(B")) {
                leftIsAscii = true;
                i += 2;
            } else if (seq.startsWith('(') || seq.startsWith('$')) {
                leftIsAscii = false; // another set in the left half: its bytes are left out
                // Multibyte sets are named with "$(" and one more byte, so three bytes are skipped
                // instead of two.
                i += seq.startsWith("$(") ? 3 : 2;
            } else {
                right = RightHalf::Unknown;
                i += 2;
            }
            continue;
        }
        if (c < 0x80) {
            flushGb();
            // Control characters below 0x20 are kept even while another set holds the left half.
            if (leftIsAscii || c < 0x20)
                out += QChar(c);
        } else if (right == RightHalf::Gb2312) {
            gb.append(static_cast<char>(c));
        } else if (right == RightHalf::Latin1) {
            out += QChar(c);
        }
    }
    flushGb();
    return out;
}
