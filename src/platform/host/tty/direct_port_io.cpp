#include "platform/host/tty/direct_port_io.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define LINEGLOW_HAS_PORT_IO 1
#else
#define LINEGLOW_HAS_PORT_IO 0
#endif

namespace lg::host {

bool DirectPortIo::permitted(std::uint16_t port) {
    if (granted_[port]) return true;
    if (refused_[port]) return false;
#if LINEGLOW_HAS_PORT_IO
    if (::ioperm(port, 1, 1) == 0) {
        granted_[port] = true;
        return true;
    }
#endif
    refused_[port] = true;
    return false;
}

std::uint8_t DirectPortIo::in(std::uint16_t port) {
#if LINEGLOW_HAS_PORT_IO
    if (granted_[port]) return ::inb(port);
#endif
    return 0xFF;
}

void DirectPortIo::out(std::uint16_t port, std::uint8_t value) {
#if LINEGLOW_HAS_PORT_IO
    if (granted_[port]) ::outb(value, port);
#else
    (void)port;
    (void)value;
#endif
}

}  // namespace lg::host
