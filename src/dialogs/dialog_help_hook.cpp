#include "dialogs/dialog_help_hook.h"

namespace lg {

void DialogHelpHook::Install() {
    Remove();
    hook_ = p_.dialogs.SetWindowsHookEx(WH_MSGFILTER, this);
}

void DialogHelpHook::Remove() {
    if (hook_ == 0) return;
    p_.dialogs.UnhookWindowsHookEx(hook_);
    hook_ = 0;
}

LRESULT DialogHelpHook::Filter(int code, const MSG& message) {
    if (code >= 0 && message.message == WM_KEYDOWN && message.wParam == VK_F1) {
        p_.windowing.SendMessage(p_.windowing.GetActiveWindow(), WM_HELPKEY,
                                 static_cast<WPARAM>(message.hwnd & 0xFFFF), 0);
        return 1;
    }
    return p_.dialogs.CallNextHookEx(hook_, code, message);
}

}  // namespace lg
