// Parsing INI lines, looking keys up, setting one, and writing the file back atomically.
#include "IniFile.h"

#include "AnsiCodec.h"
#include "FileSystem.h"

#include <QtEndian>

namespace {

constexpr qsizetype kMaxValueBytes = 127; // a 128-byte buffer and its NUL
const QByteArray kUtf16Bom("\xFF\xFE", 2);

// The file's names and values lose spaces and tabs; the caller's names lose spaces only.
QString trimmed(QStringView s, bool tabsToo) {
    const auto blank = [tabsToo](QChar c) { return c == u' ' || (tabsToo && c == u'\t'); };
    qsizetype b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

QString trimSpacesTabs(QStringView s) {
    return trimmed(s, true);
}
QString trimSpaces(QStringView s) {
    return trimmed(s, false);
}

enum class Kind { Other, Comment, Header, Key };

struct Parsed {
    Kind kind = Kind::Other;
    QString name;  // header name or key
    QString value; // key value, trimmed
};

Parsed parse(const QString& line) {
    const QString t = trimSpacesTabs(line);
    if (t.startsWith(u';'))
        return {Kind::Comment, {}, {}};
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        return {
            Kind::Header, trimSpacesTabs(QStringView(t).mid(1, close < 0 ? -1 : close - 1)), {}};
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return {};
    return {Kind::Key, trimSpacesTabs(QStringView(t).left(eq)),
            trimSpacesTabs(QStringView(t).mid(eq + 1))};
}

QString unquote(const QString& v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument::IniDocument(const QByteArray& content) {
    QString text;
    if (content.startsWith(kUtf16Bom)) {
        utf16_ = true;
        // Not QString::fromUtf16, which takes a mark at the start of the text for a second
        // byte-order mark: it drops FF FE there and reads the rest big-endian after FE FF.
        text.resize((content.size() - kUtf16Bom.size()) / 2);
        qFromLittleEndian<char16_t>(content.constData() + kUtf16Bom.size(), text.size(),
                                    text.data());
    } else {
        text = ansi::decode(content);
    }
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype endLen = (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        lines_.append({text.mid(start, i - start), text.mid(i, endLen)});
        i += endLen - 1;
        start = i + 1;
    }
    if (start < n)
        lines_.append({text.mid(start), QString()});
}

std::optional<IniDocument> IniDocument::load(const QString& path) {
    if (!fs::exists(path))
        return IniDocument();
    // Something that is there but is no readable file (a folder, a FIFO) is never replaced.
    const std::optional<QByteArray> bytes = fs::readAll(path);
    if (!bytes)
        return std::nullopt;
    return IniDocument(*bytes);
}

IniDocument::Location IniDocument::locate(const QString& section, const QString& key) const {
    Location loc;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Parsed p = parse(lines_[i].text);
        if (loc.header < 0) {
            if (p.kind == Kind::Header && sameName(p.name, section))
                loc.header = i;
            continue;
        }
        if (p.kind == Kind::Header)
            break;
        if (p.kind != Kind::Key)
            continue;
        loc.lastKey = i;
        if (loc.key < 0 && sameName(p.name, key))
            loc.key = i;
    }
    return loc;
}

QString IniDocument::value(const QString& section, const QString& key) const {
    const Location loc = locate(trimSpaces(section), trimSpaces(key));
    if (loc.key < 0)
        return {};
    return ansi::leftBytes(unquote(parse(lines_[loc.key].text).value), kMaxValueBytes);
}

void IniDocument::insertLine(qsizetype at, const QString& text) {
    if (at > 0 && lines_[at - 1].ending.isEmpty())
        lines_[at - 1].ending = QStringLiteral("\r\n");
    lines_.insert(at, {text, QStringLiteral("\r\n")});
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    if (value.contains(u'\r') || value.contains(u'\n'))
        return false; // a line break would inject lines into the file
    const QString sec = trimSpaces(section);
    const QString k = trimSpaces(key);
    const Location loc = locate(sec, k);
    if (loc.header < 0) {
        insertLine(lines_.size(), u'[' + sec + u']');
        insertLine(lines_.size(), k + u'=' + value);
    } else if (loc.key >= 0) {
        lines_[loc.key] = {parse(lines_[loc.key].text).name + u'=' + value, QStringLiteral("\r\n")};
    } else {
        insertLine((loc.lastKey >= 0 ? loc.lastKey : loc.header) + 1, k + u'=' + value);
    }
    return true;
}

QByteArray IniDocument::toBytes() const {
    QString text;
    for (const Line& l : lines_)
        text += l.text + l.ending;
    if (!utf16_)
        return ansi::encode(text);
    QByteArray bytes = kUtf16Bom;
    bytes.resize(kUtf16Bom.size() + text.size() * 2);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + kUtf16Bom.size());
    return bytes;
}

namespace ini {

QString readValue(const QString& file, const QString& section, const QString& key) {
    const std::optional<IniDocument> doc = IniDocument::load(file);
    return doc ? doc->value(section, key) : QString();
}

bool writeValue(const QString& file, const QString& section, const QString& key,
                const QString& value) {
    std::optional<IniDocument> doc = IniDocument::load(file);
    if (!doc || !doc->setValue(section, key, value))
        return false;
    return doc->save(file) == fs::Failure::None;
}

} // namespace ini

fs::Failure IniDocument::save(const QString& path) const {
    // Not QSaveFile: its commit takes a write that failed for want of space for a whole one
    // and puts an empty file in the old one's place.
    return fs::writeFile(path, toBytes());
}
