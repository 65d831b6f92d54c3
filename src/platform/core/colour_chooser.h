// Who answers the colour dialog: the system's colour dialog on screen, or the scenario of a run.
#pragma once

#include "platform/dialogs.h"

namespace lg {

class ColourChooser {
  public:
    virtual ~ColourChooser() = default;
    // Shows the choice with record.rgbResult as the initial colour and *record.lpCustColors as
    // the custom colours (both read and written back). True when a colour was confirmed; it is
    // then in record.rgbResult.
    virtual bool choose(CHOOSECOLOR& record) = 0;
};

}  // namespace lg
