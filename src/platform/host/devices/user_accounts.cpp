#include "platform/host/devices/user_accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace lg::host {

namespace {

class ProcessAccounts final : public UserAccounts {
  public:
    bool processHasGroup(std::uint32_t group) const override {
        if (::getegid() == group) return true;
        const int count = ::getgroups(0, nullptr);
        if (count <= 0) return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        return got > 0 &&
               std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
    }

    bool listedInGroup(std::uint32_t group) const override {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return false;
        int count = 64;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            groups.resize(static_cast<std::size_t>(count));
            if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
                return false;
        }
        groups.resize(static_cast<std::size_t>(count));
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }

    std::string userName(std::uint32_t user) const override {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            return found->pw_name;
        return std::to_string(user);
    }

    std::string groupName(std::uint32_t group) const override {
        struct group entry {};
        struct group* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            return found->gr_name;
        return std::to_string(group);
    }
};

}  // namespace

const UserAccounts& UserAccounts::ofThisProcess() {
    static const ProcessAccounts accounts;
    return accounts;
}

}  // namespace lg::host
