// --modem-pty: the emulated modem on a new pty as the watched serial port of a host run, with
// the FIFO that rings it from outside.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scheduler.h"
#include "platform/descriptor_watch.h"
#include "platform/host/host_ports.h"
#include "platform/modem_pty/modem_control.h"
#include "platform/modem_pty/modem_line_io.h"
#include "platform/modem_pty/modem_pty.h"

namespace lg {

class HostModem {
  public:
    // programArgs: the program's own arguments; the port they name (COM1 when none) is put on
    // the pty, and named for the program when it was not. Nullptr (with a message on standard
    // error) when the modem cannot be set up.
    // The modem wakes the loop only when its pty or its FIFO is ready.
    static std::unique_ptr<HostModem> Start(Scheduler& scheduler, DescriptorWatch& loop,
                                            std::vector<std::string>& programArgs);
    ~HostModem();

    // The host machine's ports: the modem's port on the pty, the kernel behind the modem's
    // lines.
    void configure(host::HostPortOptions& options);

  private:
    HostModem() = default;

    host::PortId port_;
    std::unique_ptr<ModemPty> pty_;
    std::unique_ptr<ModemLineIo> io_;
    std::unique_ptr<ModemControl> control_;
    std::string temporaryFolder_;
};

}  // namespace lg
