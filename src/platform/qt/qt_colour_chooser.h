// The colour dialog on screen: Qt's colour dialog with the record's 16 custom colours and its
// initial colour, modal over its owner while the window system's loop goes on.
#pragma once

#include "platform/core/colour_chooser.h"

namespace lg {

class QtDialogHost;
class QtPresenter;
class WindowSystem;

class QtColourChooser final : public ColourChooser {
  public:
    QtColourChooser(WindowSystem& windows, const QtDialogHost* dialogs = nullptr,
                    const QtPresenter* presenter = nullptr)
        : windows_(windows), dialogs_(dialogs), presenter_(presenter) {}

    bool choose(CHOOSECOLOR& record) override;

  private:
    WindowSystem& windows_;
    const QtDialogHost* dialogs_;
    const QtPresenter* presenter_;
};

}  // namespace lg
