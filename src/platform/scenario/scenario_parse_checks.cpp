// The checks of a scenario that need the whole file: the modem's actions on the modem's port,
// devices on addresses of their own, the windows of other programs opened before use; and
// whether a scenario can run on the host machine.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/core/escaped_text.h"
#include "platform/scenario/scenario_line_parsers.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/uart_registers.h"

namespace lg {

namespace scenario_parse {

namespace {

void CheckModemActions(const Scenario& scenario) {
    for (const ScenarioAction& action : scenario.actions) {
        const bool modemAction =
            action.kind == ActionKind::Ring || action.kind == ActionKind::Hangup;
        if (modemAction && action.port != scenario.machine.modemPort) {
            throw ParseError{EscapedForMessage(scenario.fileName) + ":" +
                             std::to_string(action.line) + ": COM" + std::to_string(action.port) +
                             " has no modem (the modem is on COM" +
                             std::to_string(scenario.machine.modemPort) + ")"};
        }
    }
}

// Two devices on the same addresses: reported at the later of their machine lines.
void CheckAddresses(const MachineConfig& machine, const MachineLines& lines,
                    const std::string& fileName) {
    struct Device {
        std::string name;
        std::uint32_t base;
        std::uint32_t size;
        int line;
    };
    std::vector<Device> devices;
    for (int i = 0; i < kComPortCount; ++i) {
        if (machine.com[i].type == UartType::None) continue;
        devices.push_back({"COM" + std::to_string(i + 1), machine.com[i].base, uart::kRegisterCount,
                           lines.com[i]});
    }
    for (int i = 0; i < kLptPortCount; ++i) {
        if (!machine.lpt[i].present) continue;
        devices.push_back(
            {"LPT" + std::to_string(i + 1), machine.lpt[i].base, kLptRegisterCount, lines.lpt[i]});
    }
    for (std::size_t a = 0; a < devices.size(); ++a) {
        for (std::size_t b = a + 1; b < devices.size(); ++b) {
            const Device& x = devices[a];
            const Device& y = devices[b];
            if (x.base < y.base + y.size && y.base < x.base + x.size) {
                throw ParseError{fileName + ":" + std::to_string(std::max(x.line, y.line)) + ": " +
                                 x.name + " and " + y.name + " use the same I/O addresses"};
            }
        }
    }
}

// In file order, a window is opened before anything else is done to it, and not again while it
// is open.
void CheckWindowNames(const Scenario& scenario) {
    std::set<std::string> open;
    for (const ScenarioAction& action : scenario.actions) {
        if (action.kind != ActionKind::Window || action.windowName == kProgramWindowName) {
            continue;
        }
        auto fail = [&](const std::string& what) {
            throw ParseError{EscapedForMessage(scenario.fileName) + ":" +
                             std::to_string(action.line) + ": " + what};
        };
        const std::string& name = action.windowName;
        if (action.windowVerb == WindowVerb::Open) {
            if (open.count(name)) fail("window '" + name + "' is already open");
            if (!action.windowOwner.empty() && !open.count(action.windowOwner)) {
                fail("no window '" + action.windowOwner + "' is open to own '" + name + "'");
            }
            open.insert(name);
            continue;
        }
        if (!open.count(name)) fail("no window '" + name + "' is open");
        if (action.windowVerb == WindowVerb::Close) open.erase(name);
    }
}

}  // namespace

void CheckWholeScenario(const ParseState& state) {
    CheckModemActions(state.scenario);
    CheckAddresses(state.scenario.machine, state.machineLines,
                   EscapedForMessage(state.scenario.fileName));
    CheckWindowNames(state.scenario);
}

}  // namespace scenario_parse

std::optional<std::string> CheckScenarioForHost(const Scenario& scenario) {
    for (const ScenarioAction& action : scenario.actions) {
        if (!ActionNeedsEmulatedPc(action)) continue;
        return EscapedForMessage(scenario.fileName) + ":" + std::to_string(action.line) + ": '" +
               ActionName(action.kind) +
               "' needs the emulated PC (with --machine host a scenario may only use the "
               "actions for the program and its dialogs: answer, close, endsession, menu, "
               "snapshot, end, click, text, scroll, select, dblclick, key, ok, cancel, dump, "
               "colour, mouse and history)";
    }
    return std::nullopt;
}

}  // namespace lg
