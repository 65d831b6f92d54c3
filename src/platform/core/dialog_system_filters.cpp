// The message filters that the program installs for its modal loops.
#include "platform/core/dialog_system.h"

namespace lg {

HHOOK DialogSystem::SetWindowsHookEx(int idHook, MessageFilter* filter) {
    if (idHook != WH_MSGFILTER || !filter) return 0;
    return filters_.add(filter);
}

bool DialogSystem::UnhookWindowsHookEx(HHOOK hook) {
    return filters_.remove(hook);
}

LRESULT DialogSystem::CallNextHookEx(HHOOK hook, int code, const MSG& message) {
    return filters_.runBefore(hook, code, message);
}

}  // namespace lg
