// lineglow --summary: the Comm Port Summary printed as text, without a display and without
// opening a window. On the host machine it is followed by every serial device the kernel has.
// Nothing is written: the Windows and program folders are not even created. The command line
// and the scenario have been checked as for a run (see main.cpp).
#include <filesystem>
#include <iostream>
#include <map>

#include "launch/device_argument.h"
#include "launch/launch.h"
#include "platform/core/system_code_space.h"
#include "platform/host/devices/kernel_ports.h"
#include "platform/host/devices/serial_device_report.h"
#include "platform/host/devices/serial_devices.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/system/host_system.h"
#include "platform/port_numbers.h"
#include "platform/posix/directories.h"
#include "platform/posix/profile_ini.h"
#include "platform/sim/sim_machine.h"
#include "portinfo/port_summary.h"
#include "portinfo/summary_report.h"
#include "start_up/summary_start_state.h"

namespace lg {

namespace {

void nameDirectories(PlatformOptions& options) {
    if (options.windir.empty()) options.windir = DefaultWindowsDirectory();
    if (options.progdir.empty()) options.progdir = DefaultProgramDirectory();
    for (std::string* dir : {&options.windir, &options.progdir}) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(*dir, ec);
        if (!ec) *dir = absolute.lexically_normal().string();
    }
}

std::string summaryText(SummarySources sources, const std::vector<std::string>& args) {
    const MonitorState state = SummaryStartState(sources.profile, sources.system, args);
    const bool described = sources.system.DescribeSystem().has_value();
    return PortSummaryReport(GatherPortSummary(sources, state, TextPitch::Fixed), described);
}

// Which port each kernel device name stands behind.
std::map<std::string, std::string> portsOfDevices(const host::DeviceMap& map) {
    std::map<std::string, std::string> ports;
    for (int i = 0; i < kPortCount; ++i) {
        const host::PortId port = host::PortAtIndex(i);
        const std::string name = host::KernelDeviceName(map.devicePath(port));
        auto [entry, added] = ports.emplace(name, host::PortName(port));
        if (!added) entry->second += ", " + host::PortName(port);
    }
    return ports;
}

int printHostSummary(PlatformOptions options) {
    IniProfile profile(options.windir);
    const std::string systemIni = options.windir + "/SYSTEM.INI";
    host::HostPortOptions portOptions;
    DeviceArgument named =
        TakeDeviceArgument(options.programArgs, host::DeviceMap(profile, systemIni));
    if (!named.ok) {
        std::cerr << "lineglow: " << named.error << "\n";
        return 2;
    }
    if (named.device) portOptions.devices.push_back(*named.device);
    HostCommDriver driver(profile, systemIni, std::move(portOptions));
    HostHardware hardware(driver, HostHardwareOptions{options.directIo});
    HostSystem system(profile, options.windir, options.progdir, &driver.ports());
    SystemCodeSpace code;
    CommApi comm(driver, code);
    std::cout << summaryText({comm, hardware, system, profile}, options.programArgs) << "\n";
    host::HostPorts& ports = driver.ports();
    const host::SerialDeviceList devices =
        host::ListSerialDevices(ports.io(), ports.roots(), ports.lock());
    std::cout << host::SerialDeviceReport(devices, portsOfDevices(ports.map()));
    return 0;
}

int printEmulatedPcSummary(const PlatformOptions& options, const MachineConfig& config) {
    IniProfile profile(options.windir);
    VirtualScheduler scheduler;
    Transcript transcript;
    SimMachine machine(config, scheduler, profile, transcript, options.windir, options.progdir);
    SystemCodeSpace code;
    CommApi comm(machine.comm(), code);
    machine.attachCommApi(comm);
    std::cout << summaryText({comm, machine.hardware(), machine.system(), profile},
                             options.programArgs);
    return 0;
}

}  // namespace

int PrintSummary(PlatformOptions options, const std::optional<Scenario>& scenario) {
    nameDirectories(options);
    if (options.machine == PlatformOptions::Machine::Sim) {
        return printEmulatedPcSummary(options, scenario ? scenario->machine : MachineConfig{});
    }
    return printHostSummary(options);
}

}  // namespace lg
