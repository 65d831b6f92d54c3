#include "platform/host/host_comm_driver.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/devices/device_holders.h"
#include "platform/host/devices/named_device.h"
#include "platform/host/devices/port_device_list.h"
#include "platform/host/network/network_comm.h"
#include "platform/host/tty/control_lines.h"
#include "platform/host/tty/line_settings.h"
#include "platform/host/tty/uart_register_view.h"

namespace lg {

using host::PortId;
using host::PortKind;
using host::WatchedDevice;
using host::rfc2217::NetworkPort;

namespace {
std::int16_t openErrorResult(int negativeErrno) {
    switch (-negativeErrno) {
        case EBUSY:
        case EACCES:
        case EPERM:
            return IE_OPEN;
        default:
            return IE_HARDWARE;  // ENOENT, ENODEV, ENXIO, EIO, ENOTDIR, ...
    }
}
}  // namespace

HostCommDriver::HostCommDriver(Profile& profile, std::string_view systemIniPath,
                               host::HostPortOptions options)
    : ports_(profile, systemIniPath, std::move(options)) {}

HostCommDriver::~HostCommDriver() {
    for (PortState& state : states_) endLineWatch(state);
    for (int i = 0; i < kPortCount; ++i) {
        if (states_[i].open) CloseComm(host::CommIdOf(host::PortAtIndex(i)));
    }
}

HostCommDriver::PortState* HostCommDriver::stateOf(std::int16_t id, PortId* port) {
    auto found = host::PortFromCommId(id);
    if (!found) return nullptr;
    if (port) *port = *found;
    return &states_[host::PortIndex(*found)];
}

std::int16_t HostCommDriver::OpenComm(std::string_view name, std::uint16_t, std::uint16_t) {
    auto port = host::ParsePortName(name);
    if (!port) return IE_BADID;
    PortState& state = states_[host::PortIndex(*port)];
    if (state.open) return IE_OPEN;
    if (ports_.onNetwork(*port)) return openNetwork(*port, state);

    WatchedDevice& device = ports_.device(*port);
    const std::string& path = device.path();
    if (path.empty()) return IE_HARDWARE;
    // Only a port is locked and opened for writing: the path is looked at first (stat, and the
    // read-only watch's answer as a port), and the system console is never opened at all. A
    // watch opened for this look alone is closed with the port, so that testing a port leaves
    // its lines as the old check left them.
    const bool watching = device.watching();
    auto refuse = [&](std::int16_t result) {
        if (!watching) device.letGo();
        return result;
    };
    switch (device.lookNow()) {
        case PortCondition::Ok:
        case PortCondition::LinesUnknown:
            break;
        case PortCondition::NoPermission:
            return refuse(IE_OPEN);  // there, but not ours to open; the watch told the user why
        case PortCondition::NotATty:
        case PortCondition::SystemConsole:
            noteCondition(*port, device.condition());
            return refuse(IE_HARDWARE);
        default:
            // A device that another program holds exclusively is there all the same.
            return refuse(openErrorResult(device.openError()));
    }
    ports_.forgetLock(*port);  // whatever happens here, the lock is asked afresh after
    auto lock = ports_.lock().acquire(path);
    if (lock == host::UucpLock::Acquire::HeldByOther) {
        noteHolder(*port, path);
        return refuse(IE_OPEN);
    }
    if (lock == host::UucpLock::Acquire::NotWritable) {
        ports_.notes().once("cannot write the lock file " + ports_.lock().pathFor(path) +
                            "; other programs will not see that " + path + " is in use");
    }
    bool locked = lock == host::UucpLock::Acquire::Taken;
    auto giveUp = [&](std::int16_t result) {
        if (locked) ports_.lock().release(path);
        return refuse(result);
    };

    int fd = ports_.io().open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        device.reportOpenError(fd, host::DeviceAccess::ReadWrite);
        return giveUp(openErrorResult(fd));
    }
    if (port->kind == PortKind::Serial) {
        termios settings{};
        if (ports_.io().tcgetattr(fd, settings) < 0) {
            ports_.io().close(fd);
            return giveUp(IE_HARDWARE);
        }
        state.madeExclusive = takeExclusive(fd);
    }
    device.setOwnerFd(fd);
    state.open = true;
    state.locked = locked;
    state.letGoAtClose = !watching;
    return host::CommIdOf(*port);
}

