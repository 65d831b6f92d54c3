// The Loggings dialog: the two call logs on and off, the carrier timings of the connect log,
// showing a log in the desktop's text editor or deleting it, and the two log options that rely
// on the comm spy (the dialled number and the bytes of a connection).
#pragma once

#include <string>

#include "dialogs/dialog_help_hook.h"
#include "dialogs/modal_dialog.h"
#include "monitor/shared_record.h"
#include "platform/port_numbers.h"

namespace lg {

namespace loggings {
constexpr int kLogRings = 219;
constexpr int kShowRingLog = 233;
constexpr int kDeleteRingLog = 234;
constexpr int kLogConnects = 220;
constexpr int kShowConnectLog = 235;
constexpr int kDeleteConnectLog = 236;
constexpr int kDialString = 225;
constexpr int kUptime = 221;
constexpr int kUptimeSpinner = 222;
constexpr int kNegotiation = 223;
constexpr int kNegotiationSpinner = 224;
constexpr int kSentLine = 320;
constexpr int kReceivedLine = 321;
constexpr int kTotalBytes = 229;
constexpr int kReset = 230;
constexpr int kHelp = 299;
}  // namespace loggings

class LoggingsDialog final : public ModalDialog {
  public:
    LoggingsDialog(Platform& platform, SharedRecord& shared);

    // The texts of the two counter lines.
    static std::string SentLine(std::int64_t count);
    static std::string ReceivedLine(std::int64_t count);

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;
    void OnSpinner(int id, UINT code) override;
    void OnHelpKey() override;
    void OnDestroy() override;

    void ShowSpyBoxes();
    void ShowCounters();
    void ZeroCounters();
    void ShowLog(bool rings);
    void DeleteLog(bool rings);
    std::string LogPath(bool rings) const;
    bool serial() const { return shared_.state.PortNumber <= kLptNumberBase; }

    SharedRecord& shared_;
    DialogHelpHook hook_;
};

}  // namespace lg
