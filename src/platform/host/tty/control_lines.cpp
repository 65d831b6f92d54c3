#include "platform/host/tty/control_lines.h"

#include <cerrno>
#include <cstring>

#include "platform/host/devices/device_holders.h"
#include "platform/host/devices/permission_note.h"

namespace lg::host {

namespace {

std::string notThere(const std::string& path, const ControlLineRequest& request) {
    return path + " is not there; connect the device, or map " + request.portName +
           " to another one in " + request.systemIniPath + " [Devices]";
}

std::string openRefusal(TtyIo& io, const std::string& path, int negativeErrno,
                        const ControlLineRequest& request) {
    switch (-negativeErrno) {
        case EBUSY: {
            const std::vector<DeviceHolder> holders = ProgramsHolding(path, request.procRoot);
            return path + " is held by " + DescribeHolders(holders) +
                   (holders.size() > 1 ? ", which let" : ", which lets") +
                   " no other program open it; set the line from there, or close it there and "
                   "try again";
        }
        case EACCES:
        case EPERM: {
            NodeInfo node;
            if (io.stat(path, node) < 0) return path + " may not be opened for writing";
            return PermissionNote(
                path, node, DeviceAccess::ReadWrite,
                request.accounts ? *request.accounts : UserAccounts::ofThisProcess());
        }
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return notThere(path, request);
        default:
            return "cannot open " + path + " (" + std::strerror(-negativeErrno) + ")";
    }
}

std::string setThrough(TtyIo& io, int fd, const std::string& path,
                       const ControlLineRequest& request) {
    const int r = request.on ? io.tiocmbis(fd, request.lines) : io.tiocmbic(fd, request.lines);
    if (r >= 0) return {};
    if (isDeviceGone(r)) return path + " does not answer (" + std::strerror(-r) + ")";
    return path + " has no modem lines that can be set (" + std::strerror(-r) + ")";
}

// Sets the lines; empty when done, else why not. Every open of a tty raises DTR and RTS (the
// tty layer does so for each open while the line speed is not 0), so a descriptor opened for the
// moment would raise a line that the user had dropped: the change goes through the watch
// descriptor, which is open already, after the questions that such an open would answer.
std::string SetLines(TtyIo& io, WatchedDevice& device, const ControlLineRequest& request) {
    const std::string& path = device.path();
    if (path.empty()) {
        return request.portName + " has no device; map " + request.portName +
               " to a serial port device in " + request.systemIniPath + " [Devices]";
    }
    if (device.ownerFd() >= 0) return setThrough(io, device.ownerFd(), path, request);
    const int watch = device.queryFd();
    if (watch < 0 || device.gone()) return notThere(path, request);
    if (const int allowed = io.mayWrite(path); allowed < 0) {
        return openRefusal(io, path, allowed, request);
    }
    bool exclusive = false;
    if (io.tiocgexcl(watch, exclusive) >= 0 && exclusive && !io.passesExclusiveHold()) {
        return openRefusal(io, path, -EBUSY, request);
    }
    return setThrough(io, watch, path, request);
}

}  // namespace

std::string SetControlLines(TtyIo& io, WatchedDevice& device, const ControlLineRequest& request) {
    std::string error = SetLines(io, device, request);
    // Whatever happened, the lines are read from the kernel again.
    device.forgetLines();
    return error;
}

}  // namespace lg::host
