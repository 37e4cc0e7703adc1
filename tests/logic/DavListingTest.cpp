/*
 * Feeds dav_listing::parse WebDAV multistatus bodies and checks what it keeps: one entry per file
 * with its name, ETag and size, with folders dropped. Anything that is not a complete multistatus
 * in the DAV: namespace gives ok false.
 */
#include "sync/DavListing.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

TEST(DavListing, FilesWithTheirETagsFoldersLeftOut) {
    // As Apache's mod_dav answers, with its own prefix for the DAV: namespace.
    const QByteArray apache = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:">
<D:response><D:href>/dav/qingdengge/books/</D:href>
<D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype><D:getetag>"1000-5"</D:getetag></D:prop>
<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
<D:response><D:href>/dav/qingdengge/books/0123456789abcdef0123456789abcdef.txt</D:href>
<D:propstat><D:prop><D:resourcetype/><D:getetag>W/"2b-5ef"</D:getetag><D:getcontentlength>43</D:getcontentlength></D:prop>
<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
<D:response><D:href>http://host/dav/qingdengge/books/%E4%B9%A6.txt</D:href>
<D:propstat><D:prop><D:resourcetype/></D:prop></D:propstat></D:response>
</D:multistatus>)";
    // The first response is a collection and is left out. The third has an absolute URL, a
    // percent-encoded name, no size and no status, and it still counts as a file.
    const dav_listing::Listing listing = dav_listing::parse(apache);
    ASSERT_TRUE(listing.ok);
    ASSERT_EQ(listing.files.size(), 2);
    EXPECT_EQ(listing.files[0].name, QStringLiteral("0123456789abcdef0123456789abcdef.txt"));
    EXPECT_EQ(listing.files[0].etag, QByteArray("W/\"2b-5ef\""));
    EXPECT_EQ(listing.files[0].bytes, 43);
    // The name is the last segment of the href, percent-decoded, whether or not a host comes
    // before the path; a response without getcontentlength gives bytes -1.
    EXPECT_EQ(listing.files[1].name, QStringLiteral("书.txt"));
    EXPECT_EQ(listing.files[1].bytes, -1);
    // Another prefix, the same namespace (as Nextcloud writes it).
    const QByteArray nextcloud = R"(<d:multistatus xmlns:d="DAV:"><d:response>
<d:href>/remote.php/dav/files/me/a.json</d:href><d:propstat><d:prop><d:getetag>"x"</d:getetag>
</d:prop></d:propstat></d:response></d:multistatus>)";
    // A response with no resourcetype at all still makes a file, and the d: prefix is matched
    // through its namespace, not its spelling.
    ASSERT_EQ(dav_listing::parse(nextcloud).files.size(), 1);
}

TEST(DavListing, AnythingElseIsNoListing) {
    // An empty body, HTML, a multistatus outside the DAV: namespace and a document cut off inside
    // a response all fail.
    for (const char* body : {"", "<html><body>Index of /</body></html>",
                             "<multistatus><response><href>/a</href></response></multistatus>",
                             "<D:multistatus xmlns:D=\"DAV:\"><D:response>"})
        EXPECT_FALSE(dav_listing::parse(body).ok) << body;
}

} // namespace
