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
      roots_(std::move(options.roots)) {
    for (auto& [port, path] : options.devices) map_.setDevicePath(port, std::move(path));
}

WatchedDevice& HostPorts::device(PortId port) {
    const std::string& path = map_.devicePath(port);
    auto& slot = devices_[path];
    if (!slot) {
        slot = std::make_unique<WatchedDevice>(path, port.kind == PortKind::Serial, io_, notes_,
                                               nowMs_);
    }
    return *slot;
}

KernelPort HostPorts::kernelPort(PortId port, bool mayOpen) {
    const std::string& path = map_.devicePath(port);
    if (port.kind == PortKind::Parallel) return QueryParallelPort(io_, roots_, path);
    KernelPort sysfs = QuerySerialPort(io_, roots_, path, -1);
    if (sysfs.known) return sysfs;
    WatchedDevice& dev = device(port);
    int fd = mayOpen ? dev.queryFd() : dev.openFd();
    return fd >= 0 ? QuerySerialPort(io_, roots_, path, fd) : sysfs;
}

void HostPorts::maintain() {
    for (auto& [path, dev] : devices_) dev->maintain();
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
        change.error = name + " watches " + path + " now, but only until Lineglow ends: " +
                       error + ".";
    }
    map_.reread(port, profile_, systemIniPath_);
    if (map_.devicePath(port) != previous) ++mapGeneration_;
    bool stillMapped = false;
    for (int i = 0; i < kPortCount; ++i) stillMapped |= map_.devicePath(PortAtIndex(i)) == previous;
    auto old = devices_.find(previous);
    if (!stillMapped && old != devices_.end() && old->second->ownerFd() < 0) old->second->retire();
    return change;
}

}  // namespace lg::host
