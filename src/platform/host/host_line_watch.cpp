// The line watch of the host's comm driver: WM_COMMLINES as soon as a watched device's CTS, DSR,
// DCD or RI change, and at the first traffic after each call where the device tells of it (the
// emulated modem, both ways), its descriptor shows it (bytes in) or the spy replay hands on a
// spied program's transfer (both ways).
#include <cerrno>

#include "platform/host/host_comm_driver.h"
#include "platform/host/tty/uart_register_view.h"

namespace lg {

using host::PortId;
using host::PortKind;
using host::WatchedDevice;

bool HostCommDriver::WatchCommLines(std::int16_t id, HWND window) {
    PortId port;
    PortState* state = stateOf(id, &port);
    if (!state || port.kind != PortKind::Serial) return false;
    if (window == 0) {
        endLineWatch(*state);
        return true;
    }
    if (!poster_ || ports_.onNetwork(port)) return false;
    WatchedDevice& device = ports_.device(port);
    const int fd = device.queryFd();
    if (fd < 0 || device.gone()) {
        endLineWatch(*state);
        return false;
    }
    LineWatch& watch = state->lines;
    watch.window = window;
    watch.receiveArmed = watch.transmitArmed = true;
    const bool sameDevice =
        watch.device == &device && watch.generation == device.generation() && watch.fd == fd;
    if (sameDevice && watch.following) return true;
    if (sameDevice && (watch.thread || watch.input || watch.threadEnded)) {
        // A device that cannot wait is not asked again until its watch is opened afresh; its
        // thread, which has ended, gives back its descriptors.
        if (watch.thread && watch.thread->failed()) {
            watch.thread.reset();
            watch.threadEnded = true;
        }
        if (watch.input) watch.input->arm();
        return watch.thread != nullptr;
    }
    startLineWatch(host::PortIndex(port), device, fd);
    return watch.following || watch.thread != nullptr;
}

void HostCommDriver::startLineWatch(int index, WatchedDevice& device, int fd) {
    PortState& state = states_[index];
    const HWND window = state.lines.window;
    endLineWatch(state);
    LineWatch& watch = state.lines;
    watch.window = window;
    watch.receiveArmed = watch.transmitArmed = true;
    watch.device = &device;
    watch.generation = device.generation();
    watch.fd = fd;
    int lines = 0;
    const bool known = ports_.io().tiocmget(fd, lines) >= 0;
    watch.posted = known ? host::ModemStatusOfLines(lines) : 0;
    if (known) watch.carrier = (lines & host::kLineDcd) != 0;
    host::TtyIo& io = ports_.io();
    watch.following = io.followLines(fd, [this, index, &io](host::LineActivity activity) {
        const LineWatch& watch = states_[index].lines;
        int lines = 0;
        if (io.tiocmget(watch.fd, lines) < 0) return;
        // The device is of this process: at a change of the carrier, its counts are those of
        // the very moment.
        std::optional<host::TrafficCount> kernel;
        host::TrafficCount counts;
        if (watch.carrier && *watch.carrier != ((lines & host::kLineDcd) != 0) &&
            io.tiocgicount(watch.fd, counts) >= 0) {
            kernel = counts;
        }
        LPARAM traffic = 0;
        if (activity.received) traffic |= CN_RECEIVE;
        if (activity.sent) traffic |= CN_TRANSMIT;
        linesChanged(index, lines, traffic, kernel);
    });
    if (watch.following) return;
    if (DescriptorWatch* loop = ports_.descriptorWatch()) {
        watch.thread = host::LineChangeThread::Start(
            io, fd, *loop, [this, index](int lines, std::optional<host::TrafficCount> counts) {
                linesChanged(index, lines, 0, counts);
            });
        watch.input =
            host::InputArrival::Start(io, fd, *loop, [this, index] { inputArrived(index); });
        if (watch.input) watch.input->arm();
    }
}

void HostCommDriver::endLineWatch(PortState& state) {
    LineWatch& watch = state.lines;
    if (watch.following) ports_.io().followLines(watch.fd, nullptr);
    watch = LineWatch{};
    // Unwatched, the carrier may come and go unseen: edges kept from before would mislead.
    state.carrierEdges = CarrierEdges{};
}

void HostCommDriver::linesChanged(int index, int lines, LPARAM traffic,
                                  std::optional<host::TrafficCount> counts) {
    followCarrier(index, lines, counts);
    postLines(index, host::ModemStatusOfLines(lines), traffic);
}

void HostCommDriver::followCarrier(int index, int lines, std::optional<host::TrafficCount> counts) {
    PortState& state = states_[index];
    LineWatch& watch = state.lines;
    const bool on = (lines & host::kLineDcd) != 0;
    const bool changed = watch.carrier && *watch.carrier != on;
    watch.carrier = on;
    if (!changed || !watch.device) return;
    const std::optional<CommTotals> totals = totalsOf(*watch.device, counts);
    CarrierEdge& edge = on ? state.carrierEdges.rise : state.carrierEdges.fall;
    if (!totals || watch.generation != watch.device->generation()) {
        edge = CarrierEdge{};  // what the line carried is not known: the samples count it
        return;
    }
    edge = CarrierEdge{++state.carrierChanges, *totals};
}

// A device that cannot tell its lines (a pty) keeps those last posted.
void HostCommDriver::inputArrived(int index) {
    const LineWatch& watch = states_[index].lines;
    int lines = 0;
    const std::uint8_t status =
        ports_.io().tiocmget(watch.fd, lines) >= 0 ? host::ModemStatusOfLines(lines) : watch.posted;
    postLines(index, status, CN_RECEIVE);
}

void HostCommDriver::spiedTraffic(PortId port, bool received, bool sent) {
    if (port.kind != PortKind::Serial) return;
    const int index = host::PortIndex(port);
    const LineWatch& watch = states_[index].lines;
    if (watch.window == 0) return;
    const LPARAM traffic = (received ? CN_RECEIVE : 0) | (sent ? CN_TRANSMIT : 0);
    postLines(index, watch.posted, traffic);
}

void HostCommDriver::postLines(int index, std::uint8_t status, LPARAM traffic) {
    LineWatch& watch = states_[index].lines;
    if (watch.window == 0 || !poster_) return;
    if ((traffic & CN_RECEIVE) && watch.receiveArmed) {
        watch.receiveArmed = false;
    } else {
        traffic &= ~CN_RECEIVE;
    }
    if ((traffic & CN_TRANSMIT) && watch.transmitArmed) {
        watch.transmitArmed = false;
    } else {
        traffic &= ~CN_TRANSMIT;
    }
    if (status == watch.posted && traffic == 0) return;
    watch.posted = status;
    poster_(watch.window, WM_COMMLINES,
            static_cast<WPARAM>(host::CommIdOf(host::PortAtIndex(index))),
            static_cast<LPARAM>(status | (traffic << kCommLinesTrafficShift)));
}

}  // namespace lg
