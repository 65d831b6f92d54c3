// The Select Sound dialog: the program's own file dialog for one of the event sounds. A name
// field, the current directory, the matching files, the subdirectories and the two "drives"
// (the root and the home folder), "Sound test", and the name of the sound chosen so far. It
// accepts only names ending in "wav" (in any case) and returns the chosen file's full path.
// Names keep their case and length, as Linux file names must.
#pragma once

#include <string>

#include "dialogs/modal_dialog.h"

namespace lg {

namespace select_sound {
constexpr int kName = 100;
constexpr int kDirectory = 101;
constexpr int kFiles = 102;
constexpr int kDirectories = 103;
constexpr int kSoundTest = 200;
constexpr int kCurrentSound = 201;
}  // namespace select_sound

// The longest sound path the settings keep.
constexpr std::size_t kSoundPathMax = 79;

class SelectSoundDialog final : public ModalDialog {
  public:
    // path: the start path (a directory followed by a mask) on entry; the chosen file's full
    // path when the dialog ends with IDOK.
    SelectSoundDialog(Platform& platform, std::string caption, std::string& path,
                      std::string currentSound);

  private:
    void SetupWindow() override;
    void OnCommand(int id, UINT code) override;

    bool ListDirectory();
    void ShowPathName();
    void SelectNameField();
    void TakeFromList(int list, UINT code);
    void SoundTest();
    void CloseTest();

    std::string caption_;
    std::string& path_;
    std::string currentSound_;
    std::string pathName_;
    std::string defaultExtension_;
    std::string fileMask_;
};

}  // namespace lg
