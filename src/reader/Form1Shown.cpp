// Form1's 格式 items for the shown text: 繁简转换, 压缩空行, 段首缩进, and why editing is refused.
#include "Form1.h"

#include "ShownDocument.h"
#include "view/DocumentView.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// A group of choices, one checked, each its own item.
std::vector<QAction*> radioItems(QMenu* menu, std::initializer_list<QString> captions) {
    // The group belongs to the menu and is exclusive, so checking one item unchecks the others in
    // the same call only.
    auto* group = new QActionGroup(menu);
    std::vector<QAction*> items;
    for (const QString& caption : captions) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        group->addAction(item);
        items.push_back(item);
    }
    // Items come back in caption order, so index i is the i-th caption; the callers below turn
    // that index straight into an enum value.
    return items;
}

} // namespace

void Form1::connectShownDocument(ShownDocument* shown,
                                 const std::function<void(const QString&)>& say) {
    shownDocument = shown;
    FONTA->addSeparator();
    scriptMenu = FONTA->addMenu(QStringLiteral("繁简转换(&J)"));
    const std::vector<QAction*> scripts =
        radioItems(scriptMenu, {QStringLiteral("不转换(&N)"), QStringLiteral("转为简体(&S)"),
                                QStringLiteral("转为繁体(&T)")});
    scriptMenu->addSection(QStringLiteral("繁体用字"));
    const std::vector<QAction*> regions =
        radioItems(scriptMenu, {QStringLiteral("通用(&C)"), QStringLiteral("台湾(&W)"),
                                QStringLiteral("香港(&H)")});
    pressBlankLinesItem = FONTA->addAction(QStringLiteral("压缩空行(&K)"));
    pressBlankLinesItem->setCheckable(true);
    indentItem = FONTA->addAction(QStringLiteral("段首缩进(&I)"));
    indentItem->setCheckable(true);

    // The enums index the item vectors directly, so their order must match the captions' order:
    // Script value 2 checks "转为繁体", and a value past the last caption would read beyond the
    // vector.
    const auto follow = [this, scripts, regions] {
        scripts[std::size_t(shownDocument->script())]->setChecked(true);
        regions[std::size_t(shownDocument->region())]->setChecked(true);
        pressBlankLinesItem->setChecked(shownDocument->pressBlankLines());
        indentItem->setChecked(shownDocument->indent());
    };
    // Run once here so the check marks match the document before any signal arrives.
    follow();
    connect(FONTA, &QMenu::aboutToShow, this, follow); // the script is the book's own
    connect(shownDocument, &ShownDocument::changed, this, follow);
    // Each lambda holds its own copy of i, so item i always sets Script(i), whichever was
    // triggered last.
    for (std::size_t i = 0; i < scripts.size(); ++i)
        connect(scripts[i], &QAction::triggered, this,
                [this, i] { shownDocument->setScript(ShownDocument::Script(i)); });
    for (std::size_t i = 0; i < regions.size(); ++i)
        connect(regions[i], &QAction::triggered, this,
                [this, i] { shownDocument->setRegion(ShownDocument::Region(i)); });
    // triggered carries the item's new check state, which goes to the setter as it is.
    connect(pressBlankLinesItem, &QAction::triggered, shownDocument,
            &ShownDocument::setPressBlankLines);
    connect(indentItem, &QAction::triggered, shownDocument, &ShownDocument::setIndent);

    // A refusal from the shown document reaches the same message function the views' edit refusals
    // use below.
    connect(shownDocument, &ShownDocument::refused, this, say);
    // Both views are watched, the hidden one included, so switching views keeps the rule.
    for (DocumentView* view : {Text1, text12}) {
        shownDocument->watch(view);
        connect(view, &DocumentView::editRefused, this, [say] {
            say(QStringLiteral("显示的是繁简转换、压缩空行或段首缩进后的文本，不能编辑，文件本身没有改变。\n"
                               "要编辑，请先在“格式”菜单中关掉它们。"));
        });
    }
}
