// The "D&evice..." command's dialog: the devices of the machine that the watched port could
// stand for, each as its user knows it (name, maker and serial number or chip and address,
// driver, path, stable name, who has it), and the port moved to the one chosen. OK, or a double
// click on a device, moves the port; when the machine refuses, it says why and the dialog
// stays open. "Watch &also" watches the selected device in a panel of its own beside this one,
// as the program started again for it would, where the machine can (the host); the port stays
// as it is. "&Help" and F1 open help context 10.
#pragma once

#include "dialogs/dialog_help_hook.h"
#include "dialogs/modal_dialog.h"
#include "platform/platform.h"
#include "platform/port_devices.h"

namespace lg {

// Controls of the DEVICE template.
constexpr int kDeviceIntro = 101;
constexpr int kDeviceNow = 102;
constexpr int kDeviceList = 103;
constexpr int kDeviceNote = 104;
constexpr int kDeviceHelp = 105;
constexpr int kDeviceWatchAlso = 106;
constexpr int kDevicePath = 111;  // then stable name, hardware, driver, ports, use

class DeviceDialog final : public ModalDialog {
  public:
    // portNumber: the port to move (1-4, 129-131); condition: what the monitor last found of its
    // device; watched: the monitor watches that port (otherwise no port is watched yet).
    DeviceDialog(Platform& platform, std::int16_t portNumber, PortCondition condition,
                 bool watched);

    // After the dialog ended: the port stands for the chosen device now.
    bool moved() const { return moved_; }

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;
    void OnHelpKey() override;
    void OnDestroy() override;

    void FillList();
    void ShowSelected();
    void Choose();
    void WatchAlso();
    void OpenHelp();
    std::int16_t commId() const { return static_cast<std::int16_t>(portNumber_ - 1); }

    std::int16_t portNumber_;
    PortCondition condition_;
    bool watched_;
    DialogHelpHook hook_;
    PortDeviceList list_;
    bool moved_ = false;
};

}  // namespace lg
