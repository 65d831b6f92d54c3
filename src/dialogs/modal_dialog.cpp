#include "dialogs/modal_dialog.h"

#include "dialogs/dialog_help_hook.h"
#include "resources/dialog_templates.h"

namespace lg {

ModalDialog::ModalDialog(Platform& platform, std::string resourceName)
    : p_(platform), resourceName_(std::move(resourceName)) {}

int ModalDialog::Execute(HWND parent) {
    const DialogTemplate* dialog = FindDialogTemplate(resourceName_);
    if (!dialog) return -1;
    ended_ = false;
    const DialogTemplate shown = TemplateForSystem(*dialog, p_.system.DescribeSystem().has_value());
    const int result = p_.dialogs.DialogBoxIndirect(shown, parent, *this);
    handle_ = 0;
    return result;
}

bool ModalDialog::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            handle_ = dialog;
            SetupWindow();
            return true;
        case WM_COMMAND:
            OnCommand(static_cast<int>(wParam), HighWord(lParam));
            return true;
        case WM_VSCROLL:
            OnSpinner(LowWord(lParam), wParam);
            return true;
        case WM_HELPKEY:
            OnHelpKey();
            return true;
        case WM_DESTROY:
            OnDestroy();
            ended_ = true;
            return true;
        default:
            return false;
    }
}

void ModalDialog::OnCommand(int id, UINT) {
    if (id == IDOK || id == IDCANCEL) End(id);
}

void ModalDialog::End(int result) {
    ended_ = true;
    p_.dialogs.EndDialog(handle_, result);
}

bool ModalDialog::Running() const {
    return handle_ != 0 && !ended_ && p_.windowing.IsWindow(handle_);
}

void ModalDialog::SetCheck(int id, UINT state) {
    p_.dialogs.CheckDlgButton(handle_, id, state);
}

UINT ModalDialog::Check(int id) const {
    return p_.dialogs.IsDlgButtonChecked(handle_, id);
}

void ModalDialog::SetText(int id, std::string_view text) {
    p_.dialogs.SetDlgItemText(handle_, id, text);
}

std::string ModalDialog::Text(int id, std::size_t maxChars) const {
    return p_.dialogs.GetDlgItemText(handle_, id, maxChars);
}

}  // namespace lg
