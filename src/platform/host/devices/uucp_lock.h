// UUCP lock files (LCK..ttyS0 in /var/lock): the convention by which terminal programs say that
// they hold a serial port. The file holds the owner's pid in ASCII. A lock whose pid is dead is
// stale and is replaced; a lock whose content is no pid at all is left alone and counts as held
// (its owner may be writing it at this moment).
#pragma once

#include <sys/types.h>
#include <string>

namespace lg::host {

class UucpLock {
  public:
    explicit UucpLock(std::string directory) : directory_(std::move(directory)) {}

    // "LCK..ttyUSB0" for /dev/ttyUSB0 (symlinks followed; "/" below /dev becomes "_").
    static std::string FileName(const std::string& devicePath);
    std::string pathFor(const std::string& devicePath) const;

    // A live program other than this one holds the device's lock.
    bool heldByOther(const std::string& devicePath) const;

    enum class Acquire { Taken, HeldByOther, NotWritable };
    // Creates our lock (replacing a stale one). NotWritable: the lock directory does not let us
    // write; the caller may go on without a lock.
    Acquire acquire(const std::string& devicePath);
    // Removes our lock; a file that holds another pid by now is left alone.
    void release(const std::string& devicePath);

    // Who holds the device's lock: nobody (no lock file), this program, another live program
    // (pid 0 when the file holds no pid or cannot be read), or a dead one (stale).
    enum class Holder { None, Us, Other, Stale };
    // What the lock file said: a process id; something else (text that is no pid, binary
    // bytes, nothing); or it could not be read at all (no permission, not a regular file).
    enum class Reading { Pid, NoPid, Unreadable };
    struct Owner {
        Holder holder = Holder::None;
        pid_t pid = 0;
        Reading reading = Reading::Pid;
        std::string error;  // why it could not be read
    };
    Owner ownerOf(const std::string& devicePath) const;

    const std::string& directory() const { return directory_; }

  private:
    Owner owner(const std::string& lockPath) const;
    Holder holder(const std::string& lockPath) const { return owner(lockPath).holder; }
    std::string directory_;
};

}  // namespace lg::host
