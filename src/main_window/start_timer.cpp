#include "main_window/start_timer.h"

#include <algorithm>

namespace lg {

UINT TimerPeriod(int rate) {
    if (rate <= 0) return 0;
    return std::max<UINT>(1, static_cast<UINT>((2000 / rate + 1) / 2));
}

bool StartTimer(Windowing& windowing, HWND window, UINT id, int rate) {
    UINT period = TimerPeriod(rate);
    if (period == 0) return false;
    if (windowing.SetTimer(window, id, period) != 0) return true;
    windowing.MessageBox(window, "All timer resources in use! Lineglow will terminate.", "Lineglow",
                         MB_ICONSTOP);
    windowing.PostMessage(window, WM_QUIT, 0, 0);
    windowing.PostMessage(windowing.GetWindow(window, GW_OWNER), WM_CLOSE, 0, 0);
    return false;
}

}  // namespace lg
