// The Qt widgets of dialog controls that behave as the program's controls do: check boxes and
// radio buttons that show only what the program sets (a click notifies, it does not toggle),
// and the spinner, two small arrow buttons that send scroll codes.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace lg {

class ProgramCheckBox final : public QCheckBox {
    Q_OBJECT

  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

class ProgramRadioButton final : public QRadioButton {
    Q_OBJECT

  public:
    using QRadioButton::QRadioButton;

  protected:
    void nextCheckState() override {}
};

// Up and down arrows. Pressing one sends SB_LINEUP or SB_LINEDOWN (repeated while held),
// releasing it SB_ENDSCROLL. Like the scroll bars it stands for, it takes no keyboard focus.
class SpinArrows final : public QWidget {
    Q_OBJECT

  public:
    using ScrollHandler = std::function<void(unsigned code)>;
    SpinArrows(QWidget* parent, ScrollHandler onScroll);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void press(unsigned code);
    void release();

    ScrollHandler onScroll_;
    QToolButton* up_;
    QToolButton* down_;
    QTimer repeat_;
    unsigned held_ = 0;
};

}  // namespace lg
