// The ports of the host machine as the comm driver and the register view share them: the device
// map, one WatchedDevice per device, the lock directory and the messages for the user.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/scheduler.h"
#include "platform/descriptor_watch.h"
#include "platform/host/devices/device_map.h"
#include "platform/host/devices/kernel_ports.h"
#include "platform/host/devices/system_consoles.h"
#include "platform/host/devices/user_accounts.h"
#include "platform/host/devices/uucp_lock.h"
#include "platform/host/kernel_roots.h"
#include "platform/host/network/rfc2217/network_port.h"
#include "platform/host/port_names.h"
#include "platform/host/system/host_notes.h"
#include "platform/host/tty/tty_io.h"
#include "platform/host/tty/watched_device.h"
#include "platform/port_devices.h"
#include "platform/profile.h"

namespace lg::host {

// How long an answer about a device stays current. By default every question is asked again,
// as tests of single calls expect; the program (ProgramFreshness) asks for a port's lines and
// counts once per tick and looks at lock files and the kernel's port table on a slow clock.
struct Freshness {
    std::uint64_t linesMs = 0;         // modem lines (TIOCMGET)
    std::uint64_t countsMs = 0;        // traffic counts (TIOCGICOUNT)
    std::uint64_t lockMs = 0;          // whether another program holds the port (UUCP lock)
    std::uint64_t portTableMs = 1000;  // the register view's addresses (sysfs, TIOCGSERIAL)
    // Lines or counts that the device refused to tell (ENOTTY, EINVAL: a pty has none).
    std::uint64_t refusedMs = 0;
};
// A tick asks several times within microseconds; ticks are 56 ms apart or more. A lock taken
// or a port reconfigured by another program is seen within the slow times; a device that comes
// back, and every open and close of our own, at once. A device that cannot tell its lines or
// counts is asked again once a second, not at every tick.
constexpr Freshness ProgramFreshness{5, 5, 1000, 10000, 1000};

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
    Freshness freshness;
    const UserAccounts* accounts = nullptr;  // nullptr: this process's
};

class HostPorts {
  public:
    HostPorts(Profile& profile, std::string_view systemIniPath, HostPortOptions options);

    const DeviceMap& map() const { return map_; }
    // The file whose [Devices] section maps the ports, for messages.
    const std::string& systemIniPath() const { return systemIniPath_; }
    WatchedDevice& device(PortId port) {
        WatchedDevice* known = byPort_[PortIndex(port)];
        return known ? *known : firstDevice(port);
    }
    // A port that SYSTEM.INI maps to the network (rfc2217://...), whether the address is good.
    bool onNetwork(PortId port) const { return onNetwork_[PortIndex(port)]; }
    // A connection to a server that the program has not used for this long (not held open,
    // no call asking its lines, settings or traffic) is closed by maintain(), so that a server
    // that lets one client in at a time is free for others; the next use connects again. Well
    // above the slowest sampling period (1 s).
    static constexpr std::uint64_t kNetworkIdleMs = 5000;

    // The port's connection to its server, made on first use and counted as used now; nullptr
    // for a port that is not on the network or whose address is no good (networkError() says
    // why).
    rfc2217::NetworkPort* networkPort(PortId port);
    // The port's connection if it exists now, without making one or counting as a use.
    rfc2217::NetworkPort* existingNetworkPort(PortId port);
    std::string networkError(PortId port) const;
    // The connection still exists (moving a port to another device ends the one it leaves).
    bool hasNetworkPort(const rfc2217::NetworkPort* network) const;
    // Grows each time a connection ends (its port moved, or it was left unused).
    std::uint32_t networkPortsEnded() const { return networkPortsEnded_; }
    TtyIo& io() { return io_; }
    // The loop's descriptor watch; nullptr where the loop has none.
    DescriptorWatch* descriptorWatch() { return watch_; }
    UucpLock& lock() { return lock_; }
    Notes& notes() { return notes_; }
    std::uint64_t nowMs() { return nowMs_(); }
    const Freshness& freshness() const { return freshness_; }

    // A live program other than this one holds the port's lock. With freshness().lockMs the
    // answer is kept and asked again by maintain() once that time has passed (or at once after
    // forgetLock); without it every call asks.
    bool lockedByOther(PortId port);
    // Our own open, close or a failed open changed what the lock says.
    void forgetLock(PortId port) { locks_[PortIndex(port)].known = false; }
    // Grows each time freshness().portTableMs has passed at a maintain(): the register view
    // builds its addresses again then.
    std::uint32_t portTableEpoch() const { return portTableEpoch_; }
    // Grows with every watch opened (a device that came back may be another one).
    std::uint32_t watchesOpened() const { return watchesOpened_; }
    const KernelRoots& roots() const { return roots_; }
    const UserAccounts& accounts() const { return accounts_; }
    // The system's consoles, read once from the kernel's list.
    const SystemConsoles& consoles();

    // The kernel's answer for a port. mayOpen: a serial device that sysfs does not describe
    // may be asked through the watch descriptor (which opens it).
    KernelPort kernelPort(PortId port, bool mayOpen);

    // Opens due watches again (devices that went away), looks at the locks and the port table
    // when they are due (the slow part of watching, off the path of the tick), and takes the
    // due steps of network ports that the loop does not wake by itself, and closes the
    // connections left unused for kNetworkIdleMs.
    void maintain();

    // Moves the port to the device at path, now and for the next start: SYSTEM.INI [Devices]
    // gets the port's key (nothing else of the file changes), the port's entry of the map is
    // read from it again (a device given for this run only gives way), and a device that no
    // port stands for any more is no longer watched (a server's port: its connection ends).
    PortDeviceChange moveTo(PortId port, const std::string& path);
    // Grows each time a port moves to another device.
    std::uint32_t mapGeneration() const { return mapGeneration_; }

  private:
    WatchedDevice& firstDevice(PortId port);
    // A port without a device is held by nobody.
    bool askLock(PortId port) const;
    // Whether the port's entry of the map is a server's address, kept with the map.
    void noteWhereItIs(PortId port);

    Profile& profile_;
    TtyIo& io_;
    DeviceMap map_;
    std::string systemIniPath_;
    UucpLock lock_;
    Notes notes_;
    MonotonicMs nowMs_;
    Freshness freshness_;
    KernelRoots roots_;
    const UserAccounts& accounts_;
    std::optional<SystemConsoles> consoles_;
    DeviceContext deviceContext_;
    std::map<std::string, std::unique_ptr<WatchedDevice>> devices_;
    std::uint32_t mapGeneration_ = 0;
    // The device of each port, found in devices_ once (ports that name one path share it).
    std::array<WatchedDevice*, kPortCount> byPort_{};
    struct LockAnswer {
        bool known = false;
        bool lockedByOther = false;
        std::uint64_t askedMs = 0;
    };
    std::array<LockAnswer, kPortCount> locks_{};
    std::array<bool, kPortCount> onNetwork_{};
    std::uint32_t portTableEpoch_ = 0;
    std::uint32_t watchesOpened_ = 0;
    std::uint64_t portTableMs_ = 0;
    DescriptorWatch* watch_;
    Scheduler* scheduler_;
    struct NetworkEntry {
        std::unique_ptr<rfc2217::NetworkPort> port;
        std::uint64_t usedMs = 0;
    };
    void endIdleNetworkPorts(std::uint64_t nowMs);
    std::map<std::string, NetworkEntry> networkPorts_;
    std::uint32_t networkPortsEnded_ = 0;
};

}  // namespace lg::host
