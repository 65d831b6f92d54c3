// The Setup & About dialog: the settings window of the program. It edits the watched port's
// settings in place and applies every change at once (the sampling timer, comm notification,
// the lamp display's rebuild requests); nothing is undone when it closes, however it closes.
// From it the user reaches the option dialogs and the Comm Port Summary, sends the modem init
// string and opens help. Most controls act on serial ports only.
#pragma once

#include "dialogs/dialog_help_hook.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/setup_host.h"
#include "monitor/shared_record.h"
#include "platform/port_numbers.h"

namespace lg {

// Control ids of the dialog.
namespace setup_about {
constexpr int kGeneralOptions = 254;
constexpr int kLayouts = 255;
constexpr int kLoggings = 256;
constexpr int kPortSummary = 242;
constexpr int kSquare = 205;
constexpr int kHorizLarge = 206;
constexpr int kHorizSmall = 240;
constexpr int kModem = 245;
constexpr int kCourier = 249;
constexpr int kFlat = 246;
constexpr int kRound = 247;
constexpr int kRate = 224;
constexpr int kRateSpinner = 314;
constexpr int kFastData = 248;
constexpr int kTitleOn = 250;
constexpr int kTitleAuto = 259;
constexpr int kTitleOff = 262;
constexpr int kTitleHorizSmall = 320;
constexpr int kTitleModem = 321;
constexpr int kTitleCourier = 322;
constexpr int kTitleLeft = 252;
constexpr int kTitleRight = 253;
constexpr int kOffset = 251;
constexpr int kOffsetSpinner = 315;
constexpr int kInitString = 202;
constexpr int kInitAtStartup = 201;
constexpr int kSendNow = 203;
constexpr int kPortName = 204;
constexpr int kHelpIntroduction = 238;
constexpr int kHelpSettings = 239;
constexpr int kHelpIndex = 231;
}  // namespace setup_about

class SetupAboutDialog final : public ModalDialog {
  public:
    SetupAboutDialog(Platform& platform, SharedRecord& shared, SetupHost& host);

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;
    void OnSpinner(int id, UINT code) override;
    void OnHelpKey() override;
    void OnDestroy() override;

    void ShowOrientation();
    void ShowTitleBarControls();
    void ChooseOrientation(int id);
    bool SetKeyFromRadio(int id);
    void ApplyRate(int rate);
    void ToggleFastData();
    void OpenSubDialog(int id);
    void OffsetChanged();
    bool serial() const { return shared_.state.PortNumber <= kLptNumberBase; }
    std::int16_t offsetFloor() const { return shared_.state.windows95 ? 15 : 0; }

    SharedRecord& shared_;
    SetupHost& host_;
    DialogHelpHook hook_;
};

}  // namespace lg
