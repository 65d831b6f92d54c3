#include "start_up/com_base_table.h"

#include <string>

#include "settings/number_syntax.h"

namespace lg {

void ReadComBaseOverrides(Profile& profile, System& system,
                          std::array<std::uint16_t, kComPortCount>& table) {
    const std::string systemIni = system.GetWindowsDirectory() + kPathSeparator + "SYSTEM.INI";
    const char* const keys[] = {"COM3Base", "COM4Base"};
    for (int i = 0; i < 2; ++i) {
        std::string value = profile.GetPrivateProfileString("386Enh", keys[i], "", 50, systemIni);
        if (value.empty()) continue;
        NumberResult number = ConvertNumber("$" + value);
        if (number.ok)
            table[static_cast<std::size_t>(2 + i)] = static_cast<std::uint16_t>(number.value);
    }
}

}  // namespace lg
