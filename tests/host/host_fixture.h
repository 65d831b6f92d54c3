// A host machine over the fake kernel: a driver and a register view sharing its ports, a clock
// the test moves, a lock directory of its own and the messages the user would see.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fake_profile.h"
#include "fake_tty_io.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "support/temp_dir.h"

namespace lg::test {

constexpr const char* kSystemIni = "/windows/SYSTEM.INI";

class HostFixture : public ::testing::Test {
  protected:
    // Maps a port to a device of the fake kernel.
    FakeDevice& attach(const char* portName, const std::string& path) {
        profile.set(kSystemIni, "Devices", portName, path);
        return io.add(path);
    }
    void sysfs(const std::string& name, const char* type, const char* port, const char* irq) {
        const std::string dir = "/sys/class/tty/" + name + "/";
        io.files[dir + "type"] = type;
        io.files[dir + "port"] = port;
        io.files[dir + "irq"] = irq;
    }

    // What the driver is made with: the fake kernel, the lock directory, the test's clock and
    // notes, the loop's watch. A fixture that needs more adds it.
    virtual host::HostPortOptions portOptions() {
        host::HostPortOptions options;
        options.io = &io;
        options.lockDirectory = locks.path();
        options.nowMs = [this] { return now; };
        options.notes = [this](const std::string& text) { notes.push_back(text); };
        options.watch = watch;
        return options;
    }
    HostCommDriver& driver() {
        if (!driver_)
            driver_ = std::make_unique<HostCommDriver>(profile, kSystemIni, portOptions());
        return *driver_;
    }
    HostHardware& hardware() {
        if (!hardware_) hardware_ = std::make_unique<HostHardware>(driver());
        return *hardware_;
    }
    // The driver and its register view end before what a fixture's own members gave them to
    // use (a loop they watch with).
    void TearDown() override {
        hardware_.reset();
        driver_.reset();
    }

    FakeTtyIo io;
    FakeProfile profile;
    TempDir locks;
    std::uint64_t now = 10000;
    std::vector<std::string> notes;
    DescriptorWatch* watch = nullptr;  // the loop's, when the test has one

  private:
    std::unique_ptr<HostCommDriver> driver_;
    std::unique_ptr<HostHardware> hardware_;
};

}  // namespace lg::test
