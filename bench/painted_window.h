// A main window for the tick benchmarks: its WM_PAINT does what the lamp display's paint does to
// the shared record (one more paint since the last change), so that the smart update stops
// asking for paints once a change has been painted twice, as it does in the program.
#pragma once

#include <cstdint>
#include <limits>

#include "monitor/monitor_state.h"
#include "platform/windowing.h"

namespace lg::bench {

class PaintedWindow final : public WindowProc {
  public:
    PaintedWindow(Windowing& windowing, MonitorState& state)
        : windowing_(windowing), state_(state) {}

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return windowing_.DefWindowProc(window, message, wParam, lParam);
        ++paints;
        if (state_.repaintCount < std::numeric_limits<std::int16_t>::max()) ++state_.repaintCount;
        return 0;
    }

    long paints = 0;

  private:
    Windowing& windowing_;
    MonitorState& state_;
};

}  // namespace lg::bench
