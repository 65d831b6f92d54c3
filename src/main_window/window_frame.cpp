#include "main_window/window_frame.h"

#include <cstdlib>

namespace lg {

WindowFrame::WindowFrame(WindowContext& window, LampDisplay& display, MainTimers& timers)
    : w_(window), p_(window.p), display_(display), timers_(timers) {}

void WindowFrame::Minimize() {
    MonitorState& st = w_.shared.state;
    PortSettings& ps = w_.shared.settings;
    ps.NewOrientation = static_cast<std::int16_t>(-std::abs(ps.NewOrientation));
    p_.windowing.ShowWindow(w_.window, SW_MINIMIZE);
    display_.RefreshTitleText(w_.window);
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintCount = 0;
    timers_.SampleWhileOff();
}

LRESULT WindowFrame::OnQueryOpen() {
    MonitorState& st = w_.shared.state;
    PortSettings& ps = w_.shared.settings;
    LRESULT result = p_.windowing.DefWindowProc(w_.window, WM_QUERYOPEN, 0, 0);
    ps.NewOrientation = static_cast<std::int16_t>(std::abs(ps.NewOrientation));
    p_.windowing.SetWindowPos(w_.window, 0, 0, 0, st.panelWidth, st.panelHeight,
                              SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    display_.RefreshTitleText(w_.window);
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintCount = 0;
    timers_.SampleWhileOff();
    return result;
}

void WindowFrame::ToggleCaption() {
    MonitorState& st = w_.shared.state;
    PortSettings& ps = w_.shared.settings;
    Windowing& windowing = p_.windowing;
    if (ps.NewOrientation < 0) return;
    windowing.SetWindowLong(w_.window, GWL_STYLE,
                            windowing.GetWindowLong(w_.window, GWL_STYLE) ^ WS_DLGFRAME);
    ps.NoTitleBar = ps.NoTitleBar == 0 ? 1 : 0;
    const int lift = CaptionLift();
    if (ps.NoTitleBar == 1) st.panelHeight -= lift;
    Rect r = windowing.GetWindowRect(w_.window);
    int top = ps.NoTitleBar == 1 ? r.top + lift : r.top - lift;
    windowing.SetWindowPos(w_.window, 0, r.left, top, st.panelWidth, st.panelHeight, SWP_NOZORDER);
    st.repaintCount = 0;
    st.panelRebuild = true;
}

void WindowFrame::OnMove(LPARAM clientOrigin) {
    if (p_.windowing.IsIconic(w_.window)) return;
    int x = static_cast<std::int16_t>(clientOrigin & 0xFFFF);
    int y = static_cast<std::int16_t>((clientOrigin >> 16) & 0xFFFF);
    w_.shared.state.windowLeft = x - 1;
    w_.shared.state.windowTop = y - p_.windowing.GetSystemMetrics(SM_CYCAPTION);
}

void WindowFrame::FitPanel() {
    const MonitorState& st = w_.shared.state;
    if (p_.windowing.IsIconic(w_.window)) return;
    p_.windowing.SetWindowPos(w_.window, 0, 0, 0, st.panelWidth, st.panelHeight,
                              SWP_NOMOVE | SWP_NOZORDER);
}

void WindowFrame::ShowCaptionBeforeSwitch() {
    const MonitorState& st = w_.shared.state;
    if (w_.shared.settings.NoTitleBar != 1) return;
    const Rect r = ShowCaptionStyle();
    p_.windowing.SetWindowPos(w_.window, 0, r.left, r.top - CaptionLift(), st.panelWidth,
                              st.panelHeight, SWP_NOZORDER);
}

void WindowFrame::ShowCaptionAtClose() {
    if (w_.shared.settings.NoTitleBar != 1) return;
    const Rect r = ShowCaptionStyle();
    p_.windowing.SetWindowPos(w_.window, 0, r.left, r.top - CaptionLift(), r.width(), r.height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect WindowFrame::ShowCaptionStyle() {
    Windowing& windowing = p_.windowing;
    windowing.SetWindowLong(w_.window, GWL_STYLE,
                            windowing.GetWindowLong(w_.window, GWL_STYLE) | WS_DLGFRAME);
    return windowing.GetWindowRect(w_.window);
}

int WindowFrame::CaptionLift() {
    return p_.windowing.GetSystemMetrics(SM_CYSIZE) + 1;
}

}  // namespace lg
