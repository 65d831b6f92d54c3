// Where the host machine reads what the kernel says about its devices. Tests point these at a
// tree of their own.
#pragma once

#include <string>

namespace lg::host {

struct KernelRoots {
    std::string sysfs = "/sys";
    std::string proc = "/proc";
    std::string dev = "/dev";
};

}  // namespace lg::host
