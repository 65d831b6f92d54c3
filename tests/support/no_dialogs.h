// Dialogs for tests that open none: every dialog refuses to run and every control is missing.
#pragma once

#include "platform/dialogs.h"

namespace lg::test {

class NoDialogs : public Dialogs {
  public:
    int DialogBoxIndirect(const DialogTemplate&, HWND, DialogProc&) override { return -1; }
    bool EndDialog(HWND, int) override { return false; }
    void SetDlgItemText(HWND, int, std::string_view) override {}
    std::string GetDlgItemText(HWND, int, std::size_t) override { return {}; }
    void CheckDlgButton(HWND, int, UINT) override {}
    UINT IsDlgButtonChecked(HWND, int) override { return BST_UNCHECKED; }
    void EnableDlgItem(HWND, int, bool) override {}
    bool IsDlgItemEnabled(HWND, int) override { return false; }
    void LimitDlgItemText(HWND, int, std::size_t) override {}
    void SelectDlgItemText(HWND, int) override {}
    int GetFocusId(HWND) override { return kNoId; }
    void SetFocusId(HWND, int) override {}
    void ListReset(HWND, int) override {}
    int ListAddString(HWND, int, std::string_view) override { return LB_ERR; }
    int ListCount(HWND, int) override { return LB_ERR; }
    std::string ListText(HWND, int, int) override { return {}; }
    int ListCurSel(HWND, int) override { return LB_ERR; }
    void ListSetCurSel(HWND, int, int) override {}
    bool DlgDirList(HWND, std::string&, int, int, UINT) override { return false; }
    bool DlgDirSelect(HWND, std::string&, int) override { return false; }
    std::string FullPath(std::string_view name) override { return std::string(name); }
    HHOOK SetWindowsHookEx(int, MessageFilter*) override { return 0; }
    bool UnhookWindowsHookEx(HHOOK) override { return false; }
    LRESULT CallNextHookEx(HHOOK, int, const MSG&) override { return 0; }
    bool ChooseColor(CHOOSECOLOR&) override { return false; }
    COLORREF GetNearestColor(HWND, COLORREF colour) override { return colour; }
    int ScreenBitsPerPixel() override { return 24; }
    void MessageBeep(UINT) override {}
};

}  // namespace lg::test
