// The kernel as tests want it: devices with recorded answers, and a record of every open and
// every ioctl made. A device that is unplugged answers EIO on the descriptors still open on it
// and ENOENT to new opens, as a USB adapter does.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/tty/tty_io.h"

namespace lg::test {

struct FakeDevice {
    bool present = true;
    int openError = 0;  // -errno for open(), 0 to succeed
    bool tty = true;
    bool characterDevice = true;     // false: a file, FIFO or directory stands at the path
    std::uint64_t deviceNumber = 0;  // 0: one of its own, made from the path
    std::uint64_t inode = 0;         // 0: one of its own, made from the path
    std::uint32_t permissions = 0660;
    std::uint32_t owner = 0;   // root
    std::uint32_t group = 20;  // dialout
    termios settings{};
    bool exclusive = false;  // TIOCEXCL set, by us or by another program
    // Each open raises DTR and RTS, as the kernel's tty layer does while the speed is not 0.
    bool openRaisesLines = false;
    std::optional<int> lines = 0;               // nothing: TIOCMGET unsupported
    bool controlLines = true;                   // false: TIOCMBIS / TIOCMBIC unsupported
    std::optional<host::TrafficCount> count{};  // nothing: TIOCGICOUNT unsupported
    std::optional<host::SerialInfo> serial;     // nothing: TIOCGSERIAL unsupported
    bool parallel = false;
    std::array<std::uint8_t, 3> parallelRegisters{};
    std::string input;   // bytes waiting to be read
    std::string output;  // bytes written
};

class FakeTtyIo : public host::TtyIo {
  public:
    struct OpenCall {
        std::string path;
        int flags = 0;
        int result = 0;
    };

    FakeDevice& add(const std::string& path) { return devices[path]; }
    void unplug(const std::string& path) { devices[path].present = false; }
    void plugIn(const std::string& path) { devices[path].present = true; }
    // A modem hang-up: the descriptors open now answer EIO; the device stays and opens again.
    void hangUp(const std::string& path);

    int opensOf(const std::string& path) const;
    int openDescriptors() const { return static_cast<int>(paths_.size()); }
    // Names of the calls made on descriptors of path ("tiocexcl", "ppclaim", ...).
    std::vector<std::string> callsOn(const std::string& path) const;

    int open(const std::string& path, int flags) override;
    void close(int fd) override;
    int stat(const std::string& path, host::NodeInfo& node) override;
    int fstat(int fd, host::NodeInfo& node) override;
    long read(int fd, void* buffer, std::size_t size) override;
    long write(int fd, const void* buffer, std::size_t size) override;
    int tcgetattr(int fd, termios& settings) override;
    int tiocexcl(int fd) override;
    int tiocnxcl(int fd) override;
    int tiocgexcl(int fd, bool& exclusive) override;
    int tiocmget(int fd, int& lines) override;
    int tiocmbis(int fd, int lines) override;
    int tiocmbic(int fd, int lines) override;
    int tiocgicount(int fd, host::TrafficCount& count) override;
    int tiocgserial(int fd, host::SerialInfo& info) override;
    int ppclaim(int fd) override;
    int ppgetmodes(int fd) override;
    int ppread(int fd, host::ParallelRegister reg, std::uint8_t& value) override;
    int pprelease(int fd) override;
    std::optional<std::string> readTextFile(const std::string& path) override;
    // -EACCES or -EPERM where the device's open answers so, -ENOENT where there is none.
    int mayWrite(const std::string& path) override;
    bool passesExclusiveHold() override { return root; }

    bool root = false;  // the process passes exclusive holds

    std::map<std::string, FakeDevice> devices;
    // Kernel text files by path; any other file is read from disk (a fake sysfs tree).
    std::map<std::string, std::string> files;
    std::vector<std::string> fileReads;  // every path readTextFile was asked for
    std::vector<OpenCall> opens;
    struct Call {
        std::string path;
        int fd;
        int flags;
        std::string name;
    };
    std::vector<Call> calls;

  private:
    // The device behind fd, recording the call; nullptr (and the error in result) when the
    // descriptor is not open or its device is gone.
    FakeDevice* use(int fd, const char* name, int& result);
    std::map<int, std::string> paths_;
    std::map<int, int> flags_;
    std::map<int, host::NodeInfo> nodes_;
    std::set<int> hungUp_;
    int nextFd_ = 100;
};

}  // namespace lg::test
