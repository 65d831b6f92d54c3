#include "dialogs/setup_about_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/general_options_dialog.h"
#include "dialogs/help_contexts.h"
#include "dialogs/layouts_dialog.h"
#include "dialogs/loggings_dialog.h"
#include "dialogs/numeric_field.h"
#include "monitor/sampling_tick.h"

namespace lg {

namespace {

using namespace setup_about;

constexpr int kMaxRate = 18;
constexpr std::size_t kInitStringMax = 49;

// The layouts of the panel and their base sizes (the extra text lines come at the next
// rebuild); the height is over the height of a caption button.
struct OrientationChoice {
    int id;
    std::int16_t value;
    int width;
    int height;
};
constexpr OrientationChoice kOrientations[] = {
    {kSquare, 1, 100, 70}, {kHorizLarge, 2, 183, 40}, {kHorizSmall, 3, 104, 27},
    {kModem, 4, 123, 27},  {kCourier, 5, 173, 27},
};

// The radio buttons that only set a key.
struct RadioKey {
    int id;
    int group[3];  // the buttons of its group (0: none)
    std::int16_t PortSettings::*key;
    std::int16_t value;
    bool panelRebuild;
    bool titleRebuild;
    bool notOnWindows95;
};
// clang-format off
constexpr RadioKey kRadioKeys[] = {
    {kFlat, {kFlat, kRound, 0}, &PortSettings::LampLook, 0, true, false, false},
    {kRound, {kFlat, kRound, 0}, &PortSettings::LampLook, 1, true, false, false},
    {kTitleOff, {kTitleOff, kTitleOn, kTitleAuto}, &PortSettings::Title, 0, true, true, false},
    {kTitleOn, {kTitleOff, kTitleOn, kTitleAuto}, &PortSettings::Title, 1, true, true, false},
    {kTitleAuto, {kTitleOff, kTitleOn, kTitleAuto}, &PortSettings::Title, 2, true, true, false},
    {kTitleHorizSmall, {kTitleHorizSmall, kTitleModem, kTitleCourier},
     &PortSettings::OrientationTitle, 3, true, true, false},
    {kTitleModem, {kTitleHorizSmall, kTitleModem, kTitleCourier}, &PortSettings::OrientationTitle,
     4, true, true, false},
    {kTitleCourier, {kTitleHorizSmall, kTitleModem, kTitleCourier},
     &PortSettings::OrientationTitle, 5, true, true, false},
    {kTitleLeft, {kTitleLeft, kTitleRight, 0}, &PortSettings::TitleBarLeft, 1, false, false, true},
    {kTitleRight, {kTitleLeft, kTitleRight, 0}, &PortSettings::TitleBarLeft, 0, false, false, true},
};
// clang-format on

UINT Checked(bool on) {
    return on ? BST_CHECKED : BST_UNCHECKED;
}

// The rate that the rate field's text asks for: 0, sampling off, only for a typed 0; a negative
// number is the slowest rate, one above 18 (however large) is 18; text that is no number asks
// for nothing, so that a slip of the keyboard never stops the sampling.
std::optional<int> TypedRate(std::string_view text) {
    const std::optional<std::int16_t> number = ParseFieldNumber(text);
    if (!number) return std::nullopt;
    if (*number < 0) return 1;
    return std::min<int>(*number, kMaxRate);
}

}  // namespace

SetupAboutDialog::SetupAboutDialog(Platform& platform, SharedRecord& shared, SetupHost& host)
    : ModalDialog(platform, "SetupAbout"), shared_(shared), host_(host), hook_(platform) {}

void SetupAboutDialog::SetupWindow() {
    const PortSettings& ps = shared_.settings;
    if (ps.TimerInterval == 0 && !host_.StartMainTimer(kSetupSampleTimer, kMaxRate)) return;
    // No field takes more than the setting keeps.
    for (int field : {kRate, kOffset})
        p_.dialogs.LimitDlgItemText(Handle(), field, kNumberFieldChars);
    p_.dialogs.LimitDlgItemText(Handle(), kInitString, kInitStringMax);
    if (!serial()) {
        SetCheck(kInitAtStartup, BST_INDETERMINATE);
    } else {
        SetCheck(kInitAtStartup, Checked(ps.InitModem == 1));
        SetText(kInitString, ps.ModemInitString);
        SetText(kPortName, "COM" + std::to_string(shared_.state.PortNumber));
    }
    ShowOrientation();
    if (serial()) ShowTitleBarControls();
    if (serial()) {
        SetCheck(kFlat, Checked(ps.LampLook == 0));
        SetCheck(kRound, Checked(ps.LampLook != 0));
    }
    SetCheck(kFastData, Checked(ps.HighSpeed == 1));
    if (ps.TimerInterval <= 0 || !serial()) SetCheck(kFastData, BST_INDETERMINATE);
    SetText(kRate, std::to_string(ps.TimerInterval));
    hook_.Install();
}

void SetupAboutDialog::ShowOrientation() {
    int magnitude = std::abs(shared_.settings.NewOrientation);
    if (magnitude >= 13 && magnitude <= 15) magnitude -= 10;
    for (const OrientationChoice& choice : kOrientations)
        SetCheck(choice.id, Checked(choice.value == magnitude));
}

void SetupAboutDialog::ShowTitleBarControls() {
    const PortSettings& ps = shared_.settings;
    for (const RadioKey& radio : kRadioKeys) {
        if (radio.key == &PortSettings::LampLook || radio.key == &PortSettings::TitleBarLeft)
            continue;
        SetCheck(radio.id, Checked(ps.*radio.key == radio.value));
    }
    const bool left = !shared_.state.windows95 && ps.TitleBarLeft == 1;
    SetCheck(kTitleLeft, Checked(left));
    SetCheck(kTitleRight, Checked(!left));
    SetText(kOffset, std::to_string(ps.TitleBarOffset));
}

void SetupAboutDialog::OnCommand(int id, UINT code) {
    switch (id) {
        case kSquare:
        case kHorizLarge:
        case kHorizSmall:
        case kModem:
        case kCourier:
            if (serial()) ChooseOrientation(id);
            return;
        case kRate:
            if (code != EN_CHANGE) return;
            if (const std::optional<int> rate = TypedRate(Text(kRate))) ApplyRate(*rate);
            return;
        case kOffset:
            if (code == EN_CHANGE) OffsetChanged();
            return;
        case kFastData:
            ToggleFastData();
            return;
        case kInitAtStartup:
            if (!serial()) return;
            shared_.settings.InitModem = shared_.settings.InitModem == 0 ? 1 : 0;
            SetCheck(kInitAtStartup, Checked(shared_.settings.InitModem == 1));
            return;
        case kInitString:
            if (serial() && code == EN_CHANGE)
                shared_.settings.ModemInitString = Text(kInitString, kInitStringMax);
            return;
        case kSendNow:
            if (serial()) host_.SendInitStringNow(Handle());
            return;
        case kHelpIntroduction:
            p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpIntroductionContext);
            return;
        case kHelpSettings:
            p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpSettingsContext);
            return;
        case kHelpIndex:
            OnHelpKey();
            return;
        case kGeneralOptions:
        case kLayouts:
        case kLoggings:
        case kPortSummary:
            OpenSubDialog(id);
            return;
        default:
            if (!SetKeyFromRadio(id)) ModalDialog::OnCommand(id, code);
    }
}

