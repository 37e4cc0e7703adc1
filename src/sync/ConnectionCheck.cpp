// The connection check and its plain messages.
#include "ConnectionCheck.h"

#include "DavListing.h"
#include "ServerAddress.h"

namespace connection_check {
namespace {

void makeFolder(WebDavClient& client, const QStringList& folders, int from,
                std::function<void(DavFailure)> done) {
    // Every folder has been made or found, so the check ends with None.
    if (from == folders.size()) {
        done(DavFailure::None);
        return;
    }
    // One MKCOL is sent at a time, in list order, so each parent exists before its child. The list
    // is captured by copy, but the client is held by reference and must outlive the replies.
    client.mkcol(folders[from], [&client, folders, from, done](const DavReply& reply) {
        if (reply.failure == DavFailure::None || reply.status == 405) // 405: there already
            makeFolder(client, folders, from + 1, done);
        else
            done(reply.failure == DavFailure::NotDav ? DavFailure::ServerError : reply.failure);
    });
}

} // namespace

void run(WebDavClient& client, std::function<void(DavFailure)> done) {
    // An empty path with depth 0 asks about the folder itself, not its contents.
    client.propfind({}, 0, [&client, done](const DavReply& reply) {
        if (reply.failure != DavFailure::None) {
            // A missing folder is reported as NotDav; message gives NotFound and NotDav the same
            // text anyway.
            done(reply.failure == DavFailure::NotFound ? DavFailure::NotDav : reply.failure);
            return;
        }
        // A web server that ignores PROPFIND answers 200 with a page.
        if (reply.status != 207 || !dav_listing::parse(reply.body).ok) {
            done(DavFailure::NotDav);
            return;
        }
        // The root comes first, then the two folders inside it.
        makeFolder(client,
                   {server_address::kRoot(), server_address::placesFolder(),
                    server_address::booksFolder()},
                   0, done);
    });
}

QString message(DavFailure failure) {
    switch (failure) {
    case DavFailure::None:
        return QStringLiteral("连接成功，可以同步。");
    case DavFailure::Unreachable:
        return QStringLiteral("连不上服务器：请检查地址和网络。");
    case DavFailure::TimedOut:
        return QStringLiteral("服务器没有应答（超时）。");
    case DavFailure::Unauthorized:
        return QStringLiteral("用户名或密码不对（401）。");
    case DavFailure::CertificateRefused:
        return QStringLiteral("服务器的证书未通过检查，连接已拒绝。");
    case DavFailure::PlainRefused:
        return QStringLiteral("这是不加密的 http 地址，确认后才会连接。");
    case DavFailure::NotDav:
    case DavFailure::NotFound:
        return QStringLiteral("这个地址不是 WebDAV 文件夹。");
    case DavFailure::Changed:
    case DavFailure::ServerError:
        // Changed and ServerError fall through to the general refusal text below.
        break;
    }
    return QStringLiteral("服务器拒绝了请求。");
}

} // namespace connection_check
