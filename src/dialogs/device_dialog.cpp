#include "dialogs/device_dialog.h"

#include "dialogs/help_contexts.h"
#include "platform/port_numbers.h"
#include "port_probe/port_probe.h"

namespace lg {

namespace {

constexpr const char* kCaption = "Lineglow";

std::string orNone(const std::string& text) {
    return text.empty() ? "none" : text;
}
std::string orUnknown(const std::string& text) {
    return text.empty() ? "unknown" : text;
}

}  // namespace

DeviceDialog::DeviceDialog(Platform& platform, std::int16_t portNumber, PortCondition condition,
                           bool watched)
    : ModalDialog(platform, "DEVICE"),
      portNumber_(portNumber),
      condition_(condition),
      watched_(watched),
      hook_(platform) {}

void DeviceDialog::SetupWindow() {
    const std::string port = PortName(portNumber_);
    p_.windowing.SetWindowText(Handle(), "Device of " + port);
    SetText(kDeviceIntro, std::string(watched_ ? "" : "No port is watched yet. ") +
                              "Choose the device that Lineglow watches as " + port + ":");
    list_ = p_.comm.ListPortDevices(commId());
    std::string now = "Now: " + (list_.current.empty() ? "no device" : list_.current);
    PortCondition condition = condition_;
    for (const PortDevice& device : list_.devices) {
        if (device.current && device.console) condition = PortCondition::SystemConsole;
    }
    if (condition != PortCondition::Ok && !list_.current.empty()) {
        now += std::string(" (") + PortConditionText(condition) + ")";
    }
    SetText(kDeviceNow, now);
    FillList();
    hook_.Install();
}

void DeviceDialog::FillList() {
    p_.dialogs.ListReset(Handle(), kDeviceList);
    int current = LB_ERR;
    for (const PortDevice& device : list_.devices) {
        const int index =
            p_.dialogs.ListAddString(Handle(), kDeviceList, device.name + "  " + device.label);
        // The system console is never the choice offered: the user picks it by hand if at all.
        if (device.current && !device.console) current = index;
    }
    p_.dialogs.ListSetCurSel(Handle(), kDeviceList, current);
    std::string note = list_.note;
    if (list_.devices.empty()) {
        note = portNumber_ > kLptNumberBase ? "No parallel port was found on this machine."
                                            : "No serial device was found on this machine.";
    }
    SetText(kDeviceNote, note);
    ShowSelected();
}

void DeviceDialog::ShowSelected() {
    const int index = p_.dialogs.ListCurSel(Handle(), kDeviceList);
    const bool chosen = index >= 0 && index < static_cast<int>(list_.devices.size());
    const PortDevice none;
    const PortDevice& device = chosen ? list_.devices[static_cast<std::size_t>(index)] : none;
    const std::string fields[] = {
        device.path,
        chosen ? orNone(device.stableName) : "",
        device.hardware,
        chosen ? orUnknown(device.driver) : "",
        chosen ? orNone(device.ports) : "",
        device.use,
    };
    for (int row = 0; row < 6; ++row) SetText(kDevicePath + row, fields[row]);
    p_.dialogs.EnableDlgItem(Handle(), IDOK, chosen);
    p_.dialogs.EnableDlgItem(Handle(), kDeviceWatchAlso, chosen && p_.shell.CanWatchAlso());
}

void DeviceDialog::OnCommand(int id, UINT code) {
    switch (id) {
        case kDeviceList:
            if (code == LBN_SELCHANGE) ShowSelected();
            if (code == LBN_DBLCLK) Choose();
            break;
        case IDOK:
            Choose();
            break;
        case kDeviceWatchAlso:
            WatchAlso();
            break;
        case kDeviceHelp:
            OpenHelp();
            break;
        default:
            ModalDialog::OnCommand(id, code);
            break;
    }
}

void DeviceDialog::Choose() {
    const int index = p_.dialogs.ListCurSel(Handle(), kDeviceList);
    if (index < 0 || index >= static_cast<int>(list_.devices.size())) return;
    const PortDevice& device = list_.devices[static_cast<std::size_t>(index)];
    const PortDeviceChange change = p_.comm.SetPortDevice(commId(), device.choice);
    if (!change.error.empty()) {
        p_.windowing.MessageBox(Handle(), change.error, kCaption, MB_ICONSTOP | MB_OK);
    }
    // A refused choice leaves the dialog open for another.
    if (!change.moved && !change.error.empty()) return;
    moved_ = change.moved;
    End(IDOK);
}

void DeviceDialog::WatchAlso() {
    const int index = p_.dialogs.ListCurSel(Handle(), kDeviceList);
    if (index < 0 || index >= static_cast<int>(list_.devices.size())) return;
    const PortDevice& device = list_.devices[static_cast<std::size_t>(index)];
    // The name that SYSTEM.INI would keep: the stable one where there is one.
    const std::string error =
        p_.shell.WatchAlso(device.choice.empty() ? device.path : device.choice);
    if (!error.empty()) {
        p_.windowing.MessageBox(Handle(), error, kCaption, MB_ICONSTOP | MB_OK);
        return;
    }
    End(IDCANCEL);
}

void DeviceDialog::OnHelpKey() {
    OpenHelp();
}

void DeviceDialog::OnDestroy() {
    hook_.Remove();
}

void DeviceDialog::OpenHelp() {
    p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpDeviceContext);
}

}  // namespace lg
