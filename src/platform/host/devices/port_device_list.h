// The devices the host machine offers for a port: every serial device of the kernel for a COM
// port (without the spare serial-core ports where no UART was found), every parallel port for
// an LPT port. Each is described as its user knows it, and marked when the port, or another
// one, stands for it now. Nothing is opened.
#pragma once

#include "platform/host/host_ports.h"
#include "platform/port_devices.h"

namespace lg::host {

PortDeviceList ListDevicesForPort(HostPorts& ports, PortId port);

}  // namespace lg::host
