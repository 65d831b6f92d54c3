// The dialog system of the platform: modal dialogs made from templates, their controls, the
// message filters of modal loops, the file-dialog listings and the colour dialog. Each dialog
// is a window of the window system (a popup owned by its parent, active while it runs), so that
// GetActiveWindow and SendMessage reach it; its controls live here. It runs without a screen;
// a DialogPresenter shows it on one, and input comes back through the entry points below, from
// the presenter or from a scenario. Single-threaded, like the window system.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/colour_chooser.h"
#include "platform/core/dialog_directory.h"
#include "platform/core/dialog_presenter.h"
#include "platform/core/dialog_state.h"
#include "platform/core/message_filter_chain.h"
#include "platform/core/transcript.h"
#include "platform/core/window_system.h"
#include "platform/dialogs.h"

namespace lg {

// Told of F1 in a running dialog, around the message filters that see the key.
class HelpKeyWatcher {
  public:
    virtual ~HelpKeyWatcher() = default;
    // dialogName: the resource name of the dialog's template.
    virtual void helpKeyDown(std::string_view dialogName) = 0;
    virtual void helpKeyHandled() = 0;
};

class DialogSystem final : public Dialogs {
  public:
    DialogSystem(WindowSystem& windows, Transcript& transcript,
                 DirectoryLister directories = DirectoryLister());
    ~DialogSystem() override;
    DialogSystem(const DialogSystem&) = delete;
    DialogSystem& operator=(const DialogSystem&) = delete;

    // Set-up. Without a colour chooser the colour dialog is cancelled.
    void setPresenter(DialogPresenter* presenter) { presenter_ = presenter; }
    void setColourChooser(ColourChooser* chooser) { chooser_ = chooser; }
    void setScreenBitsPerPixel(int bits) { bitsPerPixel_ = bits; }
    void setHelpKeyWatcher(HelpKeyWatcher* watcher) { helpKeys_ = watcher; }

    // Dialogs.
    int DialogBoxIndirect(const DialogTemplate& dialog, HWND parent, DialogProc& proc) override;
    bool EndDialog(HWND dialog, int result) override;
    void SetDlgItemText(HWND dialog, int id, std::string_view text) override;
    std::string GetDlgItemText(HWND dialog, int id, std::size_t maxChars) override;
    void CheckDlgButton(HWND dialog, int id, UINT check) override;
    UINT IsDlgButtonChecked(HWND dialog, int id) override;
    void EnableDlgItem(HWND dialog, int id, bool enable) override;
    bool IsDlgItemEnabled(HWND dialog, int id) override;
    void LimitDlgItemText(HWND dialog, int id, std::size_t maxChars) override;
    void SelectDlgItemText(HWND dialog, int id) override;
    int GetFocusId(HWND dialog) override;
    void SetFocusId(HWND dialog, int id) override;
    void ListReset(HWND dialog, int id) override;
    int ListAddString(HWND dialog, int id, std::string_view text) override;
    int ListCount(HWND dialog, int id) override;
    std::string ListText(HWND dialog, int id, int index) override;
    int ListCurSel(HWND dialog, int id) override;
    void ListSetCurSel(HWND dialog, int id, int index) override;
    bool DlgDirList(HWND dialog, std::string& path, int listId, int staticId,
                    UINT attributes) override;
    bool DlgDirSelect(HWND dialog, std::string& selection, int listId) override;
    std::string FullPath(std::string_view name) override;
    HHOOK SetWindowsHookEx(int idHook, MessageFilter* filter) override;
    bool UnhookWindowsHookEx(HHOOK hook) override;
    LRESULT CallNextHookEx(HHOOK hook, int code, const MSG& message) override;
    bool ChooseColor(CHOOSECOLOR& record) override;
    COLORREF GetNearestColor(HWND window, COLORREF colour) override;
    int ScreenBitsPerPixel() override { return bitsPerPixel_; }
    void MessageBeep(UINT type) override;

    // The model, for the presenter, scenario dumps and tests.
    const DialogState* dialog(HWND dialog) const;
    // The dialog that takes input now: the innermost one running; 0 when none runs.
    HWND activeDialog() const;
    // The running dialogs, outermost first.
    const std::vector<HWND>& running() const { return running_; }
    std::size_t messageFilterCount() const { return filters_.size(); }
    const std::string& currentDirectory() const { return directories_.current(); }
    WindowSystem& windows() { return windows_; }

    // Input, as a user gives it. Each returns an empty text when it was delivered, else why not
    // (no such control, a control of another kind, a disabled control, no such entry).
    // A click on a button, check box or radio button; it takes the focus.
    std::string click(HWND dialog, int id);
    // An edit field's text becomes text (cut to its limit), with one EN_CHANGE; it takes the
    // focus.
    std::string typeText(HWND dialog, int id, std::string_view text);
    // A scroll code of a spinner.
    std::string scroll(HWND dialog, int id, UINT code);
    // A list entry is selected (LBN_SELCHANGE when the selection changes) or double-clicked
    // (then also LBN_DBLCLK); the list takes the focus.
    std::string selectEntry(HWND dialog, int id, int index);
    std::string doubleClickEntry(HWND dialog, int id, int index);
    // The user moved the focus (a click or Tab).
    void focusInput(HWND dialog, int id);
    // Enter (the default button, when it is enabled) and Esc (IDCANCEL).
    void enter(HWND dialog);
    void cancel(HWND dialog);
    // A key went down in a running dialog: the message filters see it first (for F1 after the
    // help-key watcher).
    void keyDown(HWND dialog, WPARAM key);

  private:
    class Window;

    DialogState* find(HWND dialog);
    ControlState* controlOf(HWND dialog, int id);
    void changed(HWND dialog, int id, std::uint32_t changes);
    void command(HWND dialog, int id, UINT code);
    void moveFocus(HWND dialog, int id, bool fromProgram);
    std::string inputTarget(HWND dialog, int id, ControlKind kind, ControlState** control);
    void destroyDialog(HWND dialog);
    // Tells the transcript and the presenter, once, that a shown dialog has ended.
    void announceClose(HWND dialog);

    WindowSystem& windows_;
    Transcript& transcript_;
    DirectoryLister directories_;
    DialogPresenter* presenter_ = nullptr;
    ColourChooser* chooser_ = nullptr;
    HelpKeyWatcher* helpKeys_ = nullptr;
    int bitsPerPixel_ = 24;
    std::map<HWND, std::unique_ptr<DialogState>> dialogs_;
    std::map<HWND, std::unique_ptr<Window>> procedures_;
    std::vector<HWND> running_;
    MessageFilterChain filters_;
};

}  // namespace lg