bool HostCommDriver::takeExclusive(int fd) {
    // A program that made the device exclusive before us (root may still open it) keeps it so
    // after we close: its flag is not ours to clear.
    bool already = false;
    ports_.io().tiocgexcl(fd, already);
    return !already && ports_.io().tiocexcl(fd) >= 0;
}

void HostCommDriver::giveUpExclusive(WatchedDevice& device) {
    // The kernel keeps the flag while any descriptor is open on the tty (the watch is), so it
    // is cleared by hand. A hung-up owner descriptor answers EIO: the watch, opened again since
    // the hang-up, still reaches the device.
    if (ports_.io().tiocnxcl(device.ownerFd()) >= 0) return;
    const int watch = device.openFd();
    if (watch >= 0 && watch != device.ownerFd()) ports_.io().tiocnxcl(watch);
}

std::int16_t HostCommDriver::CloseComm(std::int16_t id) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state || !state->open) return IE_NOPEN;
    if (NetworkPort* network = ports_.networkPort(port)) {
        network->hold(false);
        state->open = false;
        return 0;
    }
    WatchedDevice& device = ports_.device(port);
    if (state->madeExclusive) giveUpExclusive(device);
    ports_.io().close(device.ownerFd());
    device.setOwnerFd(-1);
    if (state->locked) ports_.lock().release(device.path());
    ports_.forgetLock(port);
    if (state->letGoAtClose) device.letGo();
    state->open = false;
    state->locked = false;
    state->madeExclusive = false;
    state->letGoAtClose = false;
    return 0;
}

void HostCommDriver::beginReplay(std::int16_t id, const std::uint8_t* bytes, std::int16_t length) {
    replay_ = Replay{true, id, bytes, length};
}

void HostCommDriver::endReplay() {
    replay_ = Replay{};
}

std::int16_t HostCommDriver::answerReplay(std::uint8_t* buffer, std::int16_t size) {
    std::int16_t n = replay_.length;
    if (buffer && replay_.bytes) {
        n = std::min(n, size);
        std::memcpy(buffer, replay_.bytes, static_cast<std::size_t>(std::max<std::int16_t>(n, 0)));
    }
    return n;
}

std::int16_t HostCommDriver::ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
    if (replay_.active && replay_.id == id) return answerReplay(buffer, size);
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state || !state->open) return IE_NOPEN;
    if (!buffer || size <= 0) return 0;
    if (NetworkPort* network = ports_.networkPort(port))
        return host::NetworkRead(*network, buffer, size);
    WatchedDevice& device = ports_.device(port);
    long n = ports_.io().read(device.ownerFd(), buffer, static_cast<std::size_t>(size));
    if (n == -EAGAIN) return 0;
    if (n < 0) {
        device.reportFailure(static_cast<int>(n));
        return -1;
    }
    device.ownRx += static_cast<std::uint32_t>(n);
    return static_cast<std::int16_t>(n);
}

std::int16_t HostCommDriver::WriteComm(std::int16_t id, const std::uint8_t* buffer,
                                       std::int16_t size) {
    if (replay_.active && replay_.id == id) return replay_.length;
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state || !state->open) return IE_NOPEN;
    if (!buffer || size <= 0) return 0;
    if (NetworkPort* network = ports_.networkPort(port)) {
        return host::NetworkWrite(*network, buffer, size);
    }
    WatchedDevice& device = ports_.device(port);
    long n = ports_.io().write(device.ownerFd(), buffer, static_cast<std::size_t>(size));
    if (n == -EAGAIN) return 0;
    if (n < 0) {
        device.reportFailure(static_cast<int>(n));
        return -1;
    }
    device.ownTx += static_cast<std::uint32_t>(n);
    return static_cast<std::int16_t>(n);
}

