#include "monitor/failure_spell.h"

namespace lg {

bool FailureSpell::failed(std::uint32_t now) {
    bool over =
        inSpell_ && succeeding_ && static_cast<std::int32_t>(now - firstSuccess_) >= kSucceedingMs;
    bool starts = !inSpell_ || over;
    inSpell_ = true;
    succeeding_ = false;
    return starts;
}

void FailureSpell::succeeded(std::uint32_t now) {
    if (!inSpell_ || succeeding_) return;
    succeeding_ = true;
    firstSuccess_ = now;
}

}  // namespace lg
