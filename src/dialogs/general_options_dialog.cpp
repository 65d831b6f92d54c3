#include "dialogs/general_options_dialog.h"

#include <string>

#include "dialogs/help_contexts.h"
#include "dialogs/numeric_field.h"

namespace lg {

namespace {

using namespace general_options;

UINT Checked(bool on) {
    return on ? BST_CHECKED : BST_UNCHECKED;
}

// How a click changes a key: not-1 sets 1 unless it was 1; zero sets 1 only when it was 0.
enum class Flip { NotOne, Zero };
enum class Effect { None, BothRebuilds, TitleText, TitleRebuild };

struct CheckBoxKey {
    int id;
    std::int16_t& (*key)(SharedRecord&);
    bool serialOnly;
    Flip flip;
    Effect effect;
    bool inverted;  // shown checked when the key is 0
};
constexpr CheckBoxKey kBoxes[] = {
    {kNoStartupLogo, [](SharedRecord& s) -> std::int16_t& { return s.state.showLogoAtStartup; },
     false, Flip::NotOne, Effect::None, true},
    {kSmartUpdates, [](SharedRecord& s) -> std::int16_t& { return s.settings.SmartUpdate; }, true,
     Flip::NotOne, Effect::None, false},
    {kAutoExit, [](SharedRecord& s) -> std::int16_t& { return s.settings.CDAutoExit; }, true,
     Flip::NotOne, Effect::None, false},
    {kStatusInDisplay, [](SharedRecord& s) -> std::int16_t& { return s.settings.StatusInDisplay; },
     true, Flip::NotOne, Effect::BothRebuilds, false},
    {kConnectInDisplay,
     [](SharedRecord& s) -> std::int16_t& { return s.settings.SpyConnectInDisplay; }, true,
     Flip::NotOne, Effect::BothRebuilds, false},
    {kSpeedInDisplay, [](SharedRecord& s) -> std::int16_t& { return s.settings.SpySpeedInDisplay; },
     true, Flip::NotOne, Effect::BothRebuilds, false},
    {kStatusInTitle, [](SharedRecord& s) -> std::int16_t& { return s.settings.StatusInTitle; },
     true, Flip::NotOne, Effect::TitleText, false},
    {kConnectInTitle, [](SharedRecord& s) -> std::int16_t& { return s.settings.SpyConnectInTitle; },
     true, Flip::NotOne, Effect::TitleText, false},
    {kSpeedInTitle, [](SharedRecord& s) -> std::int16_t& { return s.settings.SpySpeedInTitle; },
     true, Flip::NotOne, Effect::TitleText, false},
    {kConnectTime, [](SharedRecord& s) -> std::int16_t& { return s.settings.DisplayConnectTime; },
     true, Flip::Zero, Effect::TitleRebuild, false},
};

// The boxes that show their key only on a serial port, in the order they are set up.
constexpr int kSerialBoxes[] = {kStatusInDisplay, kStatusInTitle,  kConnectInDisplay,
                                kConnectInTitle,  kSpeedInDisplay, kSpeedInTitle,
                                kAutoExit};

struct OnTopChoice {
    int id;
    std::int16_t value;
    bool serialOnly;
};
constexpr OnTopChoice kOnTop[] = {
    {kAlwaysOnTop, 1, false}, {kNormal, 0, false}, {kAutoDetect, 2, true}};

// The numeric fields: none is limited to serial ports, none has an upper bound.
struct NumberKey {
    int edit;
    int spinner;
    int lower;
    void (*store)(SharedRecord&, std::int16_t);
};
constexpr NumberKey kNumbers[] = {
    {kAutoExitDelay, kAutoExitSpinner, 0,
     [](SharedRecord& s, std::int16_t v) { s.settings.CDAutoExitDelay = v; }},
    {kOnTopDelay, kOnTopSpinner, 0,
     [](SharedRecord& s, std::int16_t v) { s.settings.AutoDelay = v; }},
    {kSpeedUpdate, kSpeedUpdateSpinner, 1,
     [](SharedRecord& s, std::int16_t v) { s.settings.RDTDSpeedUpdate = v; }},
};

const CheckBoxKey* BoxOf(int id) {
    for (const CheckBoxKey& box : kBoxes)
        if (box.id == id) return &box;
    return nullptr;
}

}  // namespace

GeneralOptionsDialog::GeneralOptionsDialog(Platform& platform, SharedRecord& shared,
                                           SetupHost& host)
    : ModalDialog(platform, "general"), shared_(shared), host_(host), hook_(platform) {}

void GeneralOptionsDialog::SetupWindow() {
    const PortSettings& ps = shared_.settings;
    for (const NumberKey& number : kNumbers)
        p_.dialogs.LimitDlgItemText(Handle(), number.edit, kNumberFieldChars);
    SetCheck(kNoStartupLogo, Checked(shared_.state.showLogoAtStartup == 0));
    for (int id : kSerialBoxes)
        SetCheck(id, serial() ? Checked(BoxOf(id)->key(shared_) == 1) : BST_INDETERMINATE);
    SetText(kSpeedUpdate, std::to_string(ps.RDTDSpeedUpdate));
    SetText(kAutoExitDelay, std::to_string(ps.CDAutoExitDelay));
    SetCheck(kSmartUpdates, Checked(ps.SmartUpdate == 1));
    for (const OnTopChoice& choice : kOnTop) SetCheck(choice.id, Checked(ps.OnTop == choice.value));
    SetText(kOnTopDelay, std::to_string(ps.AutoDelay));
    SetCheck(kConnectTime, serial() ? Checked(ps.DisplayConnectTime != 0) : BST_INDETERMINATE);
    if (serial()) {
        const bool left = !shared_.state.windows95 && ps.TitleLogLeft == 1;
        SetCheck(kConnectTimeLeft, Checked(left));
        SetCheck(kConnectTimeRight, Checked(!left));
    }
    hook_.Install();
}

void GeneralOptionsDialog::OnCommand(int id, UINT code) {
    for (const NumberKey& number : kNumbers) {
        if (number.edit != id) continue;
        if (code == EN_CHANGE) number.store(shared_, ChangedValue(Text(id), {number.lower, {}}));
        return;
    }
    switch (id) {
        case kAlwaysOnTop:
        case kNormal:
        case kAutoDetect:
            ChooseOnTop(id);
            return;
        case kConnectTimeLeft:
        case kConnectTimeRight:
            ChooseSide(id);
            return;
        case kHelp:
            OnHelpKey();
            return;
        default:
            if (!ClickBox(id)) ModalDialog::OnCommand(id, code);
    }
}

bool GeneralOptionsDialog::ClickBox(int id) {
    const CheckBoxKey* box = BoxOf(id);
    if (!box) return false;
    MonitorState& st = shared_.state;
    if (box->serialOnly && !serial()) {
        // The connect time asks for the caption lamps again even where it changes nothing.
        if (box->effect == Effect::TitleRebuild) st.titleRebuild = true;
        return true;
    }
    std::int16_t& key = box->key(shared_);
    if (box->flip == Flip::NotOne)
        key = key == 1 ? 0 : 1;
    else
        key = key == 0 ? 1 : 0;
    SetCheck(id, Checked(box->inverted ? key == 0 : key == 1));
    switch (box->effect) {
        case Effect::BothRebuilds:
            st.panelRebuild = true;
            st.titleRebuild = true;
            break;
        case Effect::TitleText:
            host_.RefreshTexts();
            break;
        case Effect::TitleRebuild:
            st.titleRebuild = true;
            break;
        case Effect::None:
            break;
    }
    return true;
}

void GeneralOptionsDialog::ChooseOnTop(int id) {
    for (const OnTopChoice& choice : kOnTop) {
        if (choice.id != id) continue;
        if (choice.serialOnly && !serial()) return;
        shared_.settings.OnTop = choice.value;
    }
    for (const OnTopChoice& choice : kOnTop) SetCheck(choice.id, Checked(choice.id == id));
}

void GeneralOptionsDialog::ChooseSide(int id) {
    if (!serial() || shared_.state.windows95) return;
    shared_.settings.TitleLogLeft = id == kConnectTimeLeft ? 1 : 0;
    SetCheck(kConnectTimeLeft, Checked(id == kConnectTimeLeft));
    SetCheck(kConnectTimeRight, Checked(id == kConnectTimeRight));
}

void GeneralOptionsDialog::OnSpinner(int id, UINT code) {
    for (const NumberKey& number : kNumbers) {
        if (number.spinner != id) continue;
        const std::int16_t value = SpunValue(Text(number.edit), code, {number.lower, {}});
        number.store(shared_, value);
        SetText(number.edit, std::to_string(value));
    }
}

void GeneralOptionsDialog::OnHelpKey() {
    p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpGeneralOptionsContext);
}

void GeneralOptionsDialog::OnDestroy() {
    hook_.Remove();
}

}  // namespace lg
