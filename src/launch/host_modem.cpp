#include "launch/host_modem.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/port_numbers.h"
#include "platform/posix/directories.h"
#include "start_up/command_line.h"

namespace lg {

namespace {

void say(const std::string& text) {
    std::cerr << "lineglow: " << text << "\n" << std::flush;
}

}  // namespace

std::unique_ptr<HostModem> HostModem::Start(Scheduler& scheduler, DescriptorWatch& loop,
                                            std::vector<std::string>& programArgs) {
    CommandLine given = ParseCommandLine(programArgs);
    int number = 1;
    if (IsComPortNumber(given.CommandLinePort)) {
        number = given.CommandLinePort;
    } else if (given.CommandLinePort != -99) {
        say("--modem-pty puts a serial port on the pty: give 1 to 4 for COM1 to COM4");
        return nullptr;
    } else {
        programArgs.insert(programArgs.begin(), "1");
    }

    std::unique_ptr<HostModem> modem(new HostModem);
    modem->port_ = host::PortId{host::PortKind::Serial, number};
    std::string error;
    modem->pty_ = ModemPty::Open(scheduler, error);
    if (!modem->pty_) {
        say(error);
        return nullptr;
    }
    modem->io_ = std::make_unique<ModemLineIo>(host::RealTtyIo::instance(), *modem->pty_);

    // The FIFO goes where only this user can reach: the runtime folder, else a folder of ours.
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        folder = runtime;
    } else {
        folder = modem->temporaryFolder_ = MakeTemporaryDirectory("lineglow-modem");
    }
    const std::string prefix = "lineglow-modem-";
    const std::string name = prefix + std::to_string(getpid());
    if (folder.empty()) {
        say("no folder for the modem's FIFO (set XDG_RUNTIME_DIR); it cannot be rung from outside");
    } else {
        ModemControl::RemoveLeftFifos(folder, prefix);
        modem->control_ = ModemControl::Create(folder, name, modem->pty_->modem(), say, error);
        if (!modem->control_) say(error + "; the modem cannot be rung from outside");
    }

    modem->pty_->waitOn(&loop);
    if (modem->control_) modem->control_->waitOn(&loop);

    const std::string portName = "COM" + std::to_string(number);
    say("the emulated modem answers on " + modem->pty_->portPath() + " (" + portName + ")");
    if (modem->control_) {
        say("ring it with: echo ring > " + modem->control_->path() +
            " (also: ring COUNT, hangup, send TEXT, connect MESSAGE)");
    }
    return modem;
}

HostModem::~HostModem() {
    control_.reset();
    if (!temporaryFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryFolder_, ec);
    }
}

void HostModem::configure(host::HostPortOptions& options) {
    options.io = io_.get();
    options.devices.emplace_back(port_, pty_->portPath());
}

}  // namespace lg
