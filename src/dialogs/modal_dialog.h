// The base of the program's modal dialogs: it finds the dialog's template among the program's
// resources, runs it modally over its parent and turns the dialog messages into one handler per
// kind: set-up, commands by control id, spinner codes, the help key and destruction.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace lg {

class ModalDialog : private DialogProc {
  public:
    // resourceName: the name of the dialog template (compared without regard to case).
    ModalDialog(Platform& platform, std::string resourceName);
    ~ModalDialog() override = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs the dialog over parent until it ends. The value given to End; -1 when there is no
    // such template or the program ended while the dialog ran.
    int Execute(HWND parent);

    // The dialog window while it runs; 0 before and after.
    HWND Handle() const { return handle_; }

  protected:
    // WM_INITDIALOG: the controls exist, the dialog is not shown yet.
    virtual void SetupWindow() {}
    // WM_COMMAND of control id. By default IDOK and IDCANCEL end the dialog with their id.
    virtual void OnCommand(int id, UINT code);
    // WM_VSCROLL of spinner id.
    virtual void OnSpinner(int /*id*/, UINT /*code*/) {}
    // WM_HELPKEY, sent by the dialog help hook on F1.
    virtual void OnHelpKey() {}
    // WM_DESTROY: the dialog window goes, however the dialog ended.
    virtual void OnDestroy() {}

    void End(int result);
    // True while the dialog window exists and has not ended.
    bool Running() const;

    // Controls by id.
    void SetCheck(int id, UINT state);
    UINT Check(int id) const;
    void SetText(int id, std::string_view text);
    std::string Text(int id, std::size_t maxChars = 255) const;

    Platform& p_;

  private:
    bool DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string resourceName_;
    HWND handle_ = 0;
    bool ended_ = false;
};

}  // namespace lg
