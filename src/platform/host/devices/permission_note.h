// What to tell the user when the kernel refuses to open a device (EACCES, EPERM): the group to
// join where joining it would help, and otherwise who owns the device and what its mode is.
#pragma once

#include <string>

#include "platform/host/devices/user_accounts.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

enum class DeviceAccess { Read, ReadWrite };

// node: what stat found at path. The advice to join a group is given only where the device's
// group is not root's, the process is not in it yet, and the group's permission bits allow the
// access asked for.
std::string PermissionNote(const std::string& path, const NodeInfo& node, DeviceAccess access,
                           const UserAccounts& accounts);

// "crw-rw---- (0660)": the mode as ls shows it, then its permission bits in octal.
std::string ModeText(std::uint32_t mode);

}  // namespace lg::host
