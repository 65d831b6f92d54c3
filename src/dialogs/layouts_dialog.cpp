#include "dialogs/layouts_dialog.h"

#include "dialogs/help_contexts.h"
#include "dialogs/select_sound_dialog.h"
#include "dialogs/sound_path.h"

namespace lg {

namespace {

using namespace layouts;

UINT Checked(bool on) {
    return on ? BST_CHECKED : BST_UNCHECKED;
}

// The three groups of 3D radios: Normal, 3D Recessed, 3D Raised at first, first + 1, first + 2.
enum class Rebuild { Panel, Title };
struct EffectGroup {
    int first;
    std::int16_t PortSettings::*key;
    bool notOnWindows95;
    bool serialOnly;
    Rebuild rebuild;
};
constexpr EffectGroup kEffects[] = {
    {kIconNormal, &PortSettings::Icon3D, true, false, Rebuild::Panel},
    {kDisplayNormal, &PortSettings::Display3D, false, false, Rebuild::Panel},
    {kTitleNormal, &PortSettings::Title3D, false, true, Rebuild::Title},
};

struct ColourButton {
    int id;
    std::int32_t PortSettings::*key;
};
constexpr ColourButton kColours[] = {
    {kLampOn, &PortSettings::LightColorOn},
    {kLampOff, &PortSettings::LightColorOff},
    {kText, &PortSettings::TextColor},
    {kBackground, &PortSettings::BackgroundColor},
};

struct SoundChoice {
    int box;
    int button;
    std::int16_t PortSettings::*play;
    std::string PortSettings::*path;
    const char* caption;
};
const SoundChoice kSounds[] = {
    {kRingBox, kRingSound, &PortSettings::RIPlaySound, &PortSettings::RISound,
     "Select a WAV-file for Ring Indication"},
    {kConnectBox, kConnectSound, &PortSettings::ConnectPlaySound, &PortSettings::ConnectSound,
     "Select a WAV-file for Connect"},
    {kDisconnectBox, kDisconnectSound, &PortSettings::DisconnectPlaySound,
     &PortSettings::DisconnectSound, "Select a WAV-file for Disconnect"},
};

// The folder of the program's file, with "/" at the end: where its own sounds are.
std::string ProgramFolder(Platform& p) {
    const std::string module = p.system.GetModuleFileName("lineglow.exe");
    const std::size_t slash = module.find_last_of('/');
    return slash == std::string::npos ? std::string() : module.substr(0, slash + 1);
}

// Where the sound dialog starts when no sound is stored, with "/" at the end. On DOS and
// Windows the Windows directory, which holds the system's sounds (in its Media folder on
// Windows 95); on a system that describes itself the program's folder, where Lineglow's sounds
// are, since its Windows directory holds only settings.
std::string FolderOfSounds(Platform& p, bool windows95) {
    if (p.system.DescribeSystem()) return ProgramFolder(p);
    std::string folder = p.system.GetWindowsDirectory();
    if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
    return windows95 ? folder + "Media" + kPathSeparator : folder;
}

}  // namespace

CustomColours CustomColoursFor(int buttonId) {
    CustomColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto step = static_cast<std::uint8_t>(16 * i);
        colours[i] = RGB(step, step, step);
    }
    if (buttonId == kLampOn) {
        for (std::size_t i = 0; i < 8; ++i) {
            const auto level = static_cast<std::uint8_t>(128 + 16 * i);
            colours[i] = RGB(0, 0, level);
            colours[8 + i] = RGB(level, 0, 0);
        }
    }
    return colours;
}

LayoutsDialog::LayoutsDialog(Platform& platform, SharedRecord& shared, SetupHost& host)
    : ModalDialog(platform, "layouts"), shared_(shared), host_(host), hook_(platform) {}

