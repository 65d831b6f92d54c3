#include "platform/host/spy_replay/spy_replay.h"

#include <algorithm>
#include <fstream>

#include "spyshim/spy_ring.h"

namespace lg::host {

namespace {

constexpr std::size_t kMostGreeted = 256;

}  // namespace

std::string ProcessName(std::uint32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

SpyReplay::SpyReplay(HostCommDriver& driver, CommApi& api, Options options)
    : driver_(driver), api_(api), options_(std::move(options)) {
    if (!options_.programName) options_.programName = ProcessName;
    if (!options_.nowMs) options_.nowMs = SpyRingClockMs;
    if (!options_.ringDirectory.empty()) RemoveLeftRings(options_.ringDirectory);
}

SpyReplay::~SpyReplay() {
    HostPorts& ports = driver_.ports();
    for (Carried& carried : carried_) {
        if (carried.port && ports.hasNetworkPort(carried.port)) carried.port->setCarrier({});
    }
}

std::map<std::uint64_t, SpyReplay::Watched> SpyReplay::watchedDevices() {
    std::map<std::uint64_t, Watched> watched;
    HostPorts& ports = driver_.ports();
    for (int number = 1; number <= kComPortCount; ++number) {
        PortId port{PortKind::Serial, number};
        if (ports.onNetwork(port)) continue;  // no device of this machine
        WatchedDevice& device = ports.device(port);
        int fd = device.openFd();  // only what the program watches; nothing is opened here
        if (fd < 0 || device.gone()) continue;
        NodeInfo node;
        if (ports.io().fstat(fd, node) < 0 || !node.characterDevice) continue;
        Watched& entry = watched[node.deviceNumber];
        entry.deviceNumber = node.deviceNumber;
        entry.ports.push_back(port);
        if (std::find(entry.devices.begin(), entry.devices.end(), &device) == entry.devices.end())
            entry.devices.push_back(&device);
    }
    return watched;
}

void SpyReplay::keepRings(const std::map<std::uint64_t, Watched>& watched) {
    for (auto it = rings_.begin(); it != rings_.end();) {
        it = watched.count(it->first) ? std::next(it) : rings_.erase(it);
    }
    if (options_.ringDirectory.empty()) {
        if (!watched.empty() && !options_.noRings.empty()) {
            driver_.ports().notes().once(options_.noRings);
        }
        return;
    }
    for (const auto& [number, entry] : watched) {
        if (rings_.count(number)) continue;
        std::string error;
        auto ring = SpyRingReader::Create(
            options_.ringDirectory, number, driver_.ports().descriptorWatch(),
            [this, number = number] { ringArrived(number); }, error);
        if (!ring) {
            driver_.ports().notes().once(error + "; programs started through lineglow-spy on " +
                                         entry.devices.front()->path() + " are not seen");
            continue;
        }
        rings_[number] = std::move(ring);
    }
}

void SpyReplay::poll() {
    watched_ = watchedDevices();
    const auto& watched = watched_;
    keepRings(watched);
    const std::uint64_t now = options_.nowMs();
    for (const auto& [number, entry] : watched) {
        auto ring = rings_.find(number);
        if (ring != rings_.end()) replayRing(*ring->second, entry);
        replayUnseen(entry, now);
    }
    for (auto it = feeds_.begin(); it != feeds_.end();) {
        bool stillWatched = std::any_of(watched.begin(), watched.end(), [&](const auto& entry) {
            const auto& devices = entry.second.devices;
            return std::find(devices.begin(), devices.end(), it->first) != devices.end();
        });
        it = stillWatched ? std::next(it) : feeds_.erase(it);
    }
    replayNetwork();
}

void SpyReplay::replayNetwork() {
    HostPorts& ports = driver_.ports();
    if (ports.mapGeneration() != mapGeneration_ || ports.networkPortsEnded() != networkEnded_) {
        // A port moved to another device, or a connection was left unused: it may be gone.
        for (Carried& carried : carried_) {
            if (carried.port && ports.hasNetworkPort(carried.port)) carried.port->setCarrier({});
            carried = Carried{};
        }
        mapGeneration_ = ports.mapGeneration();
        networkEnded_ = ports.networkPortsEnded();
    }
    for (int number = 1; number <= kComPortCount; ++number) {
        const PortId port{PortKind::Serial, number};
        Carried& carried = carried_[static_cast<std::size_t>(number - 1)];
        // Only a connection the program uses is carried: looking does not keep it open.
        rfc2217::NetworkPort* network = ports.existingNetworkPort(port);
        if (network != carried.port) {
            if (carried.port) carried.port->setCarrier({});
            carried = Carried{network, {}, 0};
            if (network) {
                network->setCarrier([&carried](const std::uint8_t* bytes, std::size_t size) {
                    const std::size_t kept =
                        std::min(size, kMostCarried - std::min(kMostCarried, carried.bytes.size()));
                    carried.bytes.insert(carried.bytes.end(), bytes, bytes + kept);
                    carried.uncopied += size - kept;
                });
            }
        }
        if (!network) continue;
        replay(port, spyring::kRead, carried.bytes.data(),
               static_cast<std::int32_t>(carried.bytes.size()));
        for (std::uint64_t left = carried.uncopied; left > 0;) {
            const auto part = static_cast<std::int32_t>(std::min<std::uint64_t>(left, 0x7FFF));
            replay(port, spyring::kRead, nullptr, part);
            left -= static_cast<std::uint64_t>(part);
        }
        carried.bytes.clear();
        carried.uncopied = 0;
    }
}

// Records that came between two polls, at once: the ports' devices are as the last poll saw
// them.
void SpyReplay::ringArrived(std::uint64_t deviceNumber) {
    auto ring = rings_.find(deviceNumber);
    auto watched = watched_.find(deviceNumber);
    if (ring == rings_.end() || watched == watched_.end()) return;
    if (!options_.listening || options_.listening()) {
        replayRing(*ring->second, watched->second);
        return;
    }
    // Nobody counts or captures yet: the lamps hear of the traffic all the same.
    tellLamps(watched->second, ring->second->cameSinceLastLook());
}

// Once for each transfer, when it comes: the lamps light for it at once.
void SpyReplay::tellLamps(const Watched& watched, SpyRingReader::Came came) {
    if (!came.reads && !came.writes) return;
    for (PortId port : watched.ports) driver_.spiedTraffic(port, came.reads, came.writes);
}

void SpyReplay::replayRing(SpyRingReader& ring, const Watched& watched) {
    const std::string& path = watched.devices.front()->path();
    const SpyRingReader::Came came = ring.take([&](const SpyRingReader::Transfer& transfer) {
        greet(transfer.pid, path);
        for (WatchedDevice* device : watched.devices) {
            (transfer.kind == spyring::kRead ? device->spiedRx : device->spiedTx) +=
                transfer.length;
        }
        for (PortId port : watched.ports)
            replay(port, transfer.kind, transfer.bytes, transfer.length);
    });
    tellLamps(watched, came);
    std::uint64_t lost = ring.lostBytes();
    if (lost > lostReported_[watched.deviceNumber]) {
        lostReported_[watched.deviceNumber] = lost;
        driver_.ports().notes().once(
            "the spied traffic on " + path +
            " came faster than Lineglow took it; some of it was not seen (the programs' own "
            "data were not touched)");
    }
}

void SpyReplay::replayUnseen(const Watched& watched, std::uint64_t nowMs) {
    // Ports whose paths name the same device share its kernel count: the first stands for all.
    WatchedDevice* device = watched.devices.front();
    TrafficCount seen{device->ownRx + device->spiedRx, device->ownTx + device->spiedTx};
    TrafficCount unseen = feeds_[device].step(nowMs, device->generation(),
                                              driver_.kernelCount(watched.ports.front()), seen);
    for (PortId port : watched.ports) {
        replay(port, spyring::kRead, nullptr, static_cast<std::int32_t>(unseen.rx));
        replay(port, spyring::kWrite, nullptr, static_cast<std::int32_t>(unseen.tx));
    }
}

void SpyReplay::replay(PortId port, std::uint16_t kind, const std::uint8_t* bytes,
                       std::int32_t length) {
    const std::int16_t id = CommIdOf(port);
    std::uint8_t buffer[spyring::kLargestPayload];
    while (length > 0) {
        const std::int32_t room = bytes ? static_cast<std::int32_t>(sizeof buffer) : 0x7FFF;
        const auto part = static_cast<std::int16_t>(std::min(length, room));
        driver_.beginReplay(id, bytes, part);
        if (kind == spyring::kRead) {
            api_.ReadComm(id, bytes ? buffer : nullptr, part);
        } else {
            api_.WriteComm(id, bytes, part);
        }
        driver_.endReplay();
        if (bytes) bytes += part;
        length -= part;
    }
}

void SpyReplay::greet(std::uint32_t pid, const std::string& path) {
    if (greeted_.count(pid) || greeted_.size() >= kMostGreeted) return;
    greeted_.insert(pid);
    std::string name = options_.programName(pid);
    std::string who = name.empty() ? "process " + std::to_string(pid)
                                   : name + " (process " + std::to_string(pid) + ")";
    driver_.ports().notes().say("seeing the traffic of " + who + " on " + path +
                                " through lineglow-spy");
}

}  // namespace lg::host
