// Starting other programs and the help viewer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win_types.h"

namespace lg {

class Shell {
public:
    virtual ~Shell() = default;
    // Returns a value above 31 on success. The command line is split into words; no shell runs.
    virtual std::uint16_t WinExec(std::string_view commandLine, int show) = 0;
    virtual bool WinHelp(HWND window, std::string_view helpFile, UINT command,
                         std::uint32_t data) = 0;
};

}  // namespace lg
