// Who this program runs as, for advice about a device it may not open: the groups the process
// has, the groups the system lists the user in (a group joined since the user logged in is
// listed there but not yet in the process), and the names of users and groups.
#pragma once

#include <cstdint>
#include <string>

namespace lg::host {

class UserAccounts {
  public:
    virtual ~UserAccounts() = default;
    // The process has the group (as its own or a supplementary one).
    virtual bool processHasGroup(std::uint32_t group) const = 0;
    // The system's group list names the user in the group.
    virtual bool listedInGroup(std::uint32_t group) const = 0;
    // The names, or the numbers where there is none.
    virtual std::string userName(std::uint32_t user) const = 0;
    virtual std::string groupName(std::uint32_t group) const = 0;

    // The accounts of this process, from the kernel and the system's user and group lists.
    static const UserAccounts& ofThisProcess();
};

}  // namespace lg::host
