#include "platform/sim/second_program.h"

#include <algorithm>
#include <iostream>

namespace lg {

namespace {
void Note(const std::string& text) {
    std::cerr << "Second program: " << text << '\n';
}
}  // namespace

SecondProgram::SecondProgram(Scheduler& scheduler, SimCommDriver& driver)
    : scheduler_(scheduler), driver_(driver) {}

SecondProgram::~SecondProgram() {
    scheduler_.cancel(readEvent_);
    if (id_ >= 0) driver_.setReceiveListener(id_, nullptr);
}

void SecondProgram::open(int comPort) {
    const std::string name = "COM" + std::to_string(comPort);
    if (!api_) {
        Note("no comm API to open " + name + " with");
        return;
    }
    if (isOpen()) {
        Note(name + " not opened: " + portName_ + " is still open");
        return;
    }
    const std::int16_t id = api_->OpenComm(name, kQueueSize, kQueueSize);
    if (id < 0) {
        Note("OpenComm(" + name + ") failed with " + std::to_string(id));
        return;
    }
    id_ = id;
    portName_ = name;
    driver_.setReceiveListener(id_, [this] { blockQueued(); });
}

void SecondProgram::write(std::string_view text) {
    if (!isOpen()) {
        Note("nothing written: no port is open");
        return;
    }
    const auto size = static_cast<std::int16_t>(std::min<std::size_t>(text.size(), 0x7FFF));
    const std::int16_t written =
        api_->WriteComm(id_, reinterpret_cast<const std::uint8_t*>(text.data()), size);
    if (written != size) {
        Note("WriteComm(" + portName_ + ") took " + std::to_string(written) + " of " +
             std::to_string(size) + " bytes");
    }
}

void SecondProgram::close() {
    if (!isOpen()) {
        Note("nothing to close");
        return;
    }
    scheduler_.cancel(readEvent_);
    readEvent_ = 0;
    driver_.setReceiveListener(id_, nullptr);
    api_->CloseComm(id_);
    id_ = -1;
    portName_.clear();
}

void SecondProgram::blockQueued() {
    if (isOpen() && readEvent_ == 0) {
        readEvent_ = scheduler_.after(0, [this] { readBlock(); });
    }
}

void SecondProgram::readBlock() {
    readEvent_ = 0;
    if (!isOpen()) return;
    std::uint8_t buffer[kReadSize];
    const std::int16_t count = api_->ReadComm(id_, buffer, kReadSize);
    ++readCalls_;
    if (count > 0) {
        received_.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
        if (received_.size() > kKeptInput) received_.erase(0, received_.size() - kKeptInput);
    }
    // A block longer than one read is read on in further events.
    if (count > 0 && driver_.receiveQueueLength(id_) > 0) blockQueued();
}

}  // namespace lg
