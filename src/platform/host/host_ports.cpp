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
    : io_(options.io ? *options.io : RealTtyIo::instance()),
      map_(profile, systemIniPath),
      systemIniPath_(systemIniPath),
      lock_(options.lockDirectory),
      notes_(std::move(options.notes)),
      nowMs_(options.nowMs ? std::move(options.nowMs) : MonotonicMs(monotonicMs)) {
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
    if (port.kind == PortKind::Parallel) return QueryParallelPort(io_, map_.devicePath(port));
    KernelPort sysfs = QuerySerialPort(io_, map_.devicePath(port), -1);
    if (sysfs.known) return sysfs;
    WatchedDevice& dev = device(port);
    int fd = mayOpen ? dev.queryFd() : dev.openFd();
    return fd >= 0 ? QuerySerialPort(io_, map_.devicePath(port), fd) : sysfs;
}

void HostPorts::maintain() {
    for (auto& [path, dev] : devices_) dev->maintain();
}

}  // namespace lg::host
