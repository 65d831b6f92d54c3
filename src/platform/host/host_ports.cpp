#include "platform/host/host_ports.h"

#include <time.h>

namespace lg::host {

namespace {
std::uint64_t monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}
}  // namespace

HostPorts::HostPorts(Profile& profile, std::string_view systemIniPath, HostPortOptions options)
    : profile_(profile),
      io_(options.io ? *options.io : RealTtyIo::instance()),
      map_(profile, systemIniPath, options.roots.dev),
      systemIniPath_(systemIniPath),
      lock_(options.lockDirectory),
      notes_(std::move(options.notes)),
      nowMs_(options.nowMs ? std::move(options.nowMs) : MonotonicMs(monotonicMs)),
      freshness_(options.freshness),
      roots_(std::move(options.roots)),
      accounts_(options.accounts ? *options.accounts : UserAccounts::ofThisProcess()),
      deviceContext_{io_,
                     notes_,
                     nowMs_,
                     freshness_,
                     watchesOpened_,
                     [this](std::uint64_t number) { return consoles().numbered(number); },
                     accounts_},
      watch_(options.watch),
      scheduler_(options.scheduler) {
    for (auto& [port, path] : options.devices) map_.setDevicePath(port, std::move(path));
    for (int i = 0; i < kPortCount; ++i) noteWhereItIs(PortAtIndex(i));
}

WatchedDevice& HostPorts::firstDevice(PortId port) {
    WatchedDevice*& known = byPort_[PortIndex(port)];
    const std::string& path = map_.devicePath(port);
    auto& slot = devices_[path];
    if (!slot) {
        slot = std::make_unique<WatchedDevice>(path, port.kind == PortKind::Serial, deviceContext_);
    }
    known = slot.get();
    return *known;
}

const SystemConsoles& HostPorts::consoles() {
    if (!consoles_) consoles_ = ReadSystemConsoles(io_, roots_);
    return *consoles_;
}

bool HostPorts::lockedByOther(PortId port) {
    LockAnswer& answer = locks_[PortIndex(port)];
    if (!answer.known || freshness_.lockMs == 0) {
        const std::uint64_t now = freshness_.lockMs > 0 ? nowMs_() : 0;
        answer = LockAnswer{true, askLock(port), now};
    }
    return answer.lockedByOther;
}

bool HostPorts::askLock(PortId port) const {
    const std::string& path = map_.devicePath(port);
    return !path.empty() && lock_.heldByOther(path);
}

void HostPorts::noteWhereItIs(PortId port) {
    onNetwork_[PortIndex(port)] = rfc2217::IsNetworkAddress(map_.devicePath(port));
}

std::string HostPorts::networkError(PortId port) const {
    const std::string name = PortName(port);
    if (port.kind == PortKind::Parallel) {
        return name + ": " + map_.devicePath(port) +
               " is a serial port on the network; map it to a COM port in " + systemIniPath_ +
               " [Devices]";
    }
    return name + ": " + rfc2217::ParseNetworkAddress(map_.devicePath(port)).error + " in " +
           systemIniPath_ + " [Devices]";
}

rfc2217::NetworkPort* HostPorts::networkPort(PortId port) {
    if (port.kind != PortKind::Serial || !onNetwork(port)) return nullptr;
    const std::string& text = map_.devicePath(port);
    auto found = networkPorts_.find(text);
    if (found != networkPorts_.end()) {
        found->second.usedMs = nowMs_();
        return found->second.port.get();
    }
    rfc2217::NetworkAddressResult parsed = rfc2217::ParseNetworkAddress(text);
    if (!parsed.address) return nullptr;
    NetworkEntry& entry = networkPorts_[text];
    entry.port = std::make_unique<rfc2217::NetworkPort>(
        *parsed.address, rfc2217::NetworkPort::Context{notes_, nowMs_, watch_, scheduler_});
    entry.usedMs = nowMs_();
    return entry.port.get();
}

