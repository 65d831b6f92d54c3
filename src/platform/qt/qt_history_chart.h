// The picture of the history window in pixels: a strip per line, the byte-rate plot under them,
// the calls as marks across both, the time axis at the bottom. A column of the picture is one
// pixel; the pointer's column is reported, and drawn as a thin line.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/history.h"

namespace lg {

class QtHistoryChart final : public QWidget {
  public:
    explicit QtHistoryChart(QWidget* parent = nullptr);

    // The columns that fit the chart's width now.
    int columns() const;
    void setPicture(HistoryPicture picture);
    const HistoryPicture& picture() const { return picture_; }

    // The chart's width changed (it needs a new picture), or the pointer is over a column (-1:
    // it left).
    std::function<void()> onResized;
    std::function<void(int column)> onHover;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    HistoryPicture picture_;
    int hover_ = -1;
};

}  // namespace lg
