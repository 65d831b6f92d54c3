// Modal dialogs built from templates, as the program's dialogs use them: running a dialog, its
// controls by id, the message filter of modal loops (F1 help), the directory listings of file
// dialogs, the colour dialog and the beep.
//
// A dialog's logic is a DialogProc. It receives, on the program's one thread:
//   WM_INITDIALOG  once, after the controls exist and before the dialog shows;
//   WM_COMMAND     wParam: the control id; HIWORD(lParam): the notification code (BN_CLICKED,
//                  EN_CHANGE, LBN_SELCHANGE, ...). Enter sends the default button's id (IDOK
//                  when there is none), Esc and the caption's close box IDCANCEL;
//   WM_VSCROLL     from a spinner: wParam: the scroll code (SB_LINEUP, ...); LOWORD(lParam): the
//                  spinner's id;
//   WM_DESTROY     once, when the dialog window goes;
//   any message sent to the dialog window (WM_HELPKEY of the help hook).
// Program changes are notified like a user's: setting an edit field's text sends EN_CHANGE, moving
// the focus sends the kill-focus and set-focus notifications. Check boxes and radio buttons show
// exactly what the program sets; a click only notifies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/messages.h"
#include "platform/win_types.h"

namespace lg {

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_VSCROLL = 0x0115;

// Check states (BM_SETCHECK).
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// Notification codes of WM_COMMAND.
constexpr UINT BN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;

// Scroll codes of WM_VSCROLL.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr int LB_ERR = -1;

// DlgDirList attributes.
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// Message filters.
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
constexpr WPARAM VK_F1 = 0x70;
constexpr UINT WM_KEYUP = 0x0101;

// ChooseColor flags.
constexpr std::uint32_t CC_RGBINIT = 0x0001;
constexpr std::uint32_t CC_FULLOPEN = 0x0002;
constexpr std::uint32_t CC_PREVENTFULLOPEN = 0x0004;

constexpr LPARAM MakeLParam(std::uint16_t low, std::uint16_t high) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(low) |
                               (static_cast<std::uint32_t>(high) << 16));
}
constexpr std::uint16_t LowWord(LPARAM value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}
constexpr std::uint16_t HighWord(LPARAM value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
}

class DialogProc {
  public:
    virtual ~DialogProc() = default;
    // True when the message was handled.
    virtual bool DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

using HHOOK = std::uint32_t;  // 0: no hook

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A WH_MSGFILTER hook procedure: called for the messages of the program's modal dialogs
// before they are handled. A result other than 0 means the message was dealt with and goes no
// further; otherwise the procedure passes it on with CallNextHookEx.
class MessageFilter {
  public:
    virtual ~MessageFilter() = default;
    virtual LRESULT Filter(int code, const MSG& message) = 0;
};

using CustomColours = std::array<COLORREF, 16>;

struct CHOOSECOLOR {
    HWND hwndOwner = 0;
    COLORREF rgbResult = 0;  // the initial colour (CC_RGBINIT); the chosen one on return
    CustomColours* lpCustColors = nullptr;
    std::uint32_t Flags = 0;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Runs the dialog modally over its parent, centred on it: the message loop goes on (timers,
    // other windows) until EndDialog. Returns the value given to EndDialog; -1 when the dialog
    // could not be made or the program ended while it ran.
    virtual int DialogBoxIndirect(const DialogTemplate& dialog, HWND parent, DialogProc& proc) = 0;
    // Ends the dialog once its current message is handled.
    virtual bool EndDialog(HWND dialog, int result) = 0;

    // Controls, by id. Calls on an id the dialog does not have do nothing.
    virtual void SetDlgItemText(HWND dialog, int id, std::string_view text) = 0;
    // At most maxChars characters of the control's text.
    virtual std::string GetDlgItemText(HWND dialog, int id, std::size_t maxChars) = 0;
    virtual void CheckDlgButton(HWND dialog, int id, UINT check) = 0;
    virtual UINT IsDlgButtonChecked(HWND dialog, int id) = 0;
    virtual void EnableDlgItem(HWND dialog, int id, bool enable) = 0;
    virtual bool IsDlgItemEnabled(HWND dialog, int id) = 0;

    // Edit fields: the longest text a user can enter (EM_LIMITTEXT); the whole text selected
    // (EM_SETSEL 0, -1).
    virtual void LimitDlgItemText(HWND dialog, int id, std::size_t maxChars) = 0;
    virtual void SelectDlgItemText(HWND dialog, int id) = 0;

    // The control with the keyboard focus (kNoId: none), and moving it.
    virtual int GetFocusId(HWND dialog) = 0;
    virtual void SetFocusId(HWND dialog, int id) = 0;

    // List boxes.
    virtual void ListReset(HWND dialog, int id) = 0;
    // The index of the new entry (in order for a kSorted list).
    virtual int ListAddString(HWND dialog, int id, std::string_view text) = 0;
    virtual int ListCount(HWND dialog, int id) = 0;
    virtual std::string ListText(HWND dialog, int id, int index) = 0;
    virtual int ListCurSel(HWND dialog, int id) = 0;  // LB_ERR: none
    // LB_ERR (-1) removes the selection.
    virtual void ListSetCurSel(HWND dialog, int id, int index) = 0;

    // File dialogs, over the program's current directory.
    // Fills list listId with the entries that match path (a directory, a mask, or a directory
    // followed by a mask): ordinary files for DDL_READWRITE; with DDL_EXCLUSIVE only the
    // kinds asked for: subdirectories as "[name]" (the parent as "[..]") for DDL_DIRECTORY,
    // and the drives for DDL_DRIVES: "[-/-]" for the root and "[-~-]" for the home folder.
    // On success the current directory becomes the path's directory, static staticId (when
    // not kNoId) shows it, and path is left holding the mask. False when the directory cannot
    // be listed; nothing changes then.
    virtual bool DlgDirList(HWND dialog, std::string& path, int listId, int staticId,
                            UINT attributes) = 0;
    // The selected entry of list listId: a file name, a directory as "name/", a drive as its
    // path with "/" at the end. True when it is a directory or drive.
    virtual bool DlgDirSelect(HWND dialog, std::string& selection, int listId) = 0;
    // name as an absolute path: the current directory in front of a relative name, "~" as the
    // home folder, "." and ".." resolved. Case and length are kept.
    virtual std::string FullPath(std::string_view name) = 0;

    // Message filters (WH_MSGFILTER): the newest is called first. 0 when the hook is refused.
    virtual HHOOK SetWindowsHookEx(int idHook, MessageFilter* filter) = 0;
    virtual bool UnhookWindowsHookEx(HHOOK hook) = 0;
    virtual LRESULT CallNextHookEx(HHOOK hook, int code, const MSG& message) = 0;

    // The system colour dialog; true when the user confirmed a colour.
    virtual bool ChooseColor(CHOOSECOLOR& record) = 0;
    // The nearest colour the display of window can show.
    virtual COLORREF GetNearestColor(HWND window, COLORREF colour) = 0;
    // BITSPIXEL of the screen.
    virtual int ScreenBitsPerPixel() = 0;

    virtual void MessageBeep(UINT type) = 0;
};

}  // namespace lg
