#include "platform/core/transcribed_sound.h"

#include <filesystem>
#include <system_error>

namespace lg {

bool TranscribedSound::sndPlaySound(std::string_view path, std::uint16_t flags) {
    transcript_.sound(path);
    if (player_) player_->sndPlaySound(path, flags);
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

}  // namespace lg
