// The setup dialogs with the real dialog system and window system of the platform, headless,
// over fakes of the rest: a test opens a dialog and acts on it from inside its modal loop, as
// a user (or a scenario) does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/modal_dialog.h"
#include "dialogs/setup_host.h"
#include "monitor/shared_record.h"
#include "platform/core/dialog_dump.h"
#include "platform/core/dialog_system.h"
#include "platform/core/event_pump.h"
#include "platform/core/system_code_space.h"
#include "platform/core/window_system.h"
#include "settings/settings_file.h"
#include "support/fake_platform.h"
#include "support/memory_profile.h"
#include "support/temp_dir.h"

namespace lg::test {

// The main window as the setup dialogs see it; it records what they ask of it.
class FakeSetupHost : public SetupHost {
  public:
    FakeSetupHost(WindowSystem& windows, HWND& main) : windows_(windows), main_(main) {}
    std::vector<std::string> calls;
    std::function<void(HWND)> portSummary;

    HWND MainWindow() override { return main_; }
    bool StartMainTimer(UINT id, int rate) override {
        calls.push_back("timer " + std::to_string(id) + " at " + std::to_string(rate));
        return windows_.SetTimer(main_, id, static_cast<UINT>(1000 / rate)) != 0;
    }
    void SendInitStringNow(HWND) override { calls.push_back("init string"); }
    void RefreshTexts() override { calls.push_back("texts"); }
    void OpenPortSummary(HWND parent) override {
        calls.push_back("port summary");
        if (portSummary) portSummary(parent);
    }

  private:
    WindowSystem& windows_;
    HWND& main_;
};

// A colour dialog that records what it was given and answers as told.
class RecordingColours : public ColourChooser {
  public:
    std::optional<COLORREF> answer;  // nothing: cancel
    std::vector<CHOOSECOLOR> asked;
    std::vector<CustomColours> customs;
    std::optional<COLORREF> firstCustom;  // what the user makes of the first custom colour
    bool choose(CHOOSECOLOR& record) override {
        asked.push_back(record);
        customs.push_back(record.lpCustColors ? *record.lpCustColors : CustomColours{});
        if (firstCustom && record.lpCustColors) (*record.lpCustColors)[0] = *firstCustom;
        if (!answer) return false;
        record.rgbResult = *answer;
        return true;
    }
};

class DialogRig {
  public:
    explicit DialogRig(std::int16_t port = 1)
        : windows(scheduler, transcript),
          pump(scheduler),
          dialogs(windows, transcript, DirectoryLister(files.path(), "/home/user")),
          comm(driver, code),
          platform{comm,     code,  hardware, clock,   system,    profile, windows,
                   renderer, sound, shell,    dialogs, diskFiles, {}},
          host(windows, main) {
        windows.setEventPump(&pump);
        transcript.setEnabled(true);
        transcript.setPrinting(false);
        dialogs.setColourChooser(&colours);
        system.programDirectory = files.path() + "/prog";
        system.windowsDirectory = files.path() + "/win";
        std::filesystem::create_directories(system.programDirectory);
        std::filesystem::create_directories(system.windowsDirectory);
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        main = windows.CreateWindow(spec, nullptr);
        setPort(port);
    }

    // The watched port with the settings a fresh LINEGLOW.INI gives it.
    void setPort(std::int16_t port) {
        shared.state.PortNumber = port;
        LoadPortSettings(profile, "LINEGLOW.INI", port, kNoCommandLinePort, false, 1024, 768,
                         shared.settings);
    }

    // Runs the dialog; script runs inside its modal loop with the dialog's handle. A dialog
    // that is still open afterwards is closed with Esc.
    int run(ModalDialog& dialog, const std::function<void(HWND)>& script) {
        windows.postTask([this, script] {
            const HWND open = dialogs.activeDialog();
            ASSERT_NE(open, 0u) << "the dialog did not open";
            script(open);
            while (HWND still = dialogs.activeDialog()) {
                dialogs.cancel(still);
                if (dialogs.activeDialog() == still) break;
            }
        });
        return dialog.Execute(main);
    }

    // Control state of the active dialog.
    const ControlState& control(HWND dialog, int id) {
        const ControlState* c = dialogs.dialog(dialog)->control(id);
        EXPECT_NE(c, nullptr) << "no control " << id;
        static const ControlState none;
        return c ? *c : none;
    }
    UINT check(HWND dialog, int id) { return control(dialog, id).check; }
    std::string text(HWND dialog, int id) { return control(dialog, id).text; }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : transcript.lines())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    TempDir files;
    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem windows;
    HeadlessPump pump;
    DialogSystem dialogs;
    RecordingColours colours;
    MemoryProfile profile;
    FakeCommDriver driver;
    SystemCodeSpace code;
    CommApi comm;
    FakeHardware hardware;
    FakeClock clock;
    FakeSystem system;
    FakeTextRenderer renderer;
    FakeSound sound;
    FakeShell shell;
    DiskFiles diskFiles;
    Platform platform;
    SharedRecord shared;
    HWND main = 0;
    FakeSetupHost host;
};

}  // namespace lg::test