bool HostCommDriver::heldByAnyProgram(PortId port, const PortState& state) {
    // A port on the network is carried by our own connection all the time.
    if (ports_.onNetwork(port)) return ports_.networkPort(port) != nullptr;
    return state.open || ports_.lockedByOther(port);
}

std::int16_t HostCommDriver::GetCommState(std::int16_t id, DCB& dcb) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state || port.kind != PortKind::Serial) return IE_NOPEN;
    if (ports_.onNetwork(port)) {
        NetworkPort* network = ports_.networkPort(port);
        return network ? host::NetworkCommState(*network, id, dcb) : IE_NOPEN;
    }
    WatchedDevice& device = ports_.device(port);
    // The kernel keeps one set of line settings per device, the same for every descriptor:
    // the watch reads what every program on the port sees, whoever holds it.
    int fd = state->open ? device.ownerFd() : device.queryFd();
    if (fd < 0) return IE_NOPEN;
    termios settings{};
    int r = ports_.io().tcgetattr(fd, settings);
    if (r < 0) {
        device.reportFailure(r);
        return IE_NOPEN;
    }
    dcb = host::DcbFromTermios(settings, id);
    return 0;
}

std::uint8_t HostCommDriver::modemStatus(PortId port) {
    if (port.kind != PortKind::Serial) return 0;
    if (ports_.onNetwork(port)) {
        NetworkPort* network = ports_.networkPort(port);
        return network ? host::NetworkModemStatus(*network) : 0;
    }
    std::optional<int> lines = ports_.device(port).readLines();
    return lines ? host::ModemStatusOfLines(*lines) : 0;
}

std::optional<host::TrafficCount> HostCommDriver::kernelCount(PortId port) {
    if (port.kind != PortKind::Serial || ports_.onNetwork(port)) return std::nullopt;
    return ports_.device(port).readCounts();
}

HostCommDriver::Traffic HostCommDriver::trafficSince(PortId port, TrafficBaseline& baseline) {
    if (ports_.onNetwork(port)) return networkTrafficSince(port, baseline);
    WatchedDevice& device = ports_.device(port);
    std::optional<host::TrafficCount> kernel = kernelCount(port);
    if (device.gone()) {
        baseline.valid = false;
        return {};
    }
    host::TrafficCount seen{device.ownRx + device.spiedRx, device.ownTx + device.spiedTx};
    Traffic traffic;
    if (baseline.valid && baseline.generation == device.generation()) {
        // Some drivers answer with counts that never grow: our own count still shows traffic.
        bool kernelGoesOn = kernel && baseline.kernel;
        traffic.rx =
            seen.rx != baseline.seen.rx || (kernelGoesOn && kernel->rx != baseline.kernel->rx);
        traffic.tx =
            seen.tx != baseline.seen.tx || (kernelGoesOn && kernel->tx != baseline.kernel->tx);
    }
    baseline = TrafficBaseline{true, device.generation(), kernel, seen};
    return traffic;
}

void HostCommDriver::refreshEvents(PortId port, PortState& state) {
    Traffic traffic = trafficSince(port, state.eventBaseline);
    if (traffic.rx) state.events |= EV_RXCHAR;
    if (traffic.tx) state.events |= EV_TXEMPTY;
    state.record[0] = static_cast<std::uint8_t>(state.events & 0xFF);
    state.record[1] = static_cast<std::uint8_t>(state.events >> 8);
}

