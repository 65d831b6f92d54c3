#include "platform/host/devices/system_consoles.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <sstream>

namespace lg::host {

namespace {

// "4:64": the device numbers of a console line's last field.
bool parseNumbers(const std::string& field, std::pair<unsigned, unsigned>& numbers) {
    const std::size_t colon = field.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == field.size()) return false;
    const std::string major = field.substr(0, colon);
    const std::string minor = field.substr(colon + 1);
    auto digits = [](const std::string& text) {
        return text.size() <= 9 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(major) || !digits(minor)) return false;
    numbers = {static_cast<unsigned>(std::stoul(major)), static_cast<unsigned>(std::stoul(minor))};
    return true;
}

}  // namespace

bool SystemConsoles::named(const std::string& name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool SystemConsoles::numbered(std::uint64_t deviceNumber) const {
    const auto number = static_cast<dev_t>(deviceNumber);
    const std::pair<unsigned, unsigned> wanted{major(number), minor(number)};
    return std::find(numbers.begin(), numbers.end(), wanted) != numbers.end();
}

SystemConsoles ParseSystemConsoles(const std::string& text) {
    SystemConsoles consoles;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        if (!(fields >> name)) continue;
        std::string field;
        std::string last;
        while (fields >> field) last = field;
        consoles.names.push_back(name);
        std::pair<unsigned, unsigned> numbers;
        if (parseNumbers(last, numbers)) consoles.numbers.push_back(numbers);
    }
    return consoles;
}

SystemConsoles ReadSystemConsoles(TtyIo& io, const KernelRoots& roots) {
    const std::optional<std::string> text = io.readTextFile(roots.proc + "/consoles");
    return text ? ParseSystemConsoles(*text) : SystemConsoles{};
}

}  // namespace lg::host
