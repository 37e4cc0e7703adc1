// A namespace-aware reading of the multistatus XML: href, resourcetype, getetag, length.
#include "DavListing.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace dav_listing {
namespace {

const QString kDav = QStringLiteral("DAV:");

bool isDav(const QXmlStreamReader& xml, const char* name) {
    // The namespace URI is compared, not the prefix, so d:href and D:href both match when bound to
    // DAV:.
    return xml.namespaceUri() == kDav && xml.name() == QLatin1String(name);
}

} // namespace

Listing parse(const QByteArray& multistatus) {
    QXmlStreamReader xml(multistatus);
    Listing listing;
    Entry entry;
    QString href;
    bool folder = false;
    bool inResponse = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (isDav(xml, "multistatus")) {
                // A multistatus element anywhere marks the answer as a listing, even one with no
                // responses.
                listing.ok = true;
            } else if (isDav(xml, "response")) {
                inResponse = true;
                // Each response starts clean, so an entry never inherits the ETag or length of the
                // one before it.
                entry = {};
                href.clear();
                folder = false;
            } else if (inResponse && isDav(xml, "href")) {
                href = xml.readElementText();
            } else if (inResponse && isDav(xml, "collection")) {
                folder = true;
            } else if (inResponse && isDav(xml, "getetag")) {
                entry.etag = xml.readElementText().trimmed().toUtf8();
            } else if (inResponse && isDav(xml, "getcontentlength")) {
                bool ok = false;
                const qint64 bytes = xml.readElementText().trimmed().toLongLong(&ok);
                // A length that is not a whole number is kept as -1, as if the server had not
                // given it.
                entry.bytes = ok ? bytes : -1;
            }
        } else if (xml.isEndElement() && isDav(xml, "response")) {
            inResponse = false;
            const QString path = QUrl(href).path();
            // The name is the text after the last "/". The listed folder's own href ends in "/",
            // so it gives "" and is dropped even where no collection element marks it.
            const QString name = path.section(u'/', -1);
            if (!folder && !name.isEmpty()) {
                entry.name = name;
                listing.files.append(entry);
            }
        }
    }
    if (xml.hasError())
        return {};
    return listing;
}

QByteArray request() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/><d:getetag/>"
           "<d:getcontentlength/></d:prop></d:propfind>\n";
}

} // namespace dav_listing