const std::uint8_t* HostCommDriver::SetCommEventMask(std::int16_t id, std::uint16_t mask) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state || !heldByAnyProgram(port, *state)) return nullptr;
    state->eventMask = mask;
    refreshEvents(port, *state);
    state->record[kCommRecordMsrOffset] = modemStatus(port);
    return state->record.data();
}

std::uint16_t HostCommDriver::GetCommEventMask(std::int16_t id, std::uint16_t mask) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state) return 0;
    refreshEvents(port, *state);
    std::uint16_t seen = state->events & mask;
    state->events &= static_cast<std::uint16_t>(~mask);
    state->record[0] = static_cast<std::uint8_t>(state->events & 0xFF);
    state->record[1] = static_cast<std::uint8_t>(state->events >> 8);
    return seen;
}

bool HostCommDriver::EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                            std::int16_t txThreshold) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state) return false;
    if (window == 0) {
        state->notifyWindow = 0;
        return true;
    }
    if (!poster_) return false;
    if (ports_.onNetwork(port)) {
        if (!ports_.networkPort(port)) return false;
    } else {
        WatchedDevice& device = ports_.device(port);
        if (device.queryFd() < 0 || device.gone()) return false;
    }
    if (state->notifyWindow != window) state->notifyBaseline = TrafficBaseline{};
    const bool starts = state->notifyWindow == 0;
    state->notifyWindow = window;
    if (starts && notifyingStarts_) notifyingStarts_();
    state->notifyReceive = rxThreshold >= 0;
    state->notifyTransmit = txThreshold >= 0;
    return true;
}

std::int32_t HostCommDriver::EscapeCommFunction(std::int16_t id, std::int16_t function) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state) return -1;
    if (function >= SETRTS && function <= CLRDTR) return setControlLine(port, *state, function);
    if (function != GETBASEIRQ) return -1;
    host::KernelPort kernel = ports_.kernelPort(port, true);
    if (!kernel.known || kernel.irq < 0 || kernel.irq > 0x7FFF) return -1;
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(kernel.irq) << 16) |
                                     (kernel.base & 0xFFFF));
}

std::int32_t HostCommDriver::setControlLine(PortId port, PortState& state, std::int16_t function) {
    host::ControlLineRequest request;
    request.lines = function == SETDTR || function == CLRDTR ? host::kLineDtr : host::kLineRts;
    request.on = function == SETDTR || function == SETRTS;
    request.portName = host::PortName(port);
    request.systemIniPath = ports_.systemIniPath();
    request.procRoot = ports_.roots().proc;
    request.accounts = &ports_.accounts();
    if (port.kind != PortKind::Serial) {
        state.controlError = request.portName + " is a parallel port and has no modem lines";
    } else if (ports_.onNetwork(port)) {
        state.controlError = networkControlLine(port, function);
    } else {
        state.controlError = host::SetControlLines(ports_.io(), ports_.device(port), request);
    }
    return state.controlError.empty() ? 0 : -1;
}

std::optional<CommTotals> HostCommDriver::GetCommTotals(std::int16_t id) {
    PortId port;
    if (!stateOf(id, &port) || port.kind != PortKind::Serial) return std::nullopt;
    if (ports_.onNetwork(port)) {
        NetworkPort* network = ports_.networkPort(port);
        if (!network || network->link() != NetworkPort::Link::Up) return std::nullopt;
        const host::TrafficCount traffic = network->traffic();
        return CommTotals{traffic.rx, traffic.tx, network->generation()};
    }
    WatchedDevice& device = ports_.device(port);
    return totalsOf(device, kernelCount(port));
}

std::optional<CommTotals> HostCommDriver::totalsOf(const WatchedDevice& device,
                                                   std::optional<host::TrafficCount> kernel) {
    if (device.gone() || device.openFd() < 0) return std::nullopt;
    // Some drivers answer with counts that never grow: they count nothing, ours still does.
    const std::uint32_t epoch = device.generation() * 2;
    if (kernel && (kernel->rx != 0 || kernel->tx != 0)) {
        return CommTotals{kernel->rx, kernel->tx, epoch};
    }
    return CommTotals{device.ownRx + device.spiedRx, device.ownTx + device.spiedTx, epoch + 1};
}

