// A comm driver whose ReadComm hands out scripted replies, one per call, and which records
// what is written.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/quiet_comm_driver.h"

namespace lg::test {

class ScriptedCommDriver : public QuietCommDriver {
  public:
    struct Reply {
        std::string bytes;
        // What ReadComm returns; by default the number of bytes handed out.
        std::optional<std::int16_t> result;
    };
    struct Write {
        std::int16_t id;
        std::string bytes;
    };

    std::deque<Reply> replies;
    std::vector<Write> writes;
    std::int16_t writeResult = 0;  // 0: the size written
    int reads = 0;

    std::int16_t ReadComm(std::int16_t, std::uint8_t* buffer, std::int16_t size) override {
        ++reads;
        if (replies.empty()) return 0;
        Reply reply = replies.front();
        replies.pop_front();
        std::size_t count = std::min<std::size_t>(reply.bytes.size(), std::max<int>(size, 0));
        std::memcpy(buffer, reply.bytes.data(), count);
        return reply.result.value_or(static_cast<std::int16_t>(count));
    }
    std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer,
                           std::int16_t size) override {
        writes.push_back({id, std::string(reinterpret_cast<const char*>(buffer), size)});
        return writeResult != 0 ? writeResult : size;
    }
};

}  // namespace lg::test
