#include "spyshim/program_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace lg::spy {

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool readAt(int fd, off_t offset, void* buffer, std::size_t size) {
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Whether an ELF file asks for a program interpreter (the dynamic loader).
template <typename Ehdr, typename Phdr>
bool hasInterpreter(int fd) {
    Ehdr header;
    if (!readAt(fd, 0, &header, sizeof header)) return true;
    if (header.e_phentsize != sizeof(Phdr)) return true;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Phdr segment;
        if (!readAt(fd, static_cast<off_t>(header.e_phoff + i * sizeof(Phdr)), &segment,
                    sizeof segment)) {
            return true;
        }
        if (segment.p_type == PT_INTERP) return true;
    }
    return false;
}

// Files that are no ELF program (scripts) are started through an interpreter, which is seen.
bool dynamicallyLinked(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    unsigned char ident[EI_NIDENT] = {};
    bool dynamic = true;
    if (readAt(fd, 0, ident, sizeof ident) && std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
        if (ident[EI_CLASS] == ELFCLASS64) {
            dynamic = hasInterpreter<Elf64_Ehdr, Elf64_Phdr>(fd);
        } else if (ident[EI_CLASS] == ELFCLASS32) {
            dynamic = hasInterpreter<Elf32_Ehdr, Elf32_Phdr>(fd);
        }
    }
    close(fd);
    return dynamic;
}

bool startsPrivileged(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    if (st.st_mode & (S_ISUID | S_ISGID)) return true;
    return getxattr(path.c_str(), "security.capability", nullptr, 0) > 0;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& command) {
    if (command.empty()) return std::nullopt;
    if (command.find('/') != std::string::npos) {
        if (isExecutableFile(command)) return command;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + command;
        if (isExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

Visibility VisibilityOf(const std::string& path) {
    if (startsPrivileged(path)) return Visibility::PrivilegedStart;
    if (!dynamicallyLinked(path)) return Visibility::StaticallyLinked;
    return Visibility::Seen;
}

std::string VisibilityNote(const std::string& path, Visibility visibility) {
    const std::string rest =
        "; Lineglow sees only the byte counts that the kernel keeps for the device (no connect "
        "message, no dialled number)";
    switch (visibility) {
        case Visibility::Seen:
            return {};
        case Visibility::StaticallyLinked:
            return path + " is statically linked, so no library can be preloaded into it" + rest;
        case Visibility::PrivilegedStart:
            return path +
                   " starts with other rights (setuid, setgid or capabilities), so the system "
                   "preloads no library into it" +
                   rest;
    }
    return {};
}

}  // namespace lg::spy
