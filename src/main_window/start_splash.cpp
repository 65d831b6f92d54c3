#include "main_window/start_splash.h"

#include <filesystem>

namespace lg {

void ShowStartSplash(WindowContext& window, LampDisplay& display) {
    Platform& p = window.p;
    MonitorState& st = window.shared.state;
    st.splash = 0;
    if (st.showLogoAtStartup != 1) return;
    display.ShowSplash(window.window);
    std::string module = p.system.GetModuleFileName("lineglow.exe");
    if (module.size() > 13) {
        std::string sound = module.substr(0, module.size() - 13) + kPathSeparator + "lineglow.wav";
        std::error_code ec;
        if (std::filesystem::exists(sound, ec)) p.sound.sndPlaySound(sound, SND_SYNC);
    }
}

}  // namespace lg
