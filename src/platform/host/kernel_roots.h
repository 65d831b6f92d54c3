// Where the host machine reads what the kernel says about its devices and itself, and what the
// distribution says of itself. Tests point these at a tree of their own.
#pragma once

#include <string>

namespace lg::host {

struct KernelRoots {
    std::string sysfs = "/sys";
    std::string proc = "/proc";
    std::string dev = "/dev";
    // Where os-release is: etc/os-release, else usr/lib/os-release.
    std::string etc = "/etc";
    std::string usrLib = "/usr/lib";
};

}  // namespace lg::host
