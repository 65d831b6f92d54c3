// The event pumps on the Qt side: real time for the host machine, and the native-input hooks
// of the virtual-time pump of scenario runs.
#pragma once

#include <QTimer>

#include "platform/core/event_pump.h"
#include "platform/core/scheduler.h"
#include "platform/core/virtual_time_pump.h"

namespace lg {

// Waits in the Qt event loop until the scheduler's next deadline or native input. Made once the
// QApplication exists.
class QtRealTimePump final : public EventPump {
  public:
    explicit QtRealTimePump(Scheduler& scheduler);
    // Right after a wait, which has just handled the events, there is nothing to look at.
    void poll() override;
    // False only when nothing is scheduled and no native window exists.
    bool waitUntil(std::optional<std::uint64_t> deadline) override;

  private:
    Scheduler& scheduler_;
    QTimer wake_;  // one timer for every wait, not a new one each time
    bool justWaited_ = false;
};

// Qt event processing for a VirtualTimePump paced at a multiple of real time (or run at
// full speed with the windows still answering).
VirtualTimePump::Hooks QtVirtualTimeHooks();

}  // namespace lg
