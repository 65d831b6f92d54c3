// The ports of the host machine as the comm driver and the register view share them: the device
// map, one WatchedDevice per device, the lock directory and the messages for the user.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/scheduler.h"
#include "platform/host/descriptor_watch.h"
#include "platform/host/device_map.h"
#include "platform/host/host_notes.h"
#include "platform/host/kernel_ports.h"
#include "platform/host/kernel_roots.h"
#include "platform/host/port_names.h"
#include "platform/host/rfc2217/network_port.h"
#include "platform/host/tty_io.h"
#include "platform/host/uucp_lock.h"
#include "platform/host/watched_device.h"
#include "platform/profile.h"

namespace lg::host {

struct HostPortOptions {
    TtyIo* io = nullptr;  // nullptr: the kernel
    std::string lockDirectory = "/var/lock";
    MonotonicMs nowMs;  // empty: CLOCK_MONOTONIC
    Notes::Sink notes;  // empty: standard error
    // Ports that watch another device than SYSTEM.INI names, for this run (a device named on
    // the command line, the modem on a pty).
    std::vector<std::pair<PortId, std::string>> devices;
    KernelRoots roots;  // where sysfs, procfs and /dev are
    // The loop's descriptor watch and scheduler, which wake ports on the network when their
    // sockets are ready; without them the periodic maintain() keeps those ports going.
    DescriptorWatch* watch = nullptr;
    Scheduler* scheduler = nullptr;
};

class HostPorts {
  public:
    HostPorts(Profile& profile, std::string_view systemIniPath, HostPortOptions options);

    const DeviceMap& map() const { return map_; }
    // The file whose [Devices] section maps the ports, for messages.
    const std::string& systemIniPath() const { return systemIniPath_; }
    WatchedDevice& device(PortId port);
    // A port that SYSTEM.INI maps to the network (rfc2217://...), whether the address is good.
    bool onNetwork(PortId port) const;
    // The port's connection to its server; nullptr for a port that is not on the network or
    // whose address is no good (networkError() says why).
    rfc2217::NetworkPort* networkPort(PortId port);
    std::string networkError(PortId port) const;
    TtyIo& io() { return io_; }
    UucpLock& lock() { return lock_; }
    Notes& notes() { return notes_; }
    std::uint64_t nowMs() { return nowMs_(); }
    const KernelRoots& roots() const { return roots_; }

    // The kernel's answer for a port. mayOpen: a serial device that sysfs does not describe
    // may be asked through the watch descriptor (which opens it).
    KernelPort kernelPort(PortId port, bool mayOpen);

    // Opens due watches again (devices that went away), and takes the due steps of network
    // ports that the loop does not wake by itself.
    void maintain();

  private:
    TtyIo& io_;
    DeviceMap map_;
    std::string systemIniPath_;
    UucpLock lock_;
    Notes notes_;
    MonotonicMs nowMs_;
    KernelRoots roots_;
    std::map<std::string, std::unique_ptr<WatchedDevice>> devices_;
    DescriptorWatch* watch_;
    Scheduler* scheduler_;
    std::map<std::string, std::unique_ptr<rfc2217::NetworkPort>> networkPorts_;
};

}  // namespace lg::host
