// The folder where Lineglow and the programs started through lineglow-spy meet: the user's
// runtime folder ($XDG_RUNTIME_DIR), used only when it is the user's own and nobody else may
// enter it (mode 0700), as the XDG base directory rules have it. Lineglow and lineglow-spy
// check it alike and say the same line when it cannot be used; the library only checks.
#pragma once

#include <cstdio>
#include <string>

#include "spyshim/spy_handshake.h"

namespace lg::spyring {

struct RuntimeFolder {
    std::string path;     // empty when it cannot be used
    std::string problem;  // then the line to say, without the program's name in front
};

inline RuntimeFolder FindRuntimeFolder(const char* value) {
    struct stat st {};
    const std::string consequence =
        "the traffic of programs started through lineglow-spy cannot reach Lineglow";
    switch (CheckRuntimeFolder(value, st)) {
        case FolderFault::None:
            return {value, ""};
        case FolderFault::Unset:
            return {"", "XDG_RUNTIME_DIR is not set, so " + consequence +
                            "; log in through the desktop or set it to the folder that "
                            "Lineglow uses"};
        case FolderFault::NoFolder:
            return {"", "XDG_RUNTIME_DIR names " + std::string(value) +
                            ", which is no folder, so " + consequence};
        case FolderFault::NotPrivate: {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
            return {"", "XDG_RUNTIME_DIR names " + std::string(value) +
                            ", which is not yours alone (owner uid " + std::to_string(st.st_uid) +
                            ", mode " + mode + "; it must be yours, mode 0700), so " + consequence};
        }
    }
    return {};
}

}  // namespace lg::spyring
