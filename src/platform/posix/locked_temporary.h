// The temporary file that an atomic replacement writes before it renames it over its target,
// made so that a crash (kill -9) leaves nothing behind that a later run cannot clear:
// - where the file system allows it, the file is made without a name (O_TMPFILE) and locked
//   (flock) before it gets one, so a named temporary of ours is always locked while its writer
//   lives; a named one that nobody locks is the leftover of a writer that died;
// - elsewhere it is made under a birth name ending in "~" and locked at once; such a file is
//   taken as a leftover only when nobody locks it and it is more than a minute old.
// Temporaries are named "." + the target's name + "." + six letters or digits (+ "~").
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace lg {

class LockedTemporary {
  public:
    // A new temporary for the file name in directory, locked, with the given mode; without a
    // name when unnamed is allowed and the file system can make one.
    static std::optional<LockedTemporary> Create(const std::string& directory,
                                                 const std::string& name, mode_t mode, bool unnamed,
                                                 std::string* error);
    LockedTemporary(LockedTemporary&& other) noexcept;
    LockedTemporary& operator=(LockedTemporary&&) = delete;
    LockedTemporary(const LockedTemporary&) = delete;
    ~LockedTemporary();  // closes it and removes it unless it was renamed

    int fd() const { return fd_; }
    bool named() const { return !path_.empty(); }
    // Gives a temporary made without a name its name (this needs /proc).
    bool Name(std::string* error);
    // Renames it over target (Name first when it has none).
    bool RenameOver(const std::string& target, std::string* error);

  private:
    LockedTemporary(int fd, std::string directory, std::string name, std::string path);

    int fd_ = -1;
    std::string directory_;
    std::string name_;
    std::string path_;  // empty while it has no name
};

// Removes the temporaries of name in directory that their writer left behind; never one that a
// living writer holds, nothing that is not a regular file of this user, and nothing else.
void RemoveStaleTemporaries(const std::string& directory, const std::string& name);

}  // namespace lg
