#include "fake_tty_io.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace lg::test {

int FakeTtyIo::opensOf(const std::string& path) const {
    int n = 0;
    for (const OpenCall& call : opens) {
        if (call.path == path) ++n;
    }
    return n;
}

std::vector<std::string> FakeTtyIo::callsOn(const std::string& path) const {
    std::vector<std::string> names;
    for (const Call& call : calls) {
        if (call.path == path) names.push_back(call.name);
    }
    return names;
}

namespace {
host::NodeInfo nodeOf(const std::string& path, const FakeDevice& device) {
    host::NodeInfo node;
    node.characterDevice = device.characterDevice;
    if (device.characterDevice) {
        node.deviceNumber =
            device.deviceNumber != 0 ? device.deviceNumber : std::hash<std::string>{}(path) | 1;
    }
    constexpr std::uint32_t kCharacterDevice = 0020000;
    constexpr std::uint32_t kFifo = 0010000;
    node.fileSystem = 1;
    node.inode = device.inode != 0 ? device.inode : std::hash<std::string>{}(path) | 1;
    node.mode = (device.characterDevice ? kCharacterDevice : kFifo) | device.permissions;
    node.owner = device.owner;
    node.group = device.group;
    return node;
}
}  // namespace

int FakeTtyIo::stat(const std::string& path, host::NodeInfo& node) {
    auto found = devices.find(path);
    if (found == devices.end() || !found->second.present) return -ENOENT;
    node = nodeOf(path, found->second);
    return 0;
}

int FakeTtyIo::fstat(int fd, host::NodeInfo& node) {
    auto found = nodes_.find(fd);
    if (found == nodes_.end()) return -EBADF;
    node = found->second;
    return 0;
}

int FakeTtyIo::open(const std::string& path, int flags) {
    auto found = devices.find(path);
    int result;
    if (found == devices.end() || !found->second.present) {
        result = -ENOENT;
    } else if (found->second.openError != 0) {
        result = found->second.openError;
    } else {
        result = nextFd_++;
        paths_[result] = path;
        flags_[result] = flags;
        nodes_[result] = nodeOf(path, found->second);
        if (found->second.openRaisesLines && found->second.lines)
            *found->second.lines |= host::kLineDtr | host::kLineRts;
    }
    opens.push_back({path, flags, result});
    return result;
}

void FakeTtyIo::hangUp(const std::string& path) {
    for (const auto& [fd, p] : paths_) {
        if (p == path) hungUp_.insert(fd);
    }
}

void FakeTtyIo::close(int fd) {
    hungUp_.erase(fd);
    paths_.erase(fd);
    flags_.erase(fd);
    nodes_.erase(fd);
}

FakeDevice* FakeTtyIo::use(int fd, const char* name, int& result) {
    auto path = paths_.find(fd);
    if (path == paths_.end()) {
        result = -EBADF;
        return nullptr;
    }
    calls.push_back({path->second, fd, flags_[fd], name});
    FakeDevice& device = devices[path->second];
    if (!device.present || hungUp_.count(fd)) {
        result = -EIO;
        return nullptr;
    }
    result = 0;
    return &device;
}

long FakeTtyIo::read(int fd, void* buffer, std::size_t size) {
    int r;
    FakeDevice* device = use(fd, "read", r);
    if (!device) return r;
    if (device->input.empty()) return -EAGAIN;
    std::size_t n = std::min(size, device->input.size());
    std::memcpy(buffer, device->input.data(), n);
    device->input.erase(0, n);
    return static_cast<long>(n);
}

long FakeTtyIo::write(int fd, const void* buffer, std::size_t size) {
    int r;
    FakeDevice* device = use(fd, "write", r);
    if (!device) return r;
    device->output.append(static_cast<const char*>(buffer), size);
    return static_cast<long>(size);
}

int FakeTtyIo::tcgetattr(int fd, termios& settings) {
    int r;
    FakeDevice* device = use(fd, "tcgetattr", r);
    if (!device) return r;
    if (!device->tty) return -ENOTTY;
    settings = device->settings;
    return 0;
}

