// The message filters of the modal loops (WH_MSGFILTER): the newest sees a message first and
// passes it on to the one installed before it with CallNextHookEx.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/dialogs.h"

namespace lg {

class MessageFilterChain {
  public:
    HHOOK add(MessageFilter* filter);
    // False when there is no such hook.
    bool remove(HHOOK hook);
    // The newest filter's answer; 0 when there is none.
    LRESULT run(int code, const MSG& message);
    // The answer of the filter installed before hook; 0 when there is none.
    LRESULT runBefore(HHOOK hook, int code, const MSG& message);
    std::size_t size() const { return filters_.size(); }

  private:
    struct Filter {
        HHOOK hook;
        MessageFilter* filter;
    };
    // The filter at index below - 1.
    LRESULT runBelow(std::size_t below, int code, const MSG& message);

    std::vector<Filter> filters_;  // oldest first
    HHOOK next_ = 0x0700;
};

}  // namespace lg
