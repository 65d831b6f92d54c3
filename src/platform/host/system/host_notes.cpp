#include "platform/host/system/host_notes.h"

#include <iostream>

namespace lg::host {

Notes::Notes(Sink sink) : sink_(std::move(sink)) {
    if (!sink_) sink_ = [](const std::string& text) { std::cerr << text << '\n'; };
}

void Notes::say(const std::string& text) {
    sink_("lineglow: " + text);
}

void Notes::once(const std::string& text) {
    if (said_.insert(text).second) say(text);
}

}  // namespace lg::host
