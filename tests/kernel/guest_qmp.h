// QMP commands for the rig's QEMU, asked from inside the guest: the request goes to the results
// share as NAME.qmp and the rig writes QEMU's answer to NAME.done (guest.py). A device's removal
// waits for QEMU's DEVICE_DELETED, which comes once the guest has let the device go.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace lg::test {

// QEMU's answer as JSON text; empty when none came within the limit.
inline std::string Qmp(const std::string& request,
                       std::chrono::seconds limit = std::chrono::seconds(40)) {
    static int serial = 0;
    const char* out = std::getenv("LINEGLOW_GUEST_OUT");
    if (!out) return {};
    const std::string name =
        std::string(out) + "/request" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    {
        std::ofstream partial(name + ".part");
        partial << request;
    }
    std::rename((name + ".part").c_str(), (name + ".qmp").c_str());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream done(name + ".done");
        if (done) {
            std::stringstream text;
            text << done.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

inline std::string RemoveDevice(const std::string& id) {
    return Qmp(R"({"execute": "device_del", "arguments": {"id": ")" + id +
               R"("}, "wait_event": "DEVICE_DELETED"})");
}

inline std::string AddDevice(const std::string& arguments) {
    return Qmp(R"({"execute": "device_add", "arguments": {)" + arguments + "}}");
}

}  // namespace lg::test
