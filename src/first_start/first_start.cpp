#include "first_start/first_start.h"

#include <filesystem>

namespace lg {

namespace {
constexpr std::int16_t kCom1Id = 0;
}  // namespace

bool IsGuidedFirstStart(System& system, const std::string& iniPath) {
    std::error_code missing;
    return system.GuidesFirstStart() && !std::filesystem::exists(iniPath, missing) && !missing;
}

void NoteFirstPortMissing(CommApi& comm, MonitorState& state, bool guided, std::ostream& err) {
    state.firstPortMissing = false;
    state.noPortYet = guided && state.PortNumber == 0;
    if (state.PortNumber != 0 || state.CommandLinePort != kNoCommandLinePort) return;
    const std::string missing = comm.MissingDevice(kCom1Id);
    if (missing.empty()) return;
    state.firstPortMissing = true;
    err << "lineglow: no port is watched yet, and COM1's device " << missing
        << " does not exist; choose a device with \"Device...\" in the system menu\n";
}

}  // namespace lg
