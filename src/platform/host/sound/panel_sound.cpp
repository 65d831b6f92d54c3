#include "platform/host/sound/panel_sound.h"

namespace lg {

PanelSound::~PanelSound() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        waiting_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool PanelSound::sndPlaySound(std::string_view path, std::uint16_t flags) {
    if (!beside_) return speaker_.sndPlaySound(path, flags);
    {
        std::lock_guard lock(mutex_);
        waiting_.emplace_back(path);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
    return true;
}

void PanelSound::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (ending_) return;
        const std::string path = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        speaker_.sndPlaySound(path, SND_SYNC);
        lock.lock();
    }
}

}  // namespace lg