namespace {
int setExclusive(FakeDevice* device, int result, bool exclusive) {
    if (!device) return result;
    if (!device->tty) return -ENOTTY;
    device->exclusive = exclusive;
    return 0;
}
}  // namespace

int FakeTtyIo::tiocexcl(int fd) {
    int r;
    FakeDevice* device = use(fd, "tiocexcl", r);
    return setExclusive(device, r, true);
}

int FakeTtyIo::tiocnxcl(int fd) {
    int r;
    FakeDevice* device = use(fd, "tiocnxcl", r);
    return setExclusive(device, r, false);
}

int FakeTtyIo::tiocgexcl(int fd, bool& exclusive) {
    int r;
    FakeDevice* device = use(fd, "tiocgexcl", r);
    if (!device) return r;
    if (!device->tty) return -ENOTTY;
    exclusive = device->exclusive;
    return 0;
}

int FakeTtyIo::tiocmget(int fd, int& lines) {
    int r;
    FakeDevice* device = use(fd, "tiocmget", r);
    if (!device) return r;
    if (!device->lines) return -ENOTTY;
    lines = *device->lines;
    return 0;
}

namespace {
int setLines(FakeDevice* device, int result, int lines, bool on) {
    if (!device) return result;
    if (!device->controlLines || !device->lines) return -ENOTTY;
    *device->lines = on ? (*device->lines | lines) : (*device->lines & ~lines);
    return 0;
}
}  // namespace

int FakeTtyIo::tiocmbis(int fd, int lines) {
    int r;
    FakeDevice* device = use(fd, "tiocmbis", r);
    return setLines(device, r, lines, true);
}

int FakeTtyIo::tiocmbic(int fd, int lines) {
    int r;
    FakeDevice* device = use(fd, "tiocmbic", r);
    return setLines(device, r, lines, false);
}

int FakeTtyIo::tiocgicount(int fd, host::TrafficCount& count) {
    int r;
    FakeDevice* device = use(fd, "tiocgicount", r);
    if (!device) return r;
    if (!device->count) return -ENOTTY;
    count = *device->count;
    return 0;
}

int FakeTtyIo::tiocgserial(int fd, host::SerialInfo& info) {
    int r;
    FakeDevice* device = use(fd, "tiocgserial", r);
    if (!device) return r;
    if (!device->serial) return -ENOTTY;
    info = *device->serial;
    return 0;
}

int FakeTtyIo::ppclaim(int fd) {
    int r;
    FakeDevice* device = use(fd, "ppclaim", r);
    return device && !device->parallel ? -ENOTTY : r;
}

int FakeTtyIo::ppgetmodes(int fd) {
    int r;
    FakeDevice* device = use(fd, "ppgetmodes", r);
    return device && !device->parallel ? -ENOTTY : r;
}

int FakeTtyIo::ppread(int fd, host::ParallelRegister reg, std::uint8_t& value) {
    int r;
    FakeDevice* device = use(fd, "ppread", r);
    if (!device) return r;
    if (!device->parallel) return -ENOTTY;
    value = device->parallelRegisters[static_cast<std::size_t>(reg)];
    return 0;
}

int FakeTtyIo::pprelease(int fd) {
    int r;
    FakeDevice* device = use(fd, "pprelease", r);
    return device && !device->parallel ? -ENOTTY : r;
}

int FakeTtyIo::mayWrite(const std::string& path) {
    auto found = devices.find(path);
    if (found == devices.end() || !found->second.present) return -ENOENT;
    const int error = found->second.openError;
    return error == -EACCES || error == -EPERM ? error : 0;
}

std::optional<std::string> FakeTtyIo::readTextFile(const std::string& path) {
    fileReads.push_back(path);
    auto found = files.find(path);
    if (found != files.end()) return found->second;
    if (path == "/proc/consoles") return "";  // the fake kernel has no console but the test's
    return host::RealTtyIo::instance().readTextFile(path);  // a tree the test made on disk
}

}  // namespace lg::test
