// The Layouts & Sounds dialog: the 3D look of the icon, panel and caption lamps, the four
// colours (picked with the system colour dialog) and the three event sounds (switched on or off,
// and chosen with the Select Sound dialog). Every change takes effect at once.
#pragma once

#include "dialogs/dialog_help_hook.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/setup_host.h"
#include "monitor/shared_record.h"
#include "platform/port_numbers.h"

namespace lg {

namespace layouts {
constexpr int kIconNormal = 100;
constexpr int kDisplayNormal = 110;
constexpr int kTitleNormal = 120;
constexpr int kLampOn = 211;
constexpr int kLampOff = 212;
constexpr int kText = 215;
constexpr int kBackground = 213;
constexpr int kRingBox = 221;
constexpr int kRingSound = 227;
constexpr int kConnectBox = 225;
constexpr int kConnectSound = 243;
constexpr int kDisconnectBox = 226;
constexpr int kDisconnectSound = 244;
constexpr int kHelp = 299;
}  // namespace layouts

// The custom colours the colour dialog offers for a button: blues and reds for the lit lamp,
// greys for the others.
CustomColours CustomColoursFor(int buttonId);

class LayoutsDialog final : public ModalDialog {
  public:
    LayoutsDialog(Platform& platform, SharedRecord& shared, SetupHost& host);

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;
    void OnHelpKey() override;
    void OnDestroy() override;

    bool Choose3D(int id);
    bool ChooseColour(int id);
    bool FlipSoundBox(int id);
    bool ChooseSound(int id);
    bool serial() const { return shared_.state.PortNumber <= kLptNumberBase; }

    SharedRecord& shared_;
    SetupHost& host_;
    DialogHelpHook hook_;
};

}  // namespace lg
