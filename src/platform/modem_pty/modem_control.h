// Commands for the modem on a pty from outside, one per line, written into a FIFO (for
// example `echo ring 3 > FIFO`):
//   ring [COUNT]      the phone rings COUNT times (1 to 1000, default 1)
//   hangup            the remote end hangs up
//   send TEXT         the remote end sends TEXT (escapes \r \n \t \\ \xNN), in a call
//   connect MESSAGE   what the modem says when the next call connects
// The FIFO is made with mode 0600 in a folder of the user's own and removed when the object
// goes. A bad command is told to the user and changes nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/descriptor_watch.h"
#include "platform/sim/modem.h"

namespace lg {

class ModemControl {
  public:
    using Say = std::function<void(const std::string&)>;

    // The FIFO `name` in directory; nullptr with `error` set when it cannot be made.
    static std::unique_ptr<ModemControl> Create(const std::string& directory,
                                                const std::string& name, SimModem& modem, Say say,
                                                std::string& error);
    ~ModemControl();
    ModemControl(const ModemControl&) = delete;
    ModemControl& operator=(const ModemControl&) = delete;

    const std::string& path() const { return path_; }
    // Carries out the complete lines written since the last call.
    void poll();
    // From now on the loop carries out the lines as they are written; nullptr ends the wait.
    void waitOn(DescriptorWatch* loop);

    // Removes the FIFOs "<prefix><pid>" in directory that belonged to processes that no longer
    // run (a Lineglow that was killed).
    static void RemoveLeftFifos(const std::string& directory, const std::string& prefix);

    // Carries out one command line; what is wrong with it, empty when it was carried out.
    static std::string Execute(SimModem& modem, std::string_view line);

  private:
    ModemControl(std::string path, int reader, int keeper, SimModem& modem, Say say);

    std::string path_;
    int reader_;
    int keeper_;  // a writer of our own, so that the reader never sees the end of the FIFO
    SimModem& modem_;
    Say say_;
    std::string pending_;
    bool overlong_ = false;
    DescriptorWatch* loop_ = nullptr;
};

}  // namespace lg
