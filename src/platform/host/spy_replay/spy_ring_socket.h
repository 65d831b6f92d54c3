// Where the spied programs find a device's ring: the Unix socket "lineglow-spy-MAJ.MIN" in the
// runtime folder, on which Lineglow listens while it watches the device (spyshim/
// spy_handshake.h). Each connection of the user's own programs is offered the ring's memory
// file; connections of other users get nothing. The socket file is removed when the object
// goes, unless another Lineglow has put its own in its place.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace lg::host {

class SpyRingSocket {
  public:
    // Listens at the device's path in directory. A socket left by a Lineglow that ended (or any
    // other file of that name) is replaced; while another Lineglow of this user still listens
    // there, nothing is made and `error` says so (as it does for any other failure).
    static std::unique_ptr<SpyRingSocket> Listen(const std::string& directory,
                                                 std::uint64_t deviceNumber, std::string& error);
    ~SpyRingSocket();
    SpyRingSocket(const SpyRingSocket&) = delete;
    SpyRingSocket& operator=(const SpyRingSocket&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Takes every connection that waits and offers the ring to those of this user; how many
    // connections there were. Never waits.
    int answer(int ringFd);

  private:
    SpyRingSocket(int fd, std::string path, std::uint64_t deviceNumber, ino_t node);

    int fd_;
    std::string path_;
    std::uint64_t deviceNumber_;
    ino_t node_;  // of the socket file we made
};

// Offers the ring's memory file on a connection, as a Lineglow answers a spied program.
void OfferRing(int connection, int ringFd, std::uint64_t deviceNumber);

// Removes what Lineglows that ended left in directory: sockets that nobody listens on, and the
// ring files of older versions. Sockets of living Lineglows stay.
void RemoveLeftRings(const std::string& directory);

}  // namespace lg::host
