// The General Options dialog: stay on top, the automatic exit after a disconnect, the start-up
// logo, smart updates, and which status, connect and speed texts the monitor shows in its panel
// and its caption. Every click takes effect at once; most controls act on serial ports only.
#pragma once

#include "dialogs/dialog_help_hook.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/setup_host.h"
#include "monitor/shared_record.h"
#include "platform/port_numbers.h"

namespace lg {

namespace general_options {
constexpr int kNoStartupLogo = 241;
constexpr int kSmartUpdates = 257;
constexpr int kAutoExit = 258;
constexpr int kAutoExitDelay = 260;
constexpr int kAutoExitSpinner = 261;
constexpr int kStatusInDisplay = 214;
constexpr int kStatusInTitle = 215;
constexpr int kAlwaysOnTop = 207;
constexpr int kNormal = 218;
constexpr int kAutoDetect = 208;
constexpr int kOnTopDelay = 210;
constexpr int kOnTopSpinner = 211;
constexpr int kConnectTime = 273;
constexpr int kConnectTimeLeft = 274;
constexpr int kConnectTimeRight = 275;
constexpr int kConnectInDisplay = 270;
constexpr int kSpeedInDisplay = 271;
constexpr int kConnectInTitle = 262;
constexpr int kSpeedInTitle = 263;
constexpr int kSpeedUpdate = 264;
constexpr int kSpeedUpdateSpinner = 265;
constexpr int kHelp = 199;
}  // namespace general_options

class GeneralOptionsDialog final : public ModalDialog {
  public:
    GeneralOptionsDialog(Platform& platform, SharedRecord& shared, SetupHost& host);

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;
    void OnSpinner(int id, UINT code) override;
    void OnHelpKey() override;
    void OnDestroy() override;

    bool ClickBox(int id);
    void ChooseOnTop(int id);
    void ChooseSide(int id);
    bool serial() const { return shared_.state.PortNumber <= kLptNumberBase; }

    SharedRecord& shared_;
    SetupHost& host_;
    DialogHelpHook hook_;
};

}  // namespace lg
