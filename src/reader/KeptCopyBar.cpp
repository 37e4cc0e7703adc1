// Laying out the kept-copy bar and showing or withdrawing its offer.
#include "KeptCopyBar.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// The bar starts hidden until offer names a copy; its buttons only re-emit as the bar's own
// signals.
KeptCopyBar::KeptCopyBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    restoreButton = new QPushButton(QStringLiteral("恢复"), this);
    compareButton = new QPushButton(QStringLiteral("比较"), this);
    discardButton = new QPushButton(QStringLiteral("丢弃"), this);
    auto* row = new QHBoxLayout(this);
    // A stretch of 1 gives the label the spare width, so the message wraps while the buttons keep
    // their size.
    row->addWidget(label_, 1);
    for (QPushButton* b : {restoreButton, compareButton, discardButton})
        row->addWidget(b);
    connect(restoreButton, &QPushButton::clicked, this, &KeptCopyBar::restoreClicked);
    connect(compareButton, &QPushButton::clicked, this, &KeptCopyBar::compareClicked);
    connect(discardButton, &QPushButton::clicked, this, &KeptCopyBar::discardClicked);
    hide();
}

void KeptCopyBar::offer(const QString& copy) {
    // The copy is stored before the empty check, so an empty offer also clears copy().
    copy_ = copy;
    if (copy.isEmpty()) {
        hide();
        return;
    }
    const QFileInfo info(copy);
    label_->setText(QStringLiteral("“%1”中留有这本书未保存的修改（%2），比文件本身新。")
                        .arg(info.fileName(), info.lastModified().toString(
                                                  QStringLiteral("yyyy-MM-dd HH:mm"))));
    show();
    raise();
}
