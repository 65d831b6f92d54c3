#include "start_up/summary_start_state.h"

#include "settings/settings_file.h"
#include "start_up/com_base_table.h"
#include "start_up/command_line.h"

namespace lg {

MonitorState SummaryStartState(Profile& profile, System& system,
                               const std::vector<std::string>& args) {
    MonitorState state;
    state.PortNumber = ReadDefaultPort(profile, SettingsFilePath(system.GetWindowsDirectory()));
    const CommandLine commandLine = ParseCommandLine(args);
    state.CommandLinePort = commandLine.CommandLinePort;
    state.autoPortCheck = commandLine.autoPortCheck;
    if (state.CommandLinePort > 0) state.PortNumber = state.CommandLinePort;
    ReadComBaseOverrides(profile, system, state.ComBaseTable);
    return state;
}

}  // namespace lg
