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

    const std::string& directory() const { return directory_; }

  private:
    enum class Holder { None, Us, Other, Stale };
    Holder holder(const std::string& lockPath) const;
    std::string directory_;
};

}  // namespace lg::host
