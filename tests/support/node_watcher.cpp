#include "support/node_watcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace lg::test {

NodeWatcher::NodeWatcher(const std::string& node, const std::string& folder,
                         const std::string& fileName)
    : fileName_(fileName) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    nodeWatch_ = inotify_add_watch(fd_, node.c_str(), IN_OPEN);
    folderWatch_ = inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    reader_ = std::thread([this] {
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0) collect();
        }
        collect();
    });
}

NodeWatcher::~NodeWatcher() {
    finish();
}

bool NodeWatcher::ok() const {
    return fd_ >= 0 && folderWatch_ >= 0;
}

void NodeWatcher::finish() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void NodeWatcher::collect() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->wd == nodeWatch_ && (event->mask & IN_OPEN)) ++opens_;
            if (event->wd == folderWatch_ && event->len > 0 && fileName_ == event->name)
                ++filesMade_;
            at += sizeof(inotify_event) + event->len;
        }
    }
}

}  // namespace lg::test
