#include "platform/qt/qt_dialog_controls.h"

#include <QToolButton>

#include "platform/dialogs.h"

namespace lg {

namespace {
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;

}  // namespace

SpinArrows::SpinArrows(QWidget* parent, ScrollHandler onScroll)
    : QWidget(parent),
      onScroll_(std::move(onScroll)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::pressed, this, [this] { press(SB_LINEUP); });
    connect(down_, &QToolButton::pressed, this, [this] { press(SB_LINEDOWN); });
    connect(up_, &QToolButton::released, this, [this] { release(); });
    connect(down_, &QToolButton::released, this, [this] { release(); });
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(kRepeatMs);
        if (held_ == SB_LINEUP || held_ == SB_LINEDOWN) onScroll_(held_);
    });
}

void SpinArrows::press(unsigned code) {
    held_ = code;
    onScroll_(code);
    repeat_.start(kFirstRepeatMs);
}

void SpinArrows::release() {
    repeat_.stop();
    held_ = 0;
    onScroll_(SB_ENDSCROLL);
}

void SpinArrows::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace lg