CarrierEdges HostCommDriver::GetCarrierEdges(std::int16_t id) {
    PortState* state = stateOf(id);
    return state ? state->carrierEdges : CarrierEdges{};
}

std::string HostCommDriver::networkControlLine(PortId port, std::int16_t function) {
    NetworkPort* network = ports_.networkPort(port);
    if (!network) return ports_.networkError(port);
    network->use();
    if (host::NetworkEscape(*network, function) == 0) return {};
    const std::string server =
        "the server of " + host::PortName(port) + " (" + network->address().text() + ")";
    if (network->link() != NetworkPort::Link::Up) return server + " is not connected now";
    return server + " does not let its port's lines be set (no port control)";
}

std::string HostCommDriver::ModemControlError(std::int16_t id) {
    PortState* state = stateOf(id);
    return state ? state->controlError : std::string();
}

PortCondition HostCommDriver::GetPortCondition(std::int16_t id) {
    PortId port;
    if (!stateOf(id, &port)) return PortCondition::NoDevice;
    if (ports_.onNetwork(port)) return networkCondition(port);
    WatchedDevice& device = ports_.device(port);
    device.queryFd();
    PortCondition condition = device.condition();
    // Worded only when it changes: the tick asks at every sample.
    const Told now{condition, device.pathMissing()};
    Told& told = told_[host::PortIndex(port)];
    if (now == told) return condition;
    told = now;
    noteCondition(port, condition);
    return condition;
}

void HostCommDriver::noteCondition(PortId port, PortCondition condition) {
    WatchedDevice& device = ports_.device(port);
    const std::string name = host::PortName(port);
    const std::string kind = port.kind == PortKind::Serial ? "a serial" : "a parallel";
    const std::string remedy =
        "map " + name + " to " + kind + " port device in " + ports_.systemIniPath() + " [Devices]";
    if (condition == PortCondition::NoDevice && device.path().empty()) {
        ports_.notes().once(name + " has no device; " + remedy);
    } else if (condition == PortCondition::NoDevice) {
        const std::string what = device.pathMissing() ? device.path() + " does not exist"
                                                      : "no device answers at " + device.path();
        ports_.notes().once(name + ": " + what + "; connect the device or " + remedy);
    } else if (condition == PortCondition::NotATty) {
        ports_.notes().once(name + ": " + device.path() + " is not " + kind + " port device; " +
                            remedy);
    } else if (condition == PortCondition::SystemConsole) {
        ports_.notes().once(name + ": " + device.path() +
                            " is the system console, which Lineglow does not open; " + remedy);
    }
}

void HostCommDriver::noteHolder(PortId port, const std::string& path) {
    const host::UucpLock::Owner owner = ports_.lock().ownerOf(path);
    const std::string lockFile = ports_.lock().pathFor(path);
    const std::string name = host::PortName(port);
    switch (owner.reading) {
        case host::UucpLock::Reading::Pid:
            ports_.notes().once(name + ": " + path + " is in use by " +
                                host::DescribeProcess(owner.pid, ports_.roots().proc) +
                                ", whose lock file is " + lockFile +
                                "; Lineglow watches its lines and leaves it to that program");
            break;
        case host::UucpLock::Reading::NoPid:
            ports_.notes().once(name + ": " + path + " counts as in use: its lock file " +
                                lockFile +
                                " names no process; remove that file if no program uses the "
                                "port");
            break;
        case host::UucpLock::Reading::Unreadable:
            ports_.notes().once(name + ": " + path + " counts as in use: its lock file " +
                                lockFile + " cannot be read (" + owner.error +
                                "); remove that file if no program uses the port");
            break;
    }
}