void SetupAboutDialog::ChooseOrientation(int id) {
    PortSettings& ps = shared_.settings;
    MonitorState& st = shared_.state;
    for (const OrientationChoice& choice : kOrientations) {
        SetCheck(choice.id, Checked(choice.id == id));
        if (choice.id != id) continue;
        ps.NewOrientation =
            ps.NewOrientation < 0 ? static_cast<std::int16_t>(-choice.value) : choice.value;
        st.panelWidth = choice.width;
        st.panelHeight = p_.windowing.GetSystemMetrics(SM_CYSIZE) + choice.height;
    }
    if (ps.NewOrientation > 0) st.panelRebuild = true;
    st.titleRebuild = true;
}

bool SetupAboutDialog::SetKeyFromRadio(int id) {
    for (const RadioKey& radio : kRadioKeys) {
        if (radio.id != id) continue;
        if (!serial() || (radio.notOnWindows95 && shared_.state.windows95)) return true;
        for (int member : radio.group)
            if (member != 0) SetCheck(member, Checked(member == id));
        shared_.settings.*radio.key = radio.value;
        if (radio.panelRebuild) shared_.state.panelRebuild = true;
        if (radio.titleRebuild) shared_.state.titleRebuild = true;
        return true;
    }
    return false;
}

void SetupAboutDialog::ApplyRate(int rate) {
    PortSettings& ps = shared_.settings;
    MonitorState& st = shared_.state;
    const HWND main = host_.MainWindow();
    p_.windowing.KillTimer(main, kSampleTimer);
    if (rate > 0) {
        ps.TimerInterval = static_cast<std::int16_t>(rate);
        if (!host_.StartMainTimer(kSampleTimer, rate)) return;
        if (serial()) SetCheck(kFastData, Checked(ps.HighSpeed == 1));
        return;
    }
    ps.TimerInterval = 0;
    if (IsComPortNumber(st.PortNumber))
        p_.comm.EnableCommNotification(static_cast<std::int16_t>(st.PortNumber - 1), 0, 0, 0);
    st.notifyGranted = false;
    SetCheck(kFastData, BST_INDETERMINATE);
    host_.StartMainTimer(kSetupSampleTimer, kMaxRate);
}

