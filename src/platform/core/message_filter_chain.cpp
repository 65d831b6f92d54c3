#include "platform/core/message_filter_chain.h"

#include <algorithm>

namespace lg {

HHOOK MessageFilterChain::add(MessageFilter* filter) {
    const HHOOK hook = next_++;
    filters_.push_back(Filter{hook, filter});
    return hook;
}

bool MessageFilterChain::remove(HHOOK hook) {
    auto found = std::find_if(filters_.begin(), filters_.end(),
                              [hook](const Filter& f) { return f.hook == hook; });
    if (found == filters_.end()) return false;
    filters_.erase(found);
    return true;
}

LRESULT MessageFilterChain::run(int code, const MSG& message) {
    return runBelow(filters_.size(), code, message);
}

LRESULT MessageFilterChain::runBefore(HHOOK hook, int code, const MSG& message) {
    auto found = std::find_if(filters_.begin(), filters_.end(),
                              [hook](const Filter& f) { return f.hook == hook; });
    if (found == filters_.end()) return 0;
    return runBelow(static_cast<std::size_t>(found - filters_.begin()), code, message);
}

LRESULT MessageFilterChain::runBelow(std::size_t below, int code, const MSG& message) {
    if (below == 0 || below > filters_.size()) return 0;
    return filters_[below - 1].filter->Filter(code, message);
}

}  // namespace lg
