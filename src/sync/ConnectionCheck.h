// 测试连接: whether an address and account reach a WebDAV folder, said plainly.
#pragma once

#include "WebDavClient.h"

#include <QString>

#include <functional>

namespace connection_check {

// Lists the folder (PROPFIND, depth 0) and makes the reader's folders in it; `done` gets
// None when the folder can be used, or what is wrong.
void run(WebDavClient& client, std::function<void(DavFailure)> done);

// What the user reads about the outcome.
QString message(DavFailure failure);

} // namespace connection_check
