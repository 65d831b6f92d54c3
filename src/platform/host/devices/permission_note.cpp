#include "platform/host/devices/permission_note.h"

#include <sys/stat.h>

#include <cstdio>

namespace lg::host {

namespace {

constexpr std::uint32_t kRootGroup = 0;

char kindLetter(std::uint32_t mode) {
    switch (mode & S_IFMT) {
        case S_IFCHR:
            return 'c';
        case S_IFBLK:
            return 'b';
        case S_IFDIR:
            return 'd';
        case S_IFIFO:
            return 'p';
        case S_IFSOCK:
            return 's';
        case S_IFLNK:
            return 'l';
        default:
            return '-';
    }
}

}  // namespace

std::string ModeText(std::uint32_t mode) {
    std::string text(1, kindLetter(mode));
    const char letters[] = "rwx";
    for (int shift = 8; shift >= 0; --shift)
        text += (mode >> shift) & 1 ? letters[(8 - shift) % 3] : '-';
    char octal[16];
    std::snprintf(octal, sizeof octal, " (%04o)", static_cast<unsigned>(mode & 07777));
    return text + octal;
}

std::string PermissionNote(const std::string& path, const NodeInfo& node, DeviceAccess access,
                           const UserAccounts& accounts) {
    const bool write = access == DeviceAccess::ReadWrite;
    const std::string refused =
        path + (write ? " may not be opened for writing: " : " is not readable: ");
    const std::uint32_t needed = write ? 06 : 04;
    const bool groupAllows = ((node.mode >> 3) & needed) == needed;
    const std::string group = accounts.groupName(node.group);
    const bool inGroup = accounts.processHasGroup(node.group);
    if (node.group != kRootGroup && groupAllows && !inGroup) {
        if (accounts.listedInGroup(node.group))
            return refused + "the user joined the " + group +
                   " group after logging in; log in again";
        return refused + "add the user to the " + group + " group";
    }
    std::string why;
    if (!groupAllows) {
        const bool groupReads = ((node.mode >> 3) & 04) != 0;
        why = std::string(", which does not let its group ") + (!write       ? "read it"
                                                                : groupReads ? "write it"
                                                                             : "read and write it");
    } else if (node.group == kRootGroup) {
        why = ", and its group is root's";
    } else {
        why =
            "; the user is in that group already, so something beyond these permissions (an "
            "access list or a security module) refuses it";
    }
    return refused + "it belongs to " + accounts.userName(node.owner) + ":" + group +
           " with mode " + ModeText(node.mode) + why;
}

}  // namespace lg::host