void LayoutsDialog::SetupWindow() {
    const PortSettings& ps = shared_.settings;
    for (const SoundChoice& sound : kSounds)
        SetCheck(sound.box, serial() ? Checked(ps.*sound.play == 1) : BST_INDETERMINATE);
    for (const EffectGroup& group : kEffects) {
        if (group.notOnWindows95 && shared_.state.windows95) continue;
        if (group.serialOnly && !serial()) continue;
        for (int value = 0; value < 3; ++value)
            SetCheck(group.first + value, Checked(ps.*group.key == value));
    }
    hook_.Install();
}

void LayoutsDialog::OnCommand(int id, UINT code) {
    if (id == kHelp) {
        OnHelpKey();
        return;
    }
    if (Choose3D(id) || ChooseColour(id) || FlipSoundBox(id) || ChooseSound(id)) return;
    ModalDialog::OnCommand(id, code);
}

bool LayoutsDialog::Choose3D(int id) {
    for (const EffectGroup& group : kEffects) {
        if (id < group.first || id > group.first + 2) continue;
        if (group.notOnWindows95 && shared_.state.windows95) return true;
        if (group.serialOnly && !serial()) return true;
        for (int value = 0; value < 3; ++value)
            SetCheck(group.first + value, Checked(group.first + value == id));
        shared_.settings.*group.key = static_cast<std::int16_t>(id - group.first);
        (group.rebuild == Rebuild::Panel ? shared_.state.panelRebuild
                                         : shared_.state.titleRebuild) = true;
        return true;
    }
    return false;
}

bool LayoutsDialog::ChooseColour(int id) {
    for (const ColourButton& button : kColours) {
        if (button.id != id) continue;
        std::int32_t& key = shared_.settings.*button.key;
        const bool palette = p_.dialogs.ScreenBitsPerPixel() <= 8;
        CustomColours copy = CustomColoursFor(id);
        CHOOSECOLOR record;
        record.hwndOwner = Handle();
        record.rgbResult = static_cast<COLORREF>(key);
        // On palette displays every button shares one table for the program's run.
        record.lpCustColors = palette ? &shared_.state.paletteCustomColours : &copy;
        record.Flags = CC_RGBINIT | (palette ? CC_PREVENTFULLOPEN : CC_FULLOPEN);
        if (p_.dialogs.ChooseColor(record)) {
            key = static_cast<std::int32_t>(record.rgbResult);
            shared_.state.panelRebuild = true;
            shared_.state.titleRebuild = true;
            shared_.state.repaintCount = 0;
        }
        key = static_cast<std::int32_t>(
            p_.dialogs.GetNearestColor(Handle(), static_cast<COLORREF>(key)));
        if (id == kBackground) p_.windowing.InvalidateRect(host_.MainWindow(), true);
        return true;
    }
    return false;
}

bool LayoutsDialog::FlipSoundBox(int id) {
    for (const SoundChoice& sound : kSounds) {
        if (sound.box != id) continue;
        if (!serial()) return true;
        std::int16_t& play = shared_.settings.*sound.play;
        play = play == 0 ? 1 : 0;
        SetCheck(id, Checked(play == 1));
        return true;
    }
    return false;
}

bool LayoutsDialog::ChooseSound(int id) {
    for (const SoundChoice& sound : kSounds) {
        if (sound.button != id) continue;
        if (!serial()) return true;
        std::string& stored = shared_.settings.*sound.path;
        SoundPathParts parts = SplitSoundPath(stored);
        if (parts.directory.empty()) parts.directory = FolderOfSounds(p_, shared_.state.windows95);
        std::string path = parts.directory + "*.wav";
        const std::string current = parts.name.empty() ? std::string() : parts.name + ".wav";
        if (SelectSoundDialog(p_, sound.caption, path, current).Execute(Handle()) == IDOK)
            stored = path;
        return true;
    }
    return false;
}

void LayoutsDialog::OnHelpKey() {
    p_.shell.WinHelp(Handle(), kHelpFile, HELP_CONTEXT, kHelpLayoutsContext);
}

void LayoutsDialog::OnDestroy() {
    hook_.Remove();
}

}  // namespace lg