void SetupAboutDialog::ToggleFastData() {
    PortSettings& ps = shared_.settings;
    MonitorState& st = shared_.state;
    if (ps.TimerInterval <= 0 || !serial()) return;
    ps.HighSpeed = ps.HighSpeed == 1 ? 0 : 1;
    const auto id = static_cast<std::int16_t>(st.PortNumber - 1);
    if (ps.HighSpeed == 1) {
        st.notifyGranted = p_.comm.EnableCommNotification(id, host_.MainWindow(), 1, 1);
        SetCheck(kFastData, BST_CHECKED);
    } else {
        p_.comm.EnableCommNotification(id, 0, 0, 0);
        st.notifyGranted = false;
        SetCheck(kFastData, BST_UNCHECKED);
    }
}

void SetupAboutDialog::OffsetChanged() {
    shared_.settings.TitleBarOffset = ChangedValue(Text(kOffset), {offsetFloor(), std::nullopt});
}

void SetupAboutDialog::OnSpinner(int id, UINT code) {
    if (id == kRateSpinner) {
        const std::int16_t rate = SpunValue(Text(kRate), code, {0, kMaxRate});
        ApplyRate(rate);
        if (Running()) SetText(kRate, std::to_string(rate));
    } else if (id == kOffsetSpinner && serial()) {
        const std::int16_t offset = SpunValue(Text(kOffset), code, {offsetFloor(), std::nullopt});
        shared_.settings.TitleBarOffset = offset;
        SetText(kOffset, std::to_string(offset));
    }
}

void SetupAboutDialog::OnHelpKey() {
    p_.shell.WinHelp(Handle(), kHelpFile, HELP_INDEX, 0);
}

void SetupAboutDialog::OpenSubDialog(int id) {
    hook_.Remove();
    switch (id) {
        case kGeneralOptions:
            GeneralOptionsDialog(p_, shared_, host_).Execute(Handle());
            break;
        case kLayouts:
            LayoutsDialog(p_, shared_, host_).Execute(Handle());
            break;
        case kLoggings:
            LoggingsDialog(p_, shared_).Execute(Handle());
            break;
        case kPortSummary:
            host_.OpenPortSummary(Handle());
            break;
        default:
            break;
    }
    // Whatever the other dialog changed shows here again, and the hook comes back.
    if (Running()) SetupWindow();
}

void SetupAboutDialog::OnDestroy() {
    hook_.Remove();
    // While the rate is 0 the refresh timer goes on after the dialog (the texts the spy
    // captures still reach the caption); once sampling runs again it is not needed.
    if (shared_.settings.TimerInterval != 0)
        p_.windowing.KillTimer(host_.MainWindow(), kSetupSampleTimer);
}

}  // namespace lg
