// The addresses of the novel sites, a search where a site has no home page any more.
#include "WebLinks.h"

#include "reader/Form1.h"
#include "shell/Shared.h"

#include <QUrl>
#include <QUrlQuery>

namespace web_links {
namespace {

// A search on one engine: base is its search page, key the name of its query item.
QString search(const QString& base, const QString& key, const QString& words) {
    QUrl url(base);
    QUrlQuery query;
    query.addQueryItem(key, words);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// A site that no longer has a home page of its own is looked up instead.
QString searchFor(const QString& name) {
    return search(QStringLiteral("https://www.baidu.com/s"), QStringLiteral("wd"), name);
}

} // namespace

QString address(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("https://www.baidu.com/");
    case 1:
        return QStringLiteral("https://www.google.com.hk/");
    case 2:
        return QStringLiteral("https://top.baidu.com/board?tab=novel");
    case 3:
        return search(QStringLiteral("https://www.google.com.hk/search"), QStringLiteral("q"),
                      QStringLiteral("小说搜索排行"));
    case 4:
        return searchFor(QStringLiteral("爱搜书网"));
    case 5:
        return QStringLiteral("https://www.qidian.com/");
    case 6:
        return searchFor(QStringLiteral("爱电子书吧"));
    default:
        return {};
    }
}

void Open(Form1& form1, int index) {
    const QString url = address(index);
    if (!url.isEmpty())
        form1.shared.platform.desktop.openUrl(url);
}

} // namespace web_links