rfc2217::NetworkPort* HostPorts::existingNetworkPort(PortId port) {
    if (port.kind != PortKind::Serial || !onNetwork(port)) return nullptr;
    auto found = networkPorts_.find(map_.devicePath(port));
    return found != networkPorts_.end() ? found->second.port.get() : nullptr;
}

bool HostPorts::hasNetworkPort(const rfc2217::NetworkPort* network) const {
    for (const auto& [text, entry] : networkPorts_) {
        if (entry.port.get() == network) return true;
    }
    return false;
}

void HostPorts::endIdleNetworkPorts(std::uint64_t nowMs) {
    networkPortsEnded_ +=
        static_cast<std::uint32_t>(std::erase_if(networkPorts_, [&](const auto& item) {
            const NetworkEntry& entry = item.second;
            return !entry.port->held() && nowMs > entry.usedMs + kNetworkIdleMs;
        }));
}

KernelPort HostPorts::kernelPort(PortId port, bool mayOpen) {
    if (onNetwork(port)) return {};  // no UART of this machine: lines only
    const std::string& path = map_.devicePath(port);
    if (path.empty()) return {};
    // The kernel's tables are looked up by the device's name, which only a path in the device
    // folder (or a link into it) carries: /nonexistent/ttyS4 is no kernel port.
    if (!InDeviceFolder(path, roots_.dev)) return {};
    if (port.kind == PortKind::Parallel) return QueryParallelPort(io_, roots_, path);
    KernelPort sysfs = QuerySerialPort(io_, roots_, path, -1);
    if (sysfs.known) return sysfs;
    WatchedDevice& dev = device(port);
    int fd = mayOpen ? dev.queryFd() : dev.openFd();
    return fd >= 0 ? QuerySerialPort(io_, roots_, path, fd) : sysfs;
}

void HostPorts::maintain() {
    for (auto& [path, dev] : devices_) dev->maintain();
    const std::uint64_t now = nowMs_();
    for (int i = 0; i < kPortCount; ++i) {
        LockAnswer& answer = locks_[i];
        if (answer.known && freshness_.lockMs > 0 && now - answer.askedMs >= freshness_.lockMs)
            answer = LockAnswer{true, askLock(PortAtIndex(i)), now};
    }
    if (now - portTableMs_ >= freshness_.portTableMs) {
        portTableMs_ = now;
        ++portTableEpoch_;
    }
    endIdleNetworkPorts(now);
    for (auto& [text, entry] : networkPorts_) {
        if (!entry.port->selfServiced()) entry.port->service();
    }
}

PortDeviceChange HostPorts::moveTo(PortId port, const std::string& path) {
    const std::string name = PortName(port);
    const std::string previous = map_.devicePath(port);
    if (!profile_.WritePrivateProfileString("Devices", name, path, systemIniPath_)) {
        return {false, name + " cannot be moved to " + path + ": that name cannot be kept in " +
                           systemIniPath_ + "."};
    }
    PortDeviceChange change{true, {}};
    std::string error;
    if (!profile_.FlushFile(systemIniPath_, error)) {
        change.error =
            name + " watches " + path + " now, but only until Lineglow ends: " + error + ".";
    }
    map_.reread(port, profile_, systemIniPath_);
    if (map_.devicePath(port) != previous) ++mapGeneration_;
    byPort_[PortIndex(port)] = nullptr;
    forgetLock(port);
    noteWhereItIs(port);
    bool stillMapped = false;
    for (int i = 0; i < kPortCount; ++i) stillMapped |= map_.devicePath(PortAtIndex(i)) == previous;
    if (!stillMapped) {
        auto old = devices_.find(previous);
        if (old != devices_.end() && old->second->ownerFd() < 0) old->second->retire();
        // A server's port that no port uses any more: its connection ends.
        if (networkPorts_.erase(previous) > 0) ++networkPortsEnded_;
    }
    return change;
}

}  // namespace lg::host