std::string HostCommDriver::MissingDevice(std::int16_t id) {
    PortId port;
    if (!stateOf(id, &port) || ports_.onNetwork(port)) return {};
    const std::string& path = ports_.device(port).path();
    if (path.empty()) return {};
    host::NodeInfo node;
    const int r = ports_.io().stat(path, node);
    return r == -ENOENT || r == -ENOTDIR ? path : std::string();
}

PortDeviceList HostCommDriver::ListPortDevices(std::int16_t id) {
    PortId port;
    if (!stateOf(id, &port)) return {};
    return host::ListDevicesForPort(ports_, port);
}

PortDeviceChange HostCommDriver::SetPortDevice(std::int16_t id, std::string_view choice) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state) return {false, "There is no such port."};
    const std::string name = host::PortName(port);
    const std::string path(choice);
    if (path.empty()) return {false, "Choose a device for " + name + " first."};
    const PortKind kind = host::KindOfDevice(host::RealDevicePath(path));
    if (kind != port.kind) {
        return {false, path + " is " +
                           (kind == PortKind::Serial ? "a serial device" : "a parallel port") +
                           " and cannot stand for " + name + "."};
    }
    if (state->open) {
        return {false, name +
                           " is open in Lineglow itself just now; choose its device again "
                           "when that is done."};
    }
    endLineWatch(*state);
    PortDeviceChange change = ports_.moveTo(port, path);
    if (change.moved) {
        // Counts of the old device say nothing about the new one.
        state->eventBaseline = TrafficBaseline{};
        state->notifyBaseline = TrafficBaseline{};
        state->events = 0;
    }
    return change;
}

bool HostCommDriver::notifying() const {
    return poster_ && std::any_of(states_.begin(), states_.end(),
                                  [](const PortState& state) { return state.notifyWindow != 0; });
}

std::int16_t HostCommDriver::openNetwork(PortId port, PortState& state) {
    NetworkPort* network = ports_.networkPort(port);
    if (!network) {
        ports_.notes().once(ports_.networkError(port));
        return IE_HARDWARE;
    }
    network->use();
    network->hold(true);
    state.open = true;
    state.locked = false;
    return host::CommIdOf(port);
}

PortCondition HostCommDriver::networkCondition(PortId port) {
    NetworkPort* network = ports_.networkPort(port);
    if (!network) {
        ports_.notes().once(ports_.networkError(port));
        return PortCondition::NoDevice;
    }
    network->use();
    return network->condition();
}

HostCommDriver::Traffic HostCommDriver::networkTrafficSince(PortId port,
                                                            TrafficBaseline& baseline) {
    NetworkPort* network = ports_.networkPort(port);
    if (!network || network->link() != NetworkPort::Link::Up) {
        baseline.valid = false;
        return {};
    }
    if (!network->selfServiced()) network->service();
    const host::TrafficCount seen = network->traffic();
    Traffic traffic;
    if (baseline.valid && baseline.generation == network->generation()) {
        traffic.rx = seen.rx != baseline.seen.rx;
        traffic.tx = seen.tx != baseline.seen.tx;
    }
    baseline = TrafficBaseline{true, network->generation(), std::nullopt, seen};
    return traffic;
}

void HostCommDriver::poll() {
    ports_.maintain();
    for (int i = 0; i < kPortCount; ++i) {
        PortState& state = states_[i];
        if (state.notifyWindow == 0 || !poster_) continue;
        PortId port = host::PortAtIndex(i);
        Traffic traffic = trafficSince(port, state.notifyBaseline);
        LPARAM bits = 0;
        if (traffic.rx && state.notifyReceive) bits |= CN_RECEIVE;
        if (traffic.tx && state.notifyTransmit) bits |= CN_TRANSMIT;
        if (bits != 0) {
            poster_(state.notifyWindow, WM_COMMNOTIFY, static_cast<WPARAM>(host::CommIdOf(port)),
                    bits);
        }
    }
}

}  // namespace lg
