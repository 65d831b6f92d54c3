// The event pumps on the Qt side: real time for the host machine, and the native-input hooks
// of the virtual-time pump of scenario runs.
#pragma once

#include <QTimer>

#include "platform/core/event_pump.h"
#include "platform/core/scheduler.h"
#include "platform/core/virtual_time_pump.h"

namespace lg {

// The timer that ends a wait in the Qt event loop at a deadline. Deadlines that follow one
// another at a steady period (a sampling timer) are met by one repeating timer that Qt keeps
// going on its own: a wait for the next of them starts and stops nothing.
class QtWakeTimer {
  public:
    QtWakeTimer();
    // Handles events, waiting for them for at most msLeft (none: without limit).
    void wait(std::optional<std::int64_t> msLeft);

  private:
    bool armedFor(std::int64_t msLeft) const;

    QTimer timer_;
};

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
    QtWakeTimer wake_;
    bool justWaited_ = false;
};

// Qt event processing for a VirtualTimePump paced at a multiple of real time (or run at
// full speed with the windows still answering).
VirtualTimePump::Hooks QtVirtualTimeHooks();

}  // namespace lg
