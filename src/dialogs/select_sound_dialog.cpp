#include "dialogs/select_sound_dialog.h"

#include "dialogs/sound_path.h"

namespace lg {

namespace {
using namespace select_sound;
constexpr std::size_t kNameFieldLimit = kSoundPathMax;
}  // namespace

SelectSoundDialog::SelectSoundDialog(Platform& platform, std::string caption, std::string& path,
                                     std::string currentSound)
    : ModalDialog(platform, "OPENFILE"),
      caption_(std::move(caption)),
      path_(path),
      currentSound_(std::move(currentSound)) {}

void SelectSoundDialog::SetupWindow() {
    p_.dialogs.LimitDlgItemText(Handle(), kName, kNameFieldLimit);
    SetText(kCurrentSound, currentSound_);
    p_.windowing.SetWindowText(Handle(), caption_);
    pathName_ = path_;
    const std::string_view extension = FileExtension(pathName_);
    defaultExtension_ = HasWildcards(extension) ? std::string() : std::string(extension);
    if (!ListDirectory()) {
        pathName_ = "*.*";
        ListDirectory();
    }
    SelectNameField();
}

// Lists the files of the path name's directory that match its mask, and the subdirectories
// and drives; the path name becomes the mask. False (and nothing changes) when the directory
// cannot be listed.
bool SelectSoundDialog::ListDirectory() {
    std::string files = pathName_;
    if (!p_.dialogs.DlgDirList(Handle(), files, kFiles, kDirectory, DDL_READWRITE)) return false;
    std::string directories = "*.*";
    p_.dialogs.DlgDirList(Handle(), directories, kDirectories, kNoId,
                          DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY);
    fileMask_ = files;
    pathName_ = fileMask_;
    ShowPathName();
    return true;
}

void SelectSoundDialog::ShowPathName() {
    SetText(kName, pathName_);
    p_.dialogs.SelectDlgItemText(Handle(), kName);
}

void SelectSoundDialog::SelectNameField() {
    p_.dialogs.SelectDlgItemText(Handle(), kName);
    p_.dialogs.SetFocusId(Handle(), kName);
}

void SelectSoundDialog::OnCommand(int id, UINT code) {
    switch (id) {
        case kName:
            if (code == EN_CHANGE) p_.dialogs.EnableDlgItem(Handle(), IDOK, !Text(kName).empty());
            return;
        case kFiles:
        case kDirectories:
            TakeFromList(id, code);
            return;
        case kSoundTest:
            SoundTest();
            return;
        case IDOK:
            CloseTest();
            return;
        default:
            ModalDialog::OnCommand(id, code);
    }
}

void SelectSoundDialog::TakeFromList(int list, UINT code) {
    if (code == LBN_KILLFOCUS) {
        p_.dialogs.ListSetCurSel(Handle(), list, LB_ERR);
        return;
    }
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
    std::string selection;
    p_.dialogs.DlgDirSelect(Handle(), selection, list);
    if (list == kFiles) {
        pathName_ = selection;
        ShowPathName();
        if (code == LBN_DBLCLK) CloseTest();
        return;
    }
    pathName_ = selection + fileMask_;
    if (code == LBN_DBLCLK)
        ListDirectory();
    else
        ShowPathName();
}

void SelectSoundDialog::SoundTest() {
    ShowPathName();
    const std::string full = p_.dialogs.FullPath(pathName_);
    if (EndsWithNoCase(full, ".wav") && full.size() > 4 && full[full.size() - 5] != '*')
        p_.sound.sndPlaySound(full, SND_SYNC);
}

void SelectSoundDialog::CloseTest() {
    pathName_ = p_.dialogs.FullPath(Text(kName, kNameFieldLimit));
    const std::string named = pathName_;
    const bool endsInSlash = !pathName_.empty() && pathName_.back() == '/';
    if (endsInSlash || HasWildcards(pathName_) || p_.dialogs.GetFocusId(Handle()) == kDirectories) {
        if (endsInSlash) pathName_ += fileMask_;
        if (!ListDirectory()) {
            pathName_ = named;
            p_.dialogs.MessageBeep(0);
            SelectNameField();
        }
        return;
    }
    // A directory's name lists that directory.
    pathName_ = named + "/" + fileMask_;
    if (ListDirectory()) return;
    pathName_ = named;
    if (FileExtension(pathName_).empty()) pathName_ += defaultExtension_;
    if (!EndsWithNoCase(pathName_, "wav")) return;
    if (pathName_.size() > kSoundPathMax) {
        // LINEGLOW.INI keeps sound paths of up to 79 characters: a longer one would come back
        // cut, naming another file.
        p_.windowing.MessageBox(Handle(),
                                "The path of this sound is longer than " +
                                    std::to_string(kSoundPathMax) +
                                    " characters, more than Lineglow keeps:\n" + pathName_ +
                                    "\nChoose a sound in a folder with a shorter path.",
                                "Lineglow", MB_ICONSTOP);
        SelectNameField();
        return;
    }
    path_ = pathName_;
    End(IDOK);
}

}  // namespace lg
