#include "platform/posix/directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lg {

namespace {

// An XDG base directory counts only when it is set to an absolute path.
std::string XdgDirectory(const char* variable, std::string_view fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != '\0') {
        home = h;
    } else if (const struct passwd* pw = ::getpwuid(::getuid()); pw != nullptr) {
        home = pw->pw_dir;
    }
    return home + "/" + std::string(fallbackBelowHome);
}

}  // namespace

std::string DefaultWindowsDirectory() {
    return XdgDirectory("XDG_CONFIG_HOME", ".config") + "/lineglow";
}

std::string DefaultProgramDirectory() {
    return XdgDirectory("XDG_DATA_HOME", ".local/share") + "/lineglow";
}

bool EnsureDirectory(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "empty directory name";
        return false;
    }
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            *error = "cannot create " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "cannot create " + path + ": " + std::strerror(ENOTDIR);
        return false;
    }
    return true;
}

std::string MakeTemporaryDirectory(std::string_view prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
    pattern += "/" + std::string(prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string ModuleFileNameFor(const std::string& progdir) {
    std::string dir = progdir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/LINEGLOW.EXE";
}

}  // namespace lg
